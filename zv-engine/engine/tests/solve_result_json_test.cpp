/*
 * Checks how a SolveResult turns into JSON text and into a JsonValue, and the helpers around a
 * finished answer. The serializer writes members in a fixed order and leaves out empty optional
 * ones. It escapes texts and spells doubles in one fixed style, and each expected string below
 * pins that form character for character. The last tests cover clone_solve_result as a deep copy,
 * and figure_cache_key as a three-element array read from a request. They also cover the answer
 * cache: one slot per thread, which a solved store fills and any other outcome empties.
 */
#include "support/json_texts.hpp"
#include "support/special_numbers.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <thread>

#include "zv/solve/outcome.hpp"
#include "zv/solve/answer_cache.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv::solve_result_json_test {
namespace {

using zv_test::json;
using zv_test::kInf;
using zv_test::kNaN;

// A failure answer has only outcome and message set, yet value and unit are still written, both as
// null, and nothing follows them.
TEST(SolveResultJson, FailureAnswerHasExactlyFourMembers) {
    EXPECT_EQ(solve_result_json(failure_answer(Outcome::NeedsInput, "k needs a (a thing). Example: k(a=1).")),
              R"({"outcome":"NEEDS_INPUT","message":"k needs a (a thing). Example: k(a=1).","value":null,"unit":null})");
}

// With every member set, the full key order shows: outcome, message, value, unit, solved_for, si,
// values, target, phrase, assumptions, name, equation. The input rows set below never appear in
// the text.
TEST(SolveResultJson, FullRecordInKeyOrderWithoutInputRows) {
    SolveResult r;
    r.outcome = Outcome::Solved;
    r.message = "say \"hi\"\\\nnext\ttab\x01\x1f end \u00FCn\u00EF \u20AC\b\f\r";
    r.value = -0.0;
    r.unit = "m/s";
    r.solved_for = "v";
    // -0.0 keeps its sign, NaN and -inf become null, 1e16 switches to exponent form, and 0.00001
    // stays in fixed form.
    r.si = {{"a", -0.0}, {"b", kNaN}, {"c", 1e16}, {"d", 0.00001}, {"e", -kInf}};
    // JSON values in rows are written from their own text: "2.50" keeps its trailing zero, and the
    // 30-digit integer is written whole although no double holds it exactly. Whitespace inside
    // arrays and objects is dropped.
    r.values = {{"v", json("[1, 2.50]"), "m/s"},
                {"o", json(R"({"k": "x", "n": null})"), ""},
                {"s", JsonValue::string("te\"xt"), ""},
                {"big", json("123456789012345678901234567890"), ""}};
    r.target = "v";
    r.phrase = "the speed";
    r.assumptions = {"no friction", "flat \"ground\""};
    r.name = "Speed";
    r.equation = "v = d / t";
    // Input rows are filled here to show that the writer leaves them out.
    r.inputs = {{"d", "m", 3.0, ""}, {"mode", "", kNaN, "fast"}};
    EXPECT_EQ(solve_result_json(r),
              R"({"outcome":"SOLVED","message":"say \"hi\"\\\nnext\ttab\u0001\u001f end )"
              "\u00FCn\u00EF \u20AC"
              R"(\b\f\r","value":-0.0,"unit":"m/s","solved_for":"v",)"
              R"("si":[["a",-0.0],["b",null],["c",1e+16],["d",0.00001],["e",null]],)"
              R"("values":[["v",[1,2.50],"m/s"],["o",{"k":"x","n":null},""],["s","te\"xt",""],)"
              R"(["big",123456789012345678901234567890,""]],)"
              R"("target":"v","phrase":"the speed","assumptions":["no friction","flat \"ground\""],)"
              R"("name":"Speed","equation":"v = d / t"})");
    // The value form and the text form are the same document.
    EXPECT_EQ(solve_result_json_value(r), json(solve_result_json(r)));
}

TEST(SolveResultJson, PresenceRules) {
    // An empty unit is written as a string, an absent one as null; an empty
    // optional text is present; empty lists and texts are left out.
    SolveResult r = failure_answer(Outcome::InvalidInput, "");
    r.unit = "";
    r.solved_for = "";
    EXPECT_EQ(solve_result_json(r),
              R"({"outcome":"INVALID_INPUT","message":"","value":null,"unit":"","solved_for":""})");

    // failure_answer accepts Solved as well. With only target and equation set, those two members
    // appear with no solved_for, si or values.
    SolveResult target_only = failure_answer(Outcome::Solved, "");
    target_only.target = "x";
    target_only.equation = "x = 1";
    EXPECT_EQ(solve_result_json(target_only),
              R"({"outcome":"SOLVED","message":"","value":null,"unit":null,"target":"x","equation":"x = 1"})");
}

