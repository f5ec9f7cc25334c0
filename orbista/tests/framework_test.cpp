// The procedure framework: the dispatcher over test-only entries, the checked
// run and its residual, rejections, output finishing and the built-in model.
#include "native_runs_support.hpp"
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>

#include <zv/base/text_lists.hpp>
#include <zv/native/arg_map.hpp>
#include <zv/bignum/bignum.hpp>
#include <zv/json/json.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pyfmt/format_spec.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace framework_test {

namespace {

using native_runs::args_of;
using native_runs::number_arg;
using native_runs::vector_arg;
using zv::RuntimeValue;
using zv_test::F;
using zv_test::big;
using zv_test::I;
using zv_test::S;
using zv_test::dict;
using zv_test::frac;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::list;
using zv_test::tuple;

// What the test computations saw: how often they ran and their arguments.
struct CallLog {
    // Counts every call of any test computation, whether from the dispatcher or from the checked
    // run. A solved dispatch therefore adds 2, and one that stops after the first run adds 1.
    int calls = 0;
    // Each call's arguments in call order, so index 0 is what the dispatcher passed and index 1 is
    // what the checked run passed.
    std::vector<std::vector<RuntimeValue>> arguments;
};
// Shared by every computation in the test table. The fixture's SetUp and the per-case loops reset
// it, because `second_run_differs` decides which run it is in from `calls`.
CallLog call_log;

// Logs the call before the computation does any work, so a computation that then fails or changes
// its input is still counted. Callers ignore the None it returns.
zv::Result<RuntimeValue> record(std::vector<RuntimeValue>& args) {
    ++call_log.calls;
    call_log.arguments.push_back(args);
    return zv::none_value();
}

// Adds up a vector and scales it by a number.
zv::Result<RuntimeValue> scaled_total(std::vector<RuntimeValue> args) {
    record(args);
    // Sums in doubles from left to right and then scales. For x = {1.0, 2.0, 3.5} and k = 2.0 this
    // gives 6.5 * 2 = 13.0, the value the dispatch test expects.
    double total = 0.0;
    // `at` throws if the dispatcher passes fewer arguments than the entry declares. The declared
    // inputs arrive in the order of `inputs`, so x is at index 0 and k at index 1.
    for (const RuntimeValue& x : args.at(0).list_cell().items) total += x.as_float();
    // Keys are inserted as "total" then "count", and the expected output JSON keeps that order
    // rather than sorting it.
    return dict({{S("total"), F(total * args.at(1).as_float())},
                 {S("count"), I(static_cast<std::int64_t>(args.at(0).list_cell().items.size()))}});
}

// Changes the list it was given: the second run must not see the change.
zv::Result<RuntimeValue> appends_to_its_input(std::vector<RuntimeValue> args) {
    record(args);
    // Works on the list cell of the first argument itself, not on a copy, so any change would be
    // visible to whoever shares that cell.
    zv::ListCell& cell = args.at(0).list_cell();
    // Adding an element makes this run report n = 3 from two inputs. If the checked run received
    // the already grown list, it would report a different n and the residual would no longer be 0.
    cell.items.push_back(F(99.0));
    return dict({{S("n"), I(static_cast<std::int64_t>(cell.items.size()))}});
}

zv::Result<RuntimeValue> rejects(std::vector<RuntimeValue> args) {
    record(args);
    // A Value error becomes a Rejected result whose message is this text. The dispatcher does not
    // run the computation a second time for it.
    return zv::value_error("k must be >= 0");
}

zv::Result<RuntimeValue> divides_by_zero(std::vector<RuntimeValue> args) {
    record(args);
    // Any other error kind becomes NotHandled. With ZV_DEBUG set, it prints "internal error:
    // ZeroDivision".
    return zv::zero_division_error();
}

zv::Result<RuntimeValue> gives_a_list(std::vector<RuntimeValue> args) {
    record(args);
    // A result that is not a dict is NotHandled, and no diagnostic is printed for it even in debug
    // mode.
    return list({F(1.0)});
}

zv::Result<RuntimeValue> integer_key(std::vector<RuntimeValue> args) {
    record(args);
    // Gives an integer key, a bool and an integer too large for a double. The finished outputs
    // name them "1", "flag" and "big", and the big integer keeps all its digits.
    return dict({{I(1), F(2.0)}, {S("flag"), zv::bool_value(true)}, {S("big"), zv::int_value_from_bigint(zv::BigInteger("100000000000000000000"))}});
}

// The second run differs from the first in a chosen way.
enum class SecondRun { Same, Drifts, WorkLimit, Rejects, NotADict, NewKey, FewerKeys };
// Selects what later calls of `second_run_differs` return. SetUp puts it back to Same, and each
// case sets it before dispatching.
SecondRun second_run = SecondRun::Same;

zv::Result<RuntimeValue> second_run_differs(std::vector<RuntimeValue> args) {
    record(args);
    const RuntimeValue usual = dict({{S("a"), F(1.0)}, {S("b"), list({F(2.0), S("x")})}});
    // `record` has already incremented the counter, so `calls == 1` means this is the dispatcher's
    // run. This depends on `call_log` being reset before each dispatch.
    if (call_log.calls == 1) return usual;
    switch (second_run) {
        case SecondRun::Same: return usual;
        // Only "a" differs. Its residual is |1.0 - 1.5| / max(1.0, 1.5) = 0.5 / 1.5 = 1/3, the
        // value the residual test expects.
        case SecondRun::Drifts: return dict({{S("a"), F(1.5)}, {S("b"), list({F(2.0), S("x")})}});
        // An error in the checked run makes the residual NaN. In debug mode it prints "check
        // error: Unsupported(...)" before the failed check.
        case SecondRun::WorkLimit: return zv::unsupported_error("work limit");
        // A rejection in the checked run gives an infinite residual rather than NaN.
        case SecondRun::Rejects: return zv::value_error("nope");
        // Not a dict, so reading its items fails with Unsupported("method .items") and the
        // residual is NaN.
        case SecondRun::NotADict: return I(3);
        // Key "c" does not exist in the first run's outputs, which makes the residual infinite.
        case SecondRun::NewKey: return dict({{S("a"), F(1.0)}, {S("c"), F(1.0)}});
        // Only the second run's keys are compared, so a missing "b" goes unnoticed and the
        // residual stays 0.
        case SecondRun::FewerKeys: return dict({{S("a"), F(1.0)}});
    }
    // Reached only if `second_run` holds a value outside the enumerators. It keeps every path of
    // the function returning a value.
    return usual;
}

// The value that `gives_chosen_output` places under "w_new". Each case sets it, and it is reset to
// an empty value once the test ends.
RuntimeValue unrepresentable_output;

zv::Result<RuntimeValue> gives_chosen_output(std::vector<RuntimeValue> args) {
    record(args);
    // "ok" is a finite float, so whether the result is accepted, rejected or fails its check
    // depends only on "w_new".
    return dict({{S("ok"), F(1.0)}, {S("w_new"), unrepresentable_output}});
}

// One dispatch table for all fixture tests. The order of `inputs` gives the argument order, and
// `optional_inputs` follow them.
const orbista::DispatchTable& test_table() {
    // A function-local static, built on first use and then kept for the whole test run.
    static const orbista::DispatchTable table({
        {.key = "ml_scaled_total", .computation = &scaled_total, .inputs = {"x", "k"}},
        {.key = "ml_with_decay", .computation = &scaled_total, .inputs = {"x", "k"}, .optional_inputs = {"weight_decay"}},
        {.key = "ml_appends", .computation = &appends_to_its_input, .inputs = {"x"}},
        {.key = "ml_rejects", .computation = &rejects, .inputs = {"x"}},
        {.key = "ml_divides_by_zero", .computation = &divides_by_zero, .inputs = {"x"}},
        {.key = "ml_gives_a_list", .computation = &gives_a_list, .inputs = {"x"}},
        {.key = "ml_integer_key", .computation = &integer_key, .inputs = {"x"}},
        {.key = "ml_second_run", .computation = &second_run_differs, .inputs = {"x"}},
        {.key = "ml_chosen_output", .computation = &gives_chosen_output, .inputs = {"x"}},
        {.key = "ml_unbounded_output", .computation = &gives_chosen_output, .inputs = {"x"}, .unbounded_outputs = {"w_new"}},
    });
    // `ml_with_decay` shares `scaled_total` with `ml_scaled_total` but receives a third, optional
    // argument. `ml_unbounded_output` lets "w_new" be infinite.
    return table;
}

const zv::NativeResult::Solved& solved(const zv::NativeResult& result) {
    // A default Solved with no outputs, returned when the result is not Solved.
    static const zv::NativeResult::Solved none;
    // `get_if` gives null for NotHandled or Rejected results, so the lookup itself never throws.
    const auto* s = std::get_if<zv::NativeResult::Solved>(&result.data);
    EXPECT_NE(s, nullptr) << "the result is not Solved";
    // Returning the empty Solved lets the test report the failed expectation and go on, instead of
    // dereferencing null.
    return s ? *s : none;
}

// Renders the outputs as one JSON object so that names, values and their order can be checked with
// a single string comparison.
std::string outputs_json(const zv::NativeResult::Solved& s) {
    zv::JsonValue object = zv::JsonValue::object();
    // Members are appended in the order of `outputs`, so the text keeps the order the finishing
    // step produced.
    for (const auto& [name, value] : s.outputs) object.append_member(name, value);
    return zv::write_json(object);
}

class FrameworkTest : public testing::Test {
protected:
    // Resets the shared globals so that no test sees calls, arguments or a second-run mode left
    // over by an earlier test.
    void SetUp() override {
        call_log = {};
        second_run = SecondRun::Same;
        // ZV_DEBUG is removed because its mere presence, even with an empty value, switches
        // diagnostics to standard error.
        unsetenv("ZV_DEBUG");
    }
    // Removes the variable again in case a debug test failed before clearing it, so later tests
    // run without diagnostics.
    void TearDown() override { unsetenv("ZV_DEBUG"); }