// Fixed notation holds from 1e-5 up to 1e15, and a whole number gets ".0" appended. Beyond that
// range the exponent form is used with the fewest digits that read back to the same double, for
// example 1.7976931348623157e+308. Every non-finite value becomes null.
TEST(SolveResultJson, ValueNumberText) {
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {
        {0.1, "0.1"},
        {2.0, "2.0"},
        {-2.5, "-2.5"},
        {1e15, "1000000000000000.0"},
        {1e16, "1e+16"},
        {1e-5, "0.00001"},
        {1e-6, "1e-6"},
        {123456.789, "123456.789"},
        {5e-324, "5e-324"},
        {1.7976931348623157e308, "1.7976931348623157e+308"},
        {-0.0, "-0.0"},
        {0.0, "0.0"},
        {kNaN, "null"},
        {kInf, "null"},
        {-kInf, "null"},
    };
    for (const Case& c : cases) {
        // A fresh answer per case, so only the value member differs from the expected prefix and
        // suffix.
        SolveResult r = failure_answer(Outcome::Solved, "");
        r.value = c.value;
        EXPECT_EQ(solve_result_json(r), std::string(R"({"outcome":"SOLVED","message":"","value":)") + c.text +
                                            R"(,"unit":null})")
            << c.value;
    }
}

// The copy owns its JSON values and texts: growing the copy's array to [1,2,3] leaves the original
// at [1,2].
TEST(SolveResultJson, CloneIsIndependent) {
    SolveResult r = failure_answer(Outcome::Solved, "m");
    r.values = {{"v", json("[1, 2]"), "m"}};
    SolveResult copy = clone_solve_result(r);
    copy.values[0].value.push_back(JsonValue::integer(3));
    copy.message = "changed";
    EXPECT_EQ(write_json(r.values[0].value), "[1,2]");
    EXPECT_EQ(r.message, "m");
}

// The key is the array [key, inputs, target], with each member copied as found. A missing member
// becomes null and other members such as budget or ms are ignored. Number texts 1.50, -0 and 1e400
// are kept verbatim, and object member order is kept.
TEST(FigureCacheKey, WritesKeyInputsAndTargetAsGiven) {
    struct Case {
        const char* request;
        const char* key;
    };
    const Case cases[] = {
        {R"({"inputs": {"b": 1, "a": 2}, "key": "k"})", R"(["k",{"b":1,"a":2},null])"},
        {R"({"key": "k", "inputs": {"a": 2, "b": 1}, "target": "y"})", R"(["k",{"a":2,"b":1},"y"])"},
        {R"({"key": "k", "inputs": [["a", "1.50"]], "target": null, "budget": 5, "ms": 20})",
         R"(["k",[["a","1.50"]],null])"},
        {R"({"key": "k", "inputs": {"a": 1.50, "b": -0, "c": 1e400}})", R"(["k",{"a":1.50,"b":-0,"c":1e400},null])"},
        {R"({"key": 7, "inputs": "x", "target": ["y"]})", R"([7,"x",["y"]])"},
        {R"({})", R"([null,null,null])"},
        {R"({"key": "caf\u00e9 \"q\""})", "[\"caf\u00E9 \\\"q\\\"\",null,null]"},
    };
    for (const Case& c : cases) EXPECT_EQ(figure_cache_key(json(c.request)), c.key) << c.request;

    // Member order counts: a figure request whose inputs differ only in order misses.
    EXPECT_NE(figure_cache_key(json(R"({"key": "k", "inputs": {"a": 1, "b": 2}})")),
              figure_cache_key(json(R"({"key": "k", "inputs": {"b": 2, "a": 1}})")));
}

TEST(AnswerCache, KeepsOnlyTheLastSolvedAnswerOfItsThread) {
    // The slot lives for the thread, so earlier tests on this thread could have filled it; start
    // empty.
    drop_cached_answer();
    EXPECT_FALSE(answer_cache_slot().has_value());

    SolveResult solved = failure_answer(Outcome::Solved, "");
    solved.value = 4.0;
    // The 17 is the step count, handed back unchanged by a hit.
    store_cached_answer("key-1", solved, 17);
    auto hit = find_cached_answer("key-1");
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(hit->key, "key-1");
    EXPECT_EQ(hit->steps, 17u);
    EXPECT_EQ(hit->answer.value, 4.0);
    // A copy: changing it leaves the slot as it was.
    hit->answer.value = 5.0;
    EXPECT_EQ(find_cached_answer("key-1")->answer.value, 4.0);
    EXPECT_FALSE(find_cached_answer("key-2").has_value());
    // Lookup needs the whole key to match; a prefix of the stored key misses.
    EXPECT_FALSE(find_cached_answer("key-").has_value());

    // Another thread starts with an empty slot and does not touch this one.
    bool other_thread_empty = false;
    // join() finishes the other thread before its flag is read, so no extra synchronisation is
    // needed. Its store goes to that thread's own slot, which is why steps stay 17 here.
    std::thread([&] {
        other_thread_empty = !answer_cache_slot().has_value() && !find_cached_answer("key-1");
        store_cached_answer("key-1", solved, 1);
    }).join();
    EXPECT_TRUE(other_thread_empty);
    EXPECT_EQ(find_cached_answer("key-1")->steps, 17u);

    // Any other outcome empties the slot.
    store_cached_answer("key-1", failure_answer(Outcome::InvalidInput, "bad"), 3);
    EXPECT_FALSE(answer_cache_slot().has_value());

    store_cached_answer("key-3", solved, 2);
    drop_cached_answer();
    EXPECT_FALSE(find_cached_answer("key-3").has_value());
}

}  // namespace
}  // namespace zv