    zv::NativeResult dispatch(std::string_view key, const zv::ArgMap& args) {
        // Every fixture test goes through the same table, so entry keys are shared across all of
        // them.
        return orbista::dispatch_procedure(test_table(), key, args);
    }
};

TEST_F(FrameworkTest, DispatchRunsTheComputationThenTheCheckedRun) {
    const zv::ArgMap args = args_of({{"x", vector_arg({1.0, 2.0, 3.5})}, {"k", number_arg(2.0)}});
    const zv::NativeResult result = dispatch("ml_scaled_total", args);
    // `solved` flags a result that is not Solved and still returns an object, so the following
    // checks run either way.
    const auto& s = solved(result);
    EXPECT_EQ(outputs_json(s), R"({"total":13.0,"count":3})");
    EXPECT_EQ(s.residual, 0.0);
    ASSERT_EQ(call_log.calls, 2);  // once by the dispatcher, once by the checked run
    ASSERT_EQ(call_log.arguments[0].size(), 2u);
    // A vector argument reaches the computation as a list of floats, and its repr shows all three
    // values.
    EXPECT_EQ(zv::value_repr(call_log.arguments[0][0]), "[1.0, 2.0, 3.5]");
    EXPECT_EQ(zv::value_repr(call_log.arguments[0][1]), "2.0");
    // The checked run receives the same inputs as the first run.
    EXPECT_EQ(zv::value_repr(call_log.arguments[1][0]), "[1.0, 2.0, 3.5]");

    // An entry of the map that the procedure does not declare changes nothing.
    zv::ArgMap with_extra = args;
    // The extra key is not a declared input of the entry, so neither the output nor the residual
    // may change.
    with_extra.emplace("unused", number_arg(7.0));
    const zv::NativeResult again = dispatch("ml_scaled_total", with_extra);
    EXPECT_EQ(outputs_json(solved(again)), R"({"total":13.0,"count":3})");
    EXPECT_EQ(solved(again).residual, 0.0);
}

TEST_F(FrameworkTest, UnknownKeysAndMissingInputsAreNotHandled) {
    const zv::ArgMap args = args_of({{"x", vector_arg({1.0})}, {"k", number_arg(1.0)}});
    // A key 60 characters longer than a real one, checked alongside case, whitespace and prefix
    // variants. Keys must match exactly.
    const std::string long_key = "ml_scaled_total" + std::string(60, 'x');
    const std::string_view keys[] = {"ML_SCALED_TOTAL", "ml_scaled_total ", " ml_scaled_total", "ml_", "",
                                     "ml_scaled_tota", long_key};
    for (std::string_view key : keys) {
        SCOPED_TRACE(key);
        // Every variant gives NotHandled, and none of them reaches a computation.
        EXPECT_TRUE(std::holds_alternative<zv::NativeResult::NotHandled>(dispatch(key, args).data));
    }
    // An empty argument map, or a map missing either of the declared inputs x and k, is NotHandled
    // before any computation runs.
    EXPECT_TRUE(std::holds_alternative<zv::NativeResult::NotHandled>(dispatch("ml_scaled_total", {}).data));
    EXPECT_TRUE(std::holds_alternative<zv::NativeResult::NotHandled>(
        dispatch("ml_scaled_total", args_of({{"x", vector_arg({1.0})}})).data));
    EXPECT_TRUE(std::holds_alternative<zv::NativeResult::NotHandled>(
        dispatch("ml_scaled_total", args_of({{"k", number_arg(1.0)}})).data));
    // Zero calls shows that the dispatcher checks the key and the required inputs before it calls
    // anything.
    EXPECT_EQ(call_log.calls, 0);
}

TEST_F(FrameworkTest, OptionalInputsArriveAsNoneInBothRuns) {
    const zv::ArgMap args = args_of({{"x", vector_arg({1.0})}, {"k", number_arg(1.0)}});
    const zv::NativeResult result = dispatch("ml_with_decay", args);
    // A missing optional input does not stop the dispatch. The result is still solved with
    // residual 0.
    EXPECT_EQ(solved(result).residual, 0.0);
    ASSERT_EQ(call_log.calls, 2);
    for (const std::vector<RuntimeValue>& arguments : call_log.arguments) {
        ASSERT_EQ(arguments.size(), 3u);
        // The optional input comes after x and k, and both runs receive it as None.
        EXPECT_TRUE(arguments[2].is(zv::ValueKind::None));
    }
}

TEST_F(FrameworkTest, TheSecondRunGetsFreshInputs) {
    // Uses `appends_to_its_input`: if both runs start from the list {1.0, 2.0}, each reports n = 3
    // and the two runs agree.
    const zv::NativeResult result = dispatch("ml_appends", args_of({{"x", vector_arg({1.0, 2.0})}}));
    EXPECT_EQ(outputs_json(solved(result)), R"({"n":3})");
    // A residual of 0 shows that the checked run did not see the element the first run added.
    EXPECT_EQ(solved(result).residual, 0.0);
}

TEST_F(FrameworkTest, ResultsThatAreNotAnswers) {
    const zv::ArgMap args = args_of({{"x", vector_arg({1.0})}});

    const zv::NativeResult rejected = dispatch("ml_rejects", args);
    const auto* r = std::get_if<zv::NativeResult::Rejected>(&rejected.data);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->message, "k must be >= 0");
    EXPECT_EQ(call_log.calls, 1);  // a rejection is not run again

    // Each of these dispatches runs the computation once and gives NotHandled.
    EXPECT_TRUE(std::holds_alternative<zv::NativeResult::NotHandled>(dispatch("ml_divides_by_zero", args).data));
    EXPECT_TRUE(std::holds_alternative<zv::NativeResult::NotHandled>(dispatch("ml_gives_a_list", args).data));
    // One call from the rejection and one from each of the two NotHandled dispatches make 3.
    EXPECT_EQ(call_log.calls, 3);
}

TEST_F(FrameworkTest, OutputNamesAreTheKeysAsText) {
    const zv::NativeResult result = dispatch("ml_integer_key", args_of({{"x", vector_arg({1.0})}}));
    // The integer key 1 becomes the name "1", the bool becomes JSON true, and the big integer is
    // written in full.
    EXPECT_EQ(outputs_json(solved(result)), R"({"1":2.0,"flag":true,"big":100000000000000000000})");
    EXPECT_EQ(solved(result).residual, 0.0);
}

TEST_F(FrameworkTest, ResidualOfASecondRunThatDiffers) {
    struct Case {
        SecondRun second;
        double residual;  // NaN: the check failed
    };
    const Case cases[] = {
        {SecondRun::Same, 0.0},
        {SecondRun::Drifts, 1.0 / 3.0},
        {SecondRun::WorkLimit, kNaN},
        {SecondRun::Rejects, kInf},
        {SecondRun::NotADict, kNaN},
        {SecondRun::NewKey, kInf},
        {SecondRun::FewerKeys, 0.0},  // keys the second run lacks are not looked for
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.second));
        // Both globals are reset for every case, because `second_run_differs` tells the first run
        // apart by `calls == 1`.
        call_log = {};
        second_run = c.second;
        // Each case makes one dispatch, which is two calls: the dispatcher's run and the checked
        // run.
        const zv::NativeResult result = dispatch("ml_second_run", args_of({{"x", vector_arg({1.0})}}));
        const auto& s = solved(result);
        EXPECT_EQ(outputs_json(s), R"({"a":1.0,"b":[2.0,"x"]})");  // always those of the first run
        // NaN never equals itself, so an expected NaN is tested with `isnan`. Infinities and
        // finite values go through EXPECT_DOUBLE_EQ.
        if (std::isnan(c.residual)) {
            EXPECT_TRUE(std::isnan(s.residual)) << s.residual;
        } else {
            EXPECT_DOUBLE_EQ(s.residual, c.residual);
        }
    }
}

TEST_F(FrameworkTest, DebugDiagnosticsGoToStandardError) {
    setenv("ZV_DEBUG", "", 1);  // present, even empty, switches them on
    const zv::ArgMap args = args_of({{"x", vector_arg({1.0})}});
    struct Case {
        const char* key;
        SecondRun second;
        const char* expected;
    };
    // Rejections, non-dict results and agreeing runs print nothing. ZeroDivision prints one line.
    // A failed check prints its residual in plain decimal, with a "check error" line first when
    // the checked run returned an error.
    const Case cases[] = {
        {"ml_divides_by_zero", SecondRun::Same, "internal error: ZeroDivision\n"},
        {"ml_gives_a_list", SecondRun::Same, ""},
        {"ml_rejects", SecondRun::Same, ""},
        {"ml_second_run", SecondRun::Same, ""},
        {"ml_second_run", SecondRun::WorkLimit,
         "check error: Unsupported(\"work limit\")\ncheck failed: residual NaN\n"},
        {"ml_second_run", SecondRun::Rejects, "check failed: residual inf\n"},
        {"ml_second_run", SecondRun::Drifts, "check failed: residual 0.3333333333333333\n"},
        {"ml_second_run", SecondRun::NotADict,
         "check error: Unsupported(\"method .items\")\ncheck failed: residual NaN\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        call_log = {};
        second_run = c.second;
        // Captures only this dispatch's standard error, so every case compares its own
        // diagnostics.
        testing::internal::CaptureStderr();
        dispatch(c.key, args);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.expected);
    }

    // With the variable unset, the same failing check and internal error must print nothing.
    unsetenv("ZV_DEBUG");
    call_log = {};
    second_run = SecondRun::WorkLimit;
    testing::internal::CaptureStderr();
    dispatch("ml_second_run", args);
    dispatch("ml_divides_by_zero", args);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// An answer never carries null where a number should be: an output that is
// not finite is a rejection, unless the procedure declares it may be infinite.
TEST_F(FrameworkTest, OutputsThatAreNotFiniteAreRejectedOrFailTheirCheck) {
    struct Case {
        const char* key;
        RuntimeValue output;
        const char* rejection;  // nullptr: solved; kFailsCheck: the second run disagrees
    };
    // A NaN differs from itself, so its answer fails the check of the second
    // run (the engine's residual refusal) before it could be rejected.
    static const char* const kFailsCheck = "check fails";
    const Case cases[] = {
        {"ml_chosen_output", F(kInf), "w_new is too large to represent"},
        {"ml_chosen_output", F(-kInf), "w_new is too large to represent"},
        {"ml_chosen_output", F(kNaN), kFailsCheck},
        {"ml_chosen_output", list({F(1.0), list({F(2.0), F(kInf)})}), "w_new is too large to represent"},
        {"ml_chosen_output", tuple({F(kNaN)}), kFailsCheck},
        {"ml_chosen_output", list({F(1.0), F(1e308)}), nullptr},
        // An integer is written with all its digits up to the runtime's limit
        // of 4300; one digit more would be written as null.
        {"ml_chosen_output", big(std::string(4300, '9')), nullptr},
        {"ml_chosen_output", list({I(1), big("-" + std::string(4300, '9'))}), nullptr},
        {"ml_chosen_output", big("1" + std::string(4300, '0')), "w_new is too large to represent"},
        {"ml_chosen_output", list({I(1), big("-1" + std::string(4300, '0'))}), "w_new is too large to represent"},
        {"ml_unbounded_output", big("1" + std::string(20000, '0')), "w_new is too large to represent"},
        {"ml_unbounded_output", F(kInf), nullptr},
        {"ml_unbounded_output", list({F(-kInf), F(1.0)}), nullptr},
        {"ml_unbounded_output", F(kNaN), kFailsCheck},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key + (" " + zv::value_repr(c.output)));
        // The global is set before dispatching because both runs of `gives_chosen_output` read it.
        unrepresentable_output = c.output;
        const zv::NativeResult result = dispatch(c.key, args_of({{"x", vector_arg({1.0})}}));
        // Any comparison with NaN is false, so `residual <= 1e-9` being false covers both a NaN
        // residual and a large one.
        if (c.rejection == kFailsCheck) {
            EXPECT_FALSE(solved(result).residual <= 1e-9);
        } else if (c.rejection != nullptr) {
            const auto* r = std::get_if<zv::NativeResult::Rejected>(&result.data);
            ASSERT_NE(r, nullptr);
            EXPECT_EQ(r->message, c.rejection);
        } else {
            EXPECT_EQ(solved(result).residual, 0.0);
        }
    }
    // Clears the global so the large values of the last cases are not held after the test.
    unrepresentable_output = RuntimeValue();
}

TEST(DispatchTable, LeavesOutEntriesThatCannotBeDispatched) {
    // One character longer than the table allows.
    const std::string too_long(orbista::DispatchTable::kMaxKeyLength + 1, 'k');
    // The constructor drops an entry with a repeated key (keeping the first), an empty key, a key
    // that is too long and a null computation. Only "ml_a" and "ml_b" remain.
    const orbista::DispatchTable table({
        {.key = "ml_a", .computation = &rejects, .inputs = {"x"}},
        {.key = "ml_a", .computation = &gives_a_list, .inputs = {"y"}},
        {.key = "", .computation = &rejects},
        {.key = too_long, .computation = &rejects},
        {.key = "ml_none", .computation = nullptr},
        {.key = "ml_b", .computation = &gives_a_list},
    });
    // Two entries remain from the six given.
    ASSERT_EQ(table.entries().size(), 2u);
    ASSERT_NE(table.find("ml_a"), nullptr);
    // The first entry with a repeated key wins, so "ml_a" runs `rejects` and not `gives_a_list`.
    EXPECT_EQ(table.find("ml_a")->computation, &rejects);  // the first of a repeated key
    EXPECT_EQ(table.find("ml_b")->computation, &gives_a_list);
    EXPECT_EQ(table.find("ml_none"), nullptr);
    EXPECT_EQ(table.find(too_long), nullptr);
    EXPECT_EQ(table.find("ml_c"), nullptr);
}

TEST(ResultDistance, OfTheTwoRunsValues) {
    // The list is made to hold itself on the next line. It is emptied again at the end of the
    // test.
    const RuntimeValue self_holding = list({F(1.0)});
    self_holding.list_cell().items.push_back(self_holding);
    struct Case {
        const char* label;
        RuntimeValue a, b;
        double distance;
    };
    // The distance is |a - b| / max(|a|, |b|), and it is 0 when both magnitudes are below 1e-15.
    // For example, 1e-15 and 0.5e-15 give 0.5e-15 / 1e-15 = 0.5.
    const Case cases[] = {
        {"tiny of opposite sign", F(1e-16), F(-1e-16), 0.0},
        {"zero and a small value", F(0.0), F(1e-10), 1.0},
        {"relative difference", F(1.0), F(1.5), 1.0 / 3.0},
        {"below 1e-15 both", F(1e-15 / 2), F(1e-15 / 4), 0.0},
        {"not both below 1e-15", F(1e-15), F(0.5e-15), 0.5},
        {"int and float", I(3), F(3.0), 0.0},
        {"ints: the relative difference", I(3), I(4), 0.25},
        // Integers beyond the doubles compare exactly, not through float().
        {"equal ints beyond the doubles", big("1" + std::string(400, '0')), big("1" + std::string(400, '0')), 0.0},
        {"ints beyond the doubles", big("4" + std::string(400, '0')), big("3" + std::string(400, '0')), 0.25},
        {"ints of opposite signs", big("1" + std::string(400, '0')), big("-1" + std::string(400, '0')), 2.0},
        {"ints of 30000 digits one apart", big("1" + std::string(30000, '0')), big(std::string(30000, '9')), 0.0},
        {"fraction and float", frac(1, 4), F(0.25), 0.0},
        {"bool and int", zv::bool_value(true), I(1), 0.0},
        {"equal texts", S("a"), S("a"), 0.0},
        {"different texts", S("a"), S("b"), kInf},
        {"text and number", S("1"), I(1), kInf},
        {"list and tuple", list({I(1), I(2)}), tuple({I(1), I(2)}), 0.0},
        {"different lengths", list({I(1), I(2)}), list({I(1), I(2), I(3)}), kInf},
        {"empty lists", list({}), list({}), 0.0},
        {"nested", list({I(1), list({I(2), I(3)})}), list({I(1), list({I(2), I(4)})}), 0.25},
        {"list and number", list({I(1)}), I(1), kInf},
        {"NaN in both", F(kNaN), F(kNaN), kInf},
        {"same infinity", F(kInf), F(kInf), 0.0},
        {"opposite infinities", F(kInf), F(-kInf), kInf},
        {"None", zv::none_value(), zv::none_value(), kInf},
        {"dicts", dict({}), dict({}), kInf},
    };
    // Every pair must give a Float. Values of different kinds, NaN, None and dicts give infinity
    // rather than an error.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const zv::Result<RuntimeValue> d = orbista::result_distance(c.a, c.b);
        ASSERT_TRUE(d.has_value()) << zv::format_runtime_error(d.error());
        ASSERT_TRUE(d->is(zv::ValueKind::Float));
        EXPECT_DOUBLE_EQ(d->as_float(), c.distance);
    }
    // A list that holds itself fails the comparison instead of recursing without end.
    EXPECT_FALSE(orbista::result_distance(self_holding, self_holding).has_value());
    // Emptying the list stops it from holding itself once the test is done.
    self_holding.list_cell().items.clear();
}

// The numeric steps of a distance are the runtime's own operations and count
// on the thread's work budget: the subtraction, the less-than tests against
// 1e-15 (the second only when the first holds), the max of the magnitudes and
// the division; a sequence adds the max over its element distances and 0.0.
TEST(ResultDistance, CountsItsNumericStepsOnTheWorkBudget) {
    struct Case {
        const char* label;
        RuntimeValue a, b;
        std::uint64_t steps;
    };
    // Equal values cost only the subtraction. Texts, infinities, None and sequences of different
    // lengths cost nothing.
    const Case cases[] = {
        {"equal floats: the subtraction only", F(2.0), F(2.0), 1},
        {"int and equal float", I(3), F(3.0), 1},
        {"relative difference: sub, one lt, max, div", F(1.0), F(1.5), 4},
        {"first below 1e-15: sub, two lt, max, div", F(1e-16), F(1.0), 5},
        {"both below 1e-15: sub, two lt", F(1e-16), F(-1e-16), 3},
        {"texts count nothing", S("a"), S("b"), 0},
        {"infinities count nothing", F(kInf), F(kInf), 0},
        {"None counts nothing", zv::none_value(), zv::none_value(), 0},
        {"list: 1 + 4 for the elements, 2 for the max over three", list({F(1.0), F(2.0)}), list({F(1.0), F(2.5)}), 7},
        {"equal ints: the subtraction only", I(7), I(7), 1},
        {"ints: sub, max, div", I(3), I(-4), 3},
        {"ints beyond the doubles: sub, max, div", big("4" + std::string(40, '0')), I(3), 3},
        {"nested: 4 + (1 + 1 + 2) + 0 + 3", list({F(1.0), list({I(2), I(2)}), S("a")}),
         tuple({F(2.0), list({I(2), I(2)}), S("a")}), 11},
        {"different lengths count nothing", list({F(1.0)}), list({F(1.0), F(2.0)}), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // The counter is per thread and only grows, so the test compares how much it rises.
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(orbista::result_distance(c.a, c.b).has_value());
        EXPECT_EQ(zv::work_counter() - before, c.steps);
    }

    // A limit set around a comparison stops it at the division.
    const std::uint64_t start = zv::work_counter();
    // Allows three steps, which are the subtraction, one less-than and the max. The division is
    // the fourth step and goes over the limit.
    zv::set_work_limit(start + 3);
    const zv::Result<RuntimeValue> cut = orbista::result_distance(F(1.0), F(1.5));
    // The limit is restored before any assertion, so a failed check cannot leave it in place for
    // later tests.
    zv::set_work_limit(std::numeric_limits<std::uint64_t>::max());
    // The hit is recorded as well as returned as an error.
    EXPECT_TRUE(zv::take_work_limit_hit());
    ASSERT_FALSE(cut.has_value());
    EXPECT_EQ(zv::format_runtime_error(cut.error()), "Unsupported(\"work limit\")");
}

TEST(PlainDecimalText, ShortestDigitsWithoutExponent) {
    struct Case {
        double x;
        const char* text;
    };
    const Case cases[] = {
        {0.0, "0"},          {2.0, "2"},
        {0.25, "0.25"},      {123.456, "123.456"},
        {1e-10, "0.0000000001"}, {1.5e-5, "0.000015"},
        {1e20, "100000000000000000000"}, {1.0 / 3.0, "0.3333333333333333"},
        {-2.5, "-2.5"},      {kInf, "inf"},
        {-kInf, "-inf"},     {kNaN, "NaN"},
    };
    for (const Case& c : cases) EXPECT_EQ(orbista::plain_decimal_text(c.x), c.text) << c.x;
    // The smallest subnormal is written with 323 zeros after the point and then 5, with no
    // exponent.
    EXPECT_EQ(orbista::plain_decimal_text(5e-324), "0." + std::string(323, '0') + "5");
}

TEST(Ensure, RejectsFalseConditionsWithTheMessage) {
    // Values that are false under the runtime's truth rules, including a zero Fraction, an empty
    // list and an empty dict.
    const RuntimeValue falsy[] = {I(0), F(0.0), F(-0.0), S(""), list({}), dict({}), zv::none_value(), zv::bool_value(false),
                                  frac(0, 1)};
    for (const RuntimeValue& condition : falsy) {
        SCOPED_TRACE(zv::value_repr(condition));
        const zv::Status status = orbista::ensure(condition, S("weight_decay must be >= 0"));
        ASSERT_FALSE(status.has_value());
        // A false condition gives a Value error whose message is the text given.
        EXPECT_EQ(status.error(), (zv::RuntimeError{zv::ErrorKind::Value, "weight_decay must be >= 0"}));
    }
    // NaN is true, because it is not zero.
    const RuntimeValue truthy[] = {I(1), I(-1), S("x"), list({I(0)}), F(kNaN), zv::bool_value(true)};
    for (const RuntimeValue& condition : truthy) {
        SCOPED_TRACE(zv::value_repr(condition));
        EXPECT_TRUE(orbista::ensure(condition, S("unused")).has_value());
    }
    // A message that is not a text is written by str().
    EXPECT_EQ(orbista::ensure(I(0), F(2.5)).error().message, "2.5");
    // The overload for a C++ bool and a C string gives the same kind of error.
    EXPECT_EQ(orbista::ensure(false, "k must be >= 1").error().message, "k must be >= 1");
    EXPECT_TRUE(orbista::ensure(true, "unused").has_value());
    EXPECT_EQ(orbista::concat_texts({"every value in ", "y", " must be a finite number"}),
              "every value in y must be a finite number");
    // An empty list of parts joins to an empty text.
    EXPECT_EQ(orbista::concat_texts({}), "");
}

TEST(OutputFinishing, TidiesEveryValue) {
    struct Case {
        const char* label;
        RuntimeValue value;
        const char* repr;
    };
    // Expected values: Python's float(format(x, ".12g")).
    const Case cases[] = {
        {"negative zero", F(-0.0), "0.0"},
        {"0.1 + 0.2", F(0.1 + 0.2), "0.3"},
        {"fifteen digits", F(1.23456789012345), "1.23456789012"},
        {"rounds half to the nearest", F(2.00000000000049), "2.0"},
        {"an exact tie goes to the even digit", F(123456789012.5), "123456789012.0"},
        {"an exact tie goes up to the even digit", F(123456789013.5), "123456789014.0"},
        {"the largest double", F(1.7976931348623157e308), "1.79769313486e+308"},
        {"large", F(123456789012345678.0), "1.23456789012e+17"},
        {"subnormal stays non-zero", F(1e-320), "1e-320"},
        {"the smallest double", F(5e-324), "5e-324"},
        {"rounds up to the next power of ten", F(9.99999999999995), "10.0"},
        {"negative, up to the next power of ten", F(-9.99999999999995), "-10.0"},
        {"a power of ten beyond the integers", F(1e16), "1e+16"},
        {"a tie of a whole number at the 12th digit", F(1234567890125.0), "1234567890120.0"},
        {"a negative tie of a whole number", F(-1234567890135.0), "-1234567890140.0"},
        {"just below a tie", F(99999999999.95), "99999999999.9"},
        {"a tie that carries into a 13th digit", F(999999999999.5), "1000000000000.0"},
        {"the largest exact integer", F(9007199254740992.0), "9007199254740000.0"},
        {"seventeen shortest digits", F(0.30000000000000004), "0.3"},
        {"one ulp above one", F(1.0000000000000002), "1.0"},
        {"e", F(2.718281828459045), "2.71828182846"},
        {"at 1e-11", F(1e-11), "1e-11"},
        {"just below 1e-11", F(9.999999999995e-12), "1e-11"},
        {"just below 1e22", F(9.9999999999995e21), "1e+22"},
        {"at 1e22", F(1e22), "1e+22"},
        {"one third", frac(1, 3), "0.333333333333"},
        {"whole fraction becomes a float", frac(5, 1), "5.0"},
        {"zero fraction", frac(0, 1), "0.0"},
        {"big integer unchanged", zv::int_value_from_bigint(zv::BigInteger("100000000000000000000")),
         "100000000000000000000"},
        {"int unchanged", I(-7), "-7"},
        {"bool unchanged", zv::bool_value(true), "True"},
        {"text unchanged", S("red"), "'red'"},
        {"None unchanged", zv::none_value(), "None"},
        {"NaN unchanged", F(kNaN), "nan"},
        {"infinity unchanged", F(kInf), "inf"},
        {"-infinity unchanged", F(-kInf), "-inf"},
        {"tuple becomes a list", tuple({F(1.0), F(2.5)}), "[1.0, 2.5]"},
        {"nested", list({list({F(1.0 / 3.0), frac(2, 3)}), tuple({F(-0.0), I(4)})}),
         "[[0.333333333333, 0.666666666667], [0.0, 4]]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Every kind is accepted: floats and Fractions are rounded, tuples become lists, and all
        // other values come back unchanged.
        const zv::Result<RuntimeValue> tidy = orbista::tidy_output_value(c.value);
        ASSERT_TRUE(tidy.has_value()) << zv::format_runtime_error(tidy.error());
        EXPECT_EQ(zv::value_repr(*tidy), c.repr);
    }
    // Checks the sign directly that negative zero really loses its sign bit.
    EXPECT_FALSE(std::signbit(orbista::tidy_output_value(F(-0.0))->as_float()));
    // A whole Fraction becomes a Float, not an int.
    EXPECT_EQ(orbista::tidy_output_value(frac(5, 1))->kind(), zv::ValueKind::Float);
}

// A finite float is rounded without going through a format specification;
// it must give exactly float(format(x, ".12g")) as the runtime computes it,
// across the whole range of doubles and at the halfway points of the 12th
// digit.
TEST(OutputFinishing, RoundsFloatsLikeTheTwelveDigitFormat) {
    std::vector<double> xs = {0.1234567890125, 0.1234567890135, 1.0000000000005, 2.5e-308, 4.9e-324, 1.23456789012345e-310,
                              -3.3e-320, 2.2250738585072009e-308,
                              1.7976931348623157e308, 999999999999.5, 9.999999999995e-5, 123456789012.5};
    // A fixed seed for an xorshift generator, so every run tests the same doubles.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        double x = 0.0;
        // The raw 64 bits are read as a double, so the samples cover all exponents. Non-finite
        // values and zeros are dropped.
        std::memcpy(&x, &state, sizeof x);
        if (std::isfinite(x) && x != 0.0) xs.push_back(x);
    }
    // Most outputs lie between 1e-12 and 1e23: random digits at every decimal
    // exponent there, exact ties at the 12th digit (whole numbers and
    // halves), and the doubles next to them.
    for (int i = 0; i < 20000; ++i) {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        // A 12-digit whole number between 100000000000 and 999999999999.
        const double digits = static_cast<double>(state % 900000000000u + 100000000000u);
        // Bits from 40 upward taken modulo 36, less 24, give an exponent from -24 to 11. This
        // places the 12 digits between about 1e-13 and 1e23.
        const int exponent = static_cast<int>(state >> 40) % 36 - 24;
        const double scaled = digits * std::pow(10.0, exponent);
        // Each value after `scaled` puts a 5 straight after the 12 significant digits, making an
        // exact tie at the 12th digit. The last one is a negative tie.
        for (const double x : {scaled, digits + 0.5, digits * 10 + 5, digits * 1000 + 500, -(digits + 0.5)}) {
            xs.push_back(x);
            // The neighbours toward zero and away from zero (2x lies beyond x with the same sign)
            // check both sides of each tie.
            xs.push_back(std::nextafter(x, 0.0));
            xs.push_back(std::nextafter(x, 2 * x));
        }
    }
    for (const double x : xs) {
        // The expected value is built the runtime's way: format with ".12g", then parse the text
        // back as a float.
        const zv::Result<std::string> text = zv::value_format(F(x), ".12g");
        ASSERT_TRUE(text.has_value());
        const zv::Result<RuntimeValue> expected = zv::value_float(S(text->c_str()));
        ASSERT_TRUE(expected.has_value());
        const zv::Result<RuntimeValue> tidy = orbista::tidy_output_value(F(x));
        ASSERT_TRUE(tidy.has_value());
        ASSERT_EQ(tidy->as_float(), expected->as_float()) << zv::value_repr(F(x));
    }
}

TEST(OutputFinishing, FinishesTheOutputsDictInOrder) {
    const RuntimeValue inner = list({F(0.1 + 0.2)});
    // The keys z, a, m are not in sorted order, so the result shows that finishing keeps insertion
    // order.
    const RuntimeValue outputs = dict({{S("z"), inner}, {S("a"), frac(1, 3)}, {S("m"), tuple({I(1)})}});
    const zv::Result<RuntimeValue> finished = orbista::finalise_outputs(outputs);
    ASSERT_TRUE(finished.has_value());
    EXPECT_EQ(zv::value_repr(*finished), "{'z': [0.3], 'a': 0.333333333333, 'm': [1]}");
    // New containers: the computation's dict and lists are left as they were.
    EXPECT_FALSE(zv::value_is(*finished, outputs));
    // The inner list still holds the unrounded sum.
    EXPECT_EQ(zv::value_repr(inner), "[0.30000000000000004]");
    EXPECT_EQ(zv::value_repr(*orbista::finalise_outputs(dict({}))), "{}");

    const zv::Result<RuntimeValue> with_dict = orbista::finalise_outputs(dict({{S("a"), list({dict({})})}}));
    ASSERT_FALSE(with_dict.has_value());
    // A dict inside an output is a Type error, not a rejection.
    EXPECT_EQ(with_dict.error(), (zv::RuntimeError{zv::ErrorKind::Type, "a number is required"}));
    const zv::Result<RuntimeValue> not_a_dict = orbista::finalise_outputs(list({F(1.0)}));
    ASSERT_FALSE(not_a_dict.has_value());
    EXPECT_NE(not_a_dict.error().kind, zv::ErrorKind::Value);  // a defect, never a rejection

    const RuntimeValue self_holding = list({});
    // An output that holds itself must return an error instead of recursing forever.
    self_holding.list_cell().items.push_back(self_holding);
    EXPECT_FALSE(orbista::tidy_output_value(self_holding).has_value());
    self_holding.list_cell().items.clear();
}

TEST(BuiltinModel, LoadsOnceAndSharesThePack) {
    const zv::ModelPack* seen[2] = {nullptr, nullptr};
    // Two threads race to the first call, and both must receive the same pack.
    std::thread first([&] { seen[0] = &orbista::builtin_model(); });
    std::thread second([&] { seen[1] = &orbista::builtin_model(); });
    first.join();
    second.join();
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0], &orbista::builtin_model());
    // The model record's `model()` gives the same pack, and its id is "orbista".
    EXPECT_EQ(&orbista::builtin_model_record.model(), &orbista::builtin_model());
    EXPECT_EQ(orbista::builtin_model_record.id, "orbista");
    EXPECT_TRUE(static_cast<bool>(orbista::builtin_model().native));
    // An unknown procedure key is NotHandled, not an error.
    EXPECT_TRUE(std::holds_alternative<zv::NativeResult::NotHandled>(
        orbista::builtin_model().native("ml_no_such_procedure", {}).data));
}

TEST(BuiltinModel, ModelDataThatDoesNotLoad) {
    // Data without kinds fails with the reason "no kinds". An object with empty kinds and
    // relations loads and has a native handler.
    const auto empty = orbista::load_model_data_text("{}");
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error(), "no kinds");
    const auto minimal = orbista::load_model_data_text(R"({"kinds": {}, "relations": []})");
    ASSERT_TRUE(minimal.has_value());
    EXPECT_TRUE(static_cast<bool>(minimal->native));

    // Earlier tests have started threads, so the death test uses the style that runs the test
    // afresh in a child process.
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    // The process exits with EXIT_FAILURE and writes one line that quotes the reason.
    EXPECT_EXIT(orbista::stop_on_invalid_model_data("no kinds"), testing::ExitedWithCode(EXIT_FAILURE),
                "^the bundled model data is valid: \"no kinds\"\n$");
    // Quotes inside the reason appear escaped with a backslash in the line that is written.
    EXPECT_EXIT(orbista::stop_on_invalid_model_data("bad \"x\""), testing::ExitedWithCode(EXIT_FAILURE),
                "the bundled model data is valid: \"bad \\\\\"x\\\\\"\"");
}

}  // namespace

}  // namespace framework_test
