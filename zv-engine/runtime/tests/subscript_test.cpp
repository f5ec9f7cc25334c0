// Subscripting, slicing, item and slice assignment and membership. Expected
// values were computed once with CPython 3.11 unless a comment says the
// runtime deliberately differs (BigInt indexes, the messages).
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <zv/py/subscript.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/pyre/regex_match.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace zv::subscript_test {
namespace {

using zv_test::ints;
using zv_test::kMaxInt;
using zv_test::kMinInt;

using Bound = std::optional<std::int64_t>;
// A short name so that the slice tables read like Python's omitted bounds; it marks an absent
// Bound and differs from none_value(), which is the runtime's None.
constexpr std::nullopt_t none = std::nullopt;

// The list [0, 1, …, n-1], empty for n <= 0. Each element equals its position, so a slice result
// shows exactly which positions were picked.
RuntimeValue range_list(std::int64_t n) {
    std::vector<RuntimeValue> out;
    for (std::int64_t i = 0; i < n; ++i) out.push_back(int_value(i));
    return list_value(std::move(out));
}
// 2**64 lies outside std::int64_t, so every index reader is expected to answer Unsupported rather
// than wrap or clamp it.
RuntimeValue two_to_64() { return int_value_from_bigint(BigInteger(1) << 64); }

// "ok:<repr>" for a value, "<Kind>(<message>)" for a failure: one column of
// a table holds either.
std::string outcome(const Result<RuntimeValue>& r) {
    // A success is written as "ok:" plus the repr, so a table column can also hold the formatted
    // error of a failing case.
    return r ? "ok:" + value_repr(*r) : format_runtime_error(r.error());
}
// Membership answers are written bare, as "true" or "false", with no "ok:" prefix.
std::string outcome(const Result<bool>& r) {
    return r ? (*r ? "true" : "false") : format_runtime_error(r.error());
}
// A Status carries no value, so a success is just "ok".
std::string outcome(const Status& r) { return r ? "ok" : format_runtime_error(r.error()); }

// Bools read as 0 and 1, and 64-bit extremes come back unchanged. Wider integers of either sign
// are Unsupported. Every other kind is a Type failure, even when its value is integral (1.0,
// Fraction 2, "1").
TEST(ReadIndex, ReadsBoolsAndIntsAndRejectsEverythingElse) {
    struct Case {
        RuntimeValue key;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {bool_value(false), "0"},
        {bool_value(true), "1"},
        {int_value(-7), "-7"},
        {int_value(kMinInt), "-9223372036854775808"},
        {two_to_64(), "Unsupported(\"an integer beyond 64 bits\")"},
        {int_value_from_bigint(-(BigInteger(1) << 70)), "Unsupported(\"an integer beyond 64 bits\")"},
        {float_value(1.0), "Type(\"an integer is required\")"},
        {str_value("1"), "Type(\"an integer is required\")"},
        {none_value(), "Type(\"an integer is required\")"},
        {fraction_value(ExactRational(2)), "Type(\"an integer is required\")"},
    };
    for (const auto& c : cases) {
        const auto r = read_index(c.key);
        // read_index yields a plain std::int64_t, not a RuntimeValue, so success is printed as the
        // bare number instead of through outcome.
        EXPECT_EQ(r ? std::to_string(*r) : format_runtime_error(r.error()), c.expected) << value_repr(c.key);
    }
}

// A negative index has the length added (-1 with length 3 gives 2). Anything still outside [0,
// length) gives an empty optional.
TEST(NormalizeIndex, CountsFromTheEndWithoutOverflow) {
    EXPECT_EQ(normalize_index(-1, 3), 2u);
    EXPECT_EQ(normalize_index(0, 3), 0u);
    EXPECT_EQ(normalize_index(-3, 3), 0u);
    EXPECT_FALSE(normalize_index(3, 3));
    EXPECT_FALSE(normalize_index(-4, 3));
    // With length zero no index is valid, not even 0.
    EXPECT_FALSE(normalize_index(0, 0));
    // The int64 extremes must come back empty rather than wrapping around into range.
    EXPECT_FALSE(normalize_index(kMinInt, 3));
    EXPECT_FALSE(normalize_index(kMaxInt, 3));
}

// Text positions count characters, not UTF-8 bytes. In "héllo" index 2 is 'l', although 'é' takes
// more than one byte.
TEST(GetItem, PositionsOfListsTuplesAndTexts) {
    const RuntimeValue list = ints({10, 20, 30});
    const RuntimeValue tuple = tuple_value({int_value(10), str_value("b"), none_value()});
    const RuntimeValue accented = str_value("h\u00e9llo");
    const RuntimeValue wide = str_value("a\u20ac\U0001D11Eb");  // 1-, 3- and 4-byte characters
    struct Case {
        RuntimeValue obj;
        RuntimeValue key;
        std::string expected;
    };
    // Out-of-range failures carry no message here, so their expected text is the bare kind
    // "Index".
    const std::vector<Case> cases = {
        {list, int_value(0), "ok:10"},
        {list, int_value(-1), "ok:30"},
        {list, int_value(-3), "ok:10"},
        {list, bool_value(true), "ok:20"},
        {list, bool_value(false), "ok:10"},
        {list, int_value(3), "Index"},
        {list, int_value(-4), "Index"},
        {list, int_value(kMinInt), "Index"},
        {list, int_value(kMaxInt), "Index"},
        {list, float_value(1.0), "Type(\"an integer is required\")"},
        {list, two_to_64(), "Unsupported(\"an integer beyond 64 bits\")"},
        {ints({}), int_value(0), "Index"},
        // The key is read before the range: an empty list with a float key.
        {ints({}), float_value(0.0), "Type(\"an integer is required\")"},
        {tuple, int_value(1), "ok:'b'"},
        {tuple, int_value(-1), "ok:None"},
        {tuple, int_value(3), "Index"},
        {tuple, str_value("x"), "Type(\"an integer is required\")"},
        {accented, int_value(1), "ok:'\u00e9'"},
        {accented, int_value(2), "ok:'l'"},
        {accented, int_value(-1), "ok:'o'"},
        {accented, int_value(5), "Index"},
        {wide, int_value(1), "ok:'\u20ac'"},
        {wide, int_value(2), "ok:'\U0001D11E'"},
        {wide, int_value(-1), "ok:'b'"},
        {str_value("abc"), int_value(-2), "ok:'b'"},
        {str_value(""), int_value(0), "Index"},
        {str_value("abc"), two_to_64(), "Unsupported(\"an integer beyond 64 bits\")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(value_getitem(c.obj, c.key)), c.expected) << value_repr(c.obj) << "[" << value_repr(c.key) << "]";
}

// value_is checks identity: indexing hands back the stored element itself, not a copy of the inner
// list.
TEST(GetItem, ElementSharesItsPayloadWithTheContainer) {
    const RuntimeValue inner = ints({1});
    const RuntimeValue outer = list_value({inner});
    const auto got = value_getitem(outer, int_value(0));
    ASSERT_TRUE(got);
    EXPECT_TRUE(value_is(*got, inner));
}

// Bools, numbers, None, sets and functions all refuse subscripting with the same message.
TEST(GetItem, KindsWithoutSubscripts) {
    const std::vector<RuntimeValue> objects = {
        set_value({int_value(1)}), int_value(5), none_value(), float_value(1.5), bool_value(true),
        function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> { return none_value(); }),
    };
    // The second key, 0.5, could never be a valid index, so an identical message for both keys
    // shows the kind is checked first.
    for (const auto& obj : objects) {
        // Also with an integer key: the kind decides before the key is read.
        for (const auto& key : {int_value(0), float_value(0.5)})
            EXPECT_EQ(outcome(value_getitem(obj, key)), "Type(\"object is not subscriptable\")") << value_repr(obj);
    }
}

// Lookup uses value equality across numeric kinds: 1, 1.0, True and Fraction(1) all find the key
// 1. A missing key's failure message is that key's repr.
TEST(GetItem, DictKeysCompareByValue) {
    const RuntimeValue d = dict_value({{int_value(1), str_value("one")},
                                       {str_value("k"), int_value(2)},
                                       {tuple_value({int_value(1), str_value("a")}), str_value("pair")}});
    // Here the stored key is True, and it is found by 1 and by 1.0.
    const RuntimeValue bools = dict_value({{bool_value(true), str_value("t")}});
    struct Case {
        RuntimeValue obj;
        RuntimeValue key;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {d, int_value(1), "ok:'one'"},
        {d, float_value(1.0), "ok:'one'"},
        {d, bool_value(true), "ok:'one'"},
        {d, fraction_value(ExactRational(1)), "ok:'one'"},
        {d, str_value("k"), "ok:2"},
        {d, tuple_value({int_value(1), str_value("a")}), "ok:'pair'"},
        {bools, int_value(1), "ok:'t'"},
        {bools, float_value(1.0), "ok:'t'"},
        // The missing key's repr, quotes included.
        {d, str_value("zz"), "Key(\"'zz'\")"},
        {d, str_value("it's"), "Key(\"\\\"it's\\\"\")"},
        {d, float_value(1.5), "Key(\"1.5\")"},
        {d, tuple_value({int_value(1), str_value("b")}), "Key(\"(1, 'b')\")"},
        {d, list_value({int_value(1), str_value("a")}), "Key(\"[1, 'a']\")"},
        {dict_value({}), none_value(), "Key(\"None\")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(value_getitem(c.obj, c.key)), c.expected) << value_repr(c.key);
}

// The pattern has three groups. Index 0 is the whole match. Group 2, the optional (b)?, did not
// take part on "axyz" and reads as None. A named group is reached by its text. Index 9 is past the
// groups.
TEST(GetItem, MatchGroups) {
    const auto pattern = compile_pattern("(a)(b)?(?P<rest>.*)");
    ASSERT_TRUE(pattern);
    const auto match = pattern_match(**pattern, MatchMode::Match, str_value("axyz"));
    ASSERT_TRUE(match);
    EXPECT_EQ(outcome(value_getitem(*match, int_value(0))), "ok:'axyz'");
    EXPECT_EQ(outcome(value_getitem(*match, int_value(1))), "ok:'a'");
    EXPECT_EQ(outcome(value_getitem(*match, int_value(2))), "ok:None");
    EXPECT_EQ(outcome(value_getitem(*match, str_value("rest"))), "ok:'xyz'");
    EXPECT_EQ(outcome(value_getitem(*match, int_value(9))), "Index");
}

// Each bound is optional; none stands for an omitted bound, as in list[::2].
struct SliceCase {
    Bound start, stop, step;
    std::string expected;
};

// Traces: {4, none, -3} visits 4 then 1. {-1, -6, -2} starts at 4, and a stop of -6 is beyond the
// front, so it visits 4, 2, 0. A step of kMinInt with no bounds starts at the last element and the
// next step leaves the list at once, giving [4].
TEST(Slice, ListBoundsAndSteps) {
    const RuntimeValue list = range_list(5);
    const std::vector<SliceCase> cases = {
        {none, none, none, "ok:[0, 1, 2, 3, 4]"},
        {-2, none, none, "ok:[3, 4]"},
        {10, none, none, "ok:[]"},
        {3, 1, -1, "ok:[3, 2]"},
        {none, none, -1, "ok:[4, 3, 2, 1, 0]"},
        {none, none, 2, "ok:[0, 2, 4]"},
        {1, none, -2, "ok:[1]"},
        {4, none, -3, "ok:[4, 1]"},
        {-1, -6, -2, "ok:[4, 2, 0]"},
        {-100, 100, none, "ok:[0, 1, 2, 3, 4]"},
        {100, -100, -1, "ok:[4, 3, 2, 1, 0]"},
        {none, -10, -1, "ok:[4, 3, 2, 1, 0]"},
        {-10, none, -1, "ok:[]"},
        {2, 2, none, "ok:[]"},
        {3, 1, none, "ok:[]"},
        // Extreme bounds and steps must neither overflow nor loop.
        {none, none, kMinInt, "ok:[4]"},
        {none, none, kMaxInt, "ok:[0]"},
        {kMinInt, kMaxInt, none, "ok:[0, 1, 2, 3, 4]"},
        {kMaxInt, kMinInt, -1, "ok:[4, 3, 2, 1, 0]"},
        {kMaxInt, kMinInt, kMinInt, "ok:[4]"},
        {none, none, 0, "Value(\"slice step cannot be zero\")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(value_slice(list, c.start, c.stop, c.step)), c.expected)
            << c.start.value_or(-999) << ":" << c.stop.value_or(-999) << ":" << c.step.value_or(-999);
}

// Bounds count characters. On "héllo", {4, 0, -2} visits 4 and 2 ('o', 'l'), and a step of 2 picks
// 0, 2, 4 ('h', 'l', 'o').
TEST(Slice, TextsCountCharacters) {
    const RuntimeValue accented = str_value("h\u00e9llo");
    const RuntimeValue wide = str_value("a\u20ac\U0001D11Eb");
    struct Case {
        RuntimeValue text;
        SliceCase slice;
    };
    const std::vector<Case> cases = {
        {accented, {1, 3, none, "ok:'\u00e9l'"}},
        {accented, {none, none, -1, "ok:'oll\u00e9h'"}},
        {accented, {none, none, 2, "ok:'hlo'"}},
        {accented, {-3, none, none, "ok:'llo'"}},
        {accented, {4, 0, -2, "ok:'ol'"}},
        {accented, {1, 1, none, "ok:''"}},
        {wide, {1, 3, none, "ok:'\u20ac\U0001D11E'"}},
        {wide, {none, none, -1, "ok:'b\U0001D11E\u20aca'"}},
        {str_value("hello"), {1, 3, none, "ok:'el'"}},
        {str_value("hello"), {none, none, -1, "ok:'olleh'"}},
        {str_value(""), {none, none, -1, "ok:''"}},
        {str_value("abc"), {none, none, 0, "Value(\"slice step cannot be zero\")"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(value_slice(c.text, c.slice.start, c.slice.stop, c.slice.step)), c.slice.expected)
            << value_repr(c.text);
}

// A tuple slice is a tuple; the one-element result is written with its trailing comma. A dict or
// set slice is a list taken in that object's iteration order, so the dict's keys reversed give
// ['b', 'a'].
TEST(Slice, ResultKindFollowsTheObject) {
    const RuntimeValue tuple = tuple_value({int_value(1), int_value(2), int_value(3)});
    const RuntimeValue dict = dict_value({{str_value("a"), int_value(1)}, {str_value("b"), int_value(2)}});
    const RuntimeValue set = set_value({int_value(7), int_value(8), int_value(9)});
    EXPECT_EQ(outcome(value_slice(tuple, 1, none, none)), "ok:(2, 3)");
    EXPECT_EQ(outcome(value_slice(tuple, 0, 1, none)), "ok:(1,)");
    EXPECT_EQ(outcome(value_slice(dict, none, none, -1)), "ok:['b', 'a']");
    EXPECT_EQ(outcome(value_slice(set, 1, none, none)), "ok:[8, 9]");
    // Not iterable is reported before the zero step.
    EXPECT_EQ(outcome(value_slice(int_value(5), none, none, 0)), "Type(\"object is not iterable\")");
    EXPECT_EQ(outcome(value_slice(none_value(), none, none, none)), "Type(\"object is not iterable\")");
}

// Writing into the slice must leave the source list untouched.
TEST(Slice, IsACopyNotAView) {
    const RuntimeValue list = ints({1, 2, 3});
    const auto part = value_slice(list, none, none, none);
    ASSERT_TRUE(part);
    ASSERT_TRUE(value_setitem(*part, int_value(0), int_value(99)));
    EXPECT_EQ(value_repr(list), "[1, 2, 3]");
    EXPECT_EQ(value_repr(*part), "[99, 2, 3]");
}

// The spec is any sequence of exactly three items, read as start, stop, step. None means omitted,
// and True reads as 1. Two or four items give "slice indices". A non-iterable spec fails before
// any bound is read.
TEST(SliceByValues, ReadsThreeBounds) {
    const RuntimeValue list = range_list(5);
    struct Case {
        RuntimeValue spec;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {tuple_value({none_value(), none_value(), int_value(-1)}), "ok:[4, 3, 2, 1, 0]"},
        {list_value({int_value(1), none_value(), bool_value(true)}), "ok:[1, 2, 3, 4]"},
        {tuple_value({int_value(-2), int_value(5), none_value()}), "ok:[3, 4]"},
        {tuple_value({none_value(), none_value()}), "Type(\"slice indices\")"},
        {tuple_value({none_value(), none_value(), none_value(), none_value()}), "Type(\"slice indices\")"},
        {int_value(3), "Type(\"object is not iterable\")"},
        // The first failing bound decides.
        {tuple_value({float_value(1.0), two_to_64(), none_value()}), "Type(\"an integer is required\")"},
        {tuple_value({none_value(), two_to_64(), float_value(1.0)}), "Unsupported(\"an integer beyond 64 bits\")"},
        {tuple_value({none_value(), none_value(), int_value(0)}), "Value(\"slice step cannot be zero\")"},
    };
    for (const auto& c : cases) EXPECT_EQ(outcome(value_slice_by_values(list, c.spec)), c.expected) << value_repr(c.spec);
}

TEST(SetItem, ListPositions) {
    struct Case {
        RuntimeValue key;
        std::string expected;
        std::string after;
    };
    // Each failing case also expects the list unchanged, so no failure may write before it fails.
    const std::vector<Case> cases = {
        {int_value(0), "ok", "[9, 20, 30]"},
        {int_value(-1), "ok", "[10, 20, 9]"},
        {bool_value(true), "ok", "[10, 9, 30]"},
        {int_value(5), "Index", "[10, 20, 30]"},
        {int_value(-4), "Index", "[10, 20, 30]"},
        {int_value(kMinInt), "Index", "[10, 20, 30]"},
        {float_value(1.0), "Type(\"an integer is required\")", "[10, 20, 30]"},
        {two_to_64(), "Unsupported(\"an integer beyond 64 bits\")", "[10, 20, 30]"},
    };
    for (const auto& c : cases) {
        // A fresh list per case, so each "after" reflects that single assignment only.
        const RuntimeValue list = ints({10, 20, 30});
        EXPECT_EQ(outcome(value_setitem(list, c.key, int_value(9))), c.expected) << value_repr(c.key);
        EXPECT_EQ(value_repr(list), c.after) << value_repr(c.key);
    }
}

// Tuples, texts, sets, ints and None all refuse, with the same message.
TEST(SetItem, KindsWithoutItemAssignment) {
    const std::vector<RuntimeValue> objects = {
        tuple_value({int_value(1)}), str_value("abc"), set_value({int_value(1)}), int_value(3), none_value(),
    };
    for (const auto& obj : objects)
        EXPECT_EQ(outcome(value_setitem(obj, int_value(0), int_value(1))),
                  "Type(\"object does not support item assignment\")")
            << value_repr(obj);
}

// Assigning with a key equal to a stored one (1.0, then True, against 1) replaces the value but
// keeps the stored key 1. Keys that are new are appended in insertion order.
TEST(SetItem, DictKeepsTheStoredKeyAndAppendsNewOnes) {
    const RuntimeValue d = dict_value({{int_value(1), str_value("a")}});
    ASSERT_TRUE(value_setitem(d, float_value(1.0), int_value(5)));
    EXPECT_EQ(value_repr(d), "{1: 5}");
    ASSERT_TRUE(value_setitem(d, float_value(2.5), int_value(6)));
    ASSERT_TRUE(value_setitem(d, bool_value(true), int_value(7)));
    ASSERT_TRUE(value_setitem(d, str_value("z"), none_value()));
    EXPECT_EQ(value_repr(d), "{1: 7, 2.5: 6, 'z': None}");
}

TEST(SetItem, ContainerMayHoldOrKeyItself) {
    // A list stored into itself, and a dict used as its own key: the key
    // comparison reads the dict while the assignment is being prepared.
    const RuntimeValue list = ints({1, 2});
    // The list now holds itself, and repr prints that element as [...] instead of recursing.
    ASSERT_TRUE(value_setitem(list, int_value(0), list));
    EXPECT_EQ(value_repr(list), "[[...], 2]");

    const RuntimeValue d = dict_value({});
    ASSERT_TRUE(value_setitem(d, d, int_value(1)));
    // The second assignment finds d equal to its own stored key and replaces the value, so the
    // length stays 1.
    ASSERT_TRUE(value_setitem(d, d, int_value(2)));
    EXPECT_EQ(outcome(value_len(d)), "ok:1");
    EXPECT_EQ(outcome(value_getitem(d, d)), "ok:2");
    // Break the cycles so the test leaks nothing.
    ASSERT_TRUE(value_setitem(list, int_value(0), none_value()));
    // No call here removes a dict key, so the cell's items are cleared directly.
    d.dict_cell().items.clear();
}

// n is the length of the range_list target; start and stop are plain bounds, and source becomes a
// list of ints.
struct SetSliceCase {
    std::int64_t n, start, stop;
    std::vector<std::int64_t> source;
    std::string after;
};

// Traces: {5, 3, 1} has stop below start, so it is an empty range at 3 and 7 is inserted before 3.
// {5, -2, 100} maps to 3..5 and replaces [3, 4] with 7. {kMaxInt, kMinInt} clamps to an empty
// range at 5, which appends.
TEST(SetSlice, ReplacesGrowsAndShrinks) {
    const std::vector<SetSliceCase> cases = {
        {5, 1, 3, {7, 8, 9}, "[0, 7, 8, 9, 3, 4]"},
        {5, 3, 1, {7}, "[0, 1, 2, 7, 3, 4]"},
        {5, 0, 5, {}, "[]"},
        {5, -2, 100, {7}, "[0, 1, 2, 7]"},
        {5, -100, 2, {}, "[2, 3, 4]"},
        {5, 5, 5, {7, 8}, "[0, 1, 2, 3, 4, 7, 8]"},
        {0, 0, 0, {1}, "[1]"},
        {5, kMaxInt, kMinInt, {9}, "[0, 1, 2, 3, 4, 9]"},
        {5, kMinInt, kMaxInt, {9}, "[9]"},
    };
    for (const auto& c : cases) {
        const RuntimeValue list = range_list(c.n);
        std::vector<RuntimeValue> source;
        for (auto x : c.source) source.push_back(int_value(x));
        ASSERT_TRUE(value_setslice(list, c.start, c.stop, list_value(std::move(source))));
        EXPECT_EQ(value_repr(list), c.after) << c.n << " [" << c.start << ":" << c.stop << "]";
    }
}

TEST(SetSlice, SourcesAndFailures) {
    const RuntimeValue list = ints({1, 2, 3, 4, 5});
    ASSERT_TRUE(value_setslice(list, 1, 3, list));  // the list's old elements in place of the range
    // The expected result is [1] + [1, 2, 3, 4, 5] + [4, 5]: the source holds the list's old five
    // elements, not its state while being rewritten.
    EXPECT_EQ(value_repr(list), "[1, 1, 2, 3, 4, 5, 4, 5]");

    const RuntimeValue target = ints({1, 2});
    // A text source is split into characters ('h', 'é'); the dict source on the next line supplies
    // its keys.
    ASSERT_TRUE(value_setslice(target, 1, 1, str_value("h\u00e9")));
    ASSERT_TRUE(value_setslice(target, 0, 0, dict_value({{str_value("k"), int_value(0)}})));
    EXPECT_EQ(value_repr(target), "['k', 1, 'h', '\u00e9', 2]");

    // The source is expanded before the target is looked at.
    EXPECT_EQ(outcome(value_setslice(tuple_value({}), 0, 0, int_value(1))), "Type(\"object is not iterable\")");
    // With an iterable source, the tuple target is the one refused.
    EXPECT_EQ(outcome(value_setslice(tuple_value({}), 0, 0, ints({1}))),
              "Type(\"object does not support slice assignment\")");
    EXPECT_EQ(outcome(value_setslice(set_value({}), 0, 0, ints({1}))),
              "Type(\"object does not support slice assignment\")");
    // A failing source leaves the target exactly as it was, which the next line checks.
    EXPECT_EQ(outcome(value_setslice(target, 0, 1, none_value())), "Type(\"object is not iterable\")");
    EXPECT_EQ(value_repr(target), "['k', 1, 'h', '\u00e9', 2]");
}

// With a step other than 1, the source must have as many items as the slice selects. A mismatch
// fails and leaves the list unchanged. Trace: {4, none, -2} selects positions 4, 2, 0, which
// receive 7, 8, 9 in that order, giving [9, 1, 8, 3, 7].
TEST(SetSliceStepped, ExtendedSlicesNeedMatchingSizes) {
    struct Case {
        Bound start, stop, step;
        RuntimeValue source;
        std::string expected;
        std::string after;
    };
    // The expected list after every failing case.
    const std::string unchanged = "[0, 1, 2, 3, 4]";
    const std::vector<Case> cases = {
        {none, none, 2, ints({7, 8, 9}), "ok", "[7, 1, 8, 3, 9]"},
        {none, none, 2, ints({7, 8}), "Value(\"attempt to assign sequence of size 2 to extended slice of size 3\")",
         unchanged},
        {none, none, -1, str_value("abcde"), "ok", "['e', 'd', 'c', 'b', 'a']"},
        {4, none, -2, ints({7, 8, 9}), "ok", "[9, 1, 8, 3, 7]"},
        {0, 5, 3, str_value("ab"), "ok", "['a', 1, 2, 'b', 4]"},
        {none, none, -2, ints({}), "Value(\"attempt to assign sequence of size 0 to extended slice of size 3\")",
         unchanged},
        {10, 20, 3, ints({}), "ok", unchanged},
        {none, none, kMinInt, ints({9}), "ok", "[0, 1, 2, 3, 9]"},
        // A step of 1 is a plain range that may grow or shrink.
        {1, 3, 1, ints({7, 7, 7, 7}), "ok", "[0, 7, 7, 7, 7, 3, 4]"},
        {3, 1, none, ints({7}), "ok", "[0, 1, 2, 7, 3, 4]"},
        {none, -3, none, ints({}), "ok", "[2, 3, 4]"},
        {none, none, 0, ints({}), "Value(\"slice step cannot be zero\")", unchanged},
    };
    for (const auto& c : cases) {
        const RuntimeValue list = range_list(5);
        EXPECT_EQ(outcome(value_setslice_stepped(list, c.start, c.stop, c.step, c.source)), c.expected)
            << value_repr(c.source);
        EXPECT_EQ(value_repr(list), c.after) << value_repr(c.source);
    }
    const RuntimeValue list = range_list(4);
    ASSERT_TRUE(value_setslice_stepped(list, none, none, -1, list));  // reversed through a snapshot of itself
    EXPECT_EQ(value_repr(list), "[3, 2, 1, 0]");
    // A text target is refused even when the sizes would match.
    EXPECT_EQ(outcome(value_setslice_stepped(str_value("ab"), none, none, 2, ints({1}))),
              "Type(\"object does not support slice assignment\")");
}

// Empty text is inside any text. A text container needs a text needle. A dict answers for its keys
// only. Numbers match across kinds. A list never equals a tuple with the same items. Two
// separately made NaNs do not match.
TEST(Contains, TextsDictsAndSequences) {
    const RuntimeValue accented = str_value("h\u00e9llo");
    struct Case {
        RuntimeValue container;
        RuntimeValue needle;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {str_value("abc"), str_value(""), "true"},
        {str_value(""), str_value(""), "true"},
        {accented, str_value("\u00e9l"), "true"},
        {accented, str_value("lh"), "false"},
        {str_value("abc"), int_value(1), "Type(\"a str is required\")"},
        {str_value("abc"), list_value({str_value("a")}), "Type(\"a str is required\")"},
        {dict_value({{int_value(1), int_value(2)}}), int_value(1), "true"},
        {dict_value({{int_value(1), int_value(2)}}), int_value(2), "false"},
        {dict_value({{int_value(1), int_value(2)}}), float_value(1.0), "true"},
        {ints({1, 2}), float_value(1.0), "true"},
        {ints({1, 2}), bool_value(true), "true"},
        {ints({1, 2}), str_value("1"), "false"},
        {list_value({ints({1, 2})}), tuple_value({int_value(1), int_value(2)}), "false"},
        {list_value({ints({1, 2})}), ints({1, 2}), "true"},
        {tuple_value({int_value(1), int_value(2)}), int_value(3), "false"},
        {tuple_value({none_value()}), none_value(), "true"},
        {set_value({int_value(1)}), float_value(1.0), "true"},
        {set_value({}), int_value(0), "false"},
        {list_value({float_value(std::numeric_limits<double>::quiet_NaN())}),
         float_value(std::numeric_limits<double>::quiet_NaN()), "false"},
        {int_value(5), int_value(3), "Type(\"object is not iterable\")"},
        {none_value(), int_value(3), "Type(\"object is not iterable\")"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(outcome(value_contains(c.container, c.needle)), c.expected)
            << value_repr(c.needle) << " in " << value_repr(c.container);
}

// The list is [1, itself]. Searching it for itself, for 2, or for [1, itself] must return an
// answer instead of recursing forever.
TEST(Contains, SelfContainingContainersTerminate) {
    const RuntimeValue list = ints({1});
    list.list_cell().items.push_back(list);
    EXPECT_EQ(outcome(value_contains(list, list)), "true");
    EXPECT_EQ(outcome(value_contains(list, int_value(2))), "false");
    EXPECT_EQ(outcome(value_contains(list, list_value({int_value(1), list}))), "true");

    const RuntimeValue dict = dict_value({});
    ASSERT_TRUE(value_setitem(dict, str_value("self"), dict));
    EXPECT_EQ(outcome(value_contains(dict, str_value("self"))), "true");
    // Dict membership looks only at keys, and the only key is "self", so the dict is not found in
    // itself.
    EXPECT_EQ(outcome(value_contains(dict, dict)), "false");
    EXPECT_EQ(outcome(value_contains(list_value({dict}), dict)), "true");

    // Two distinct structures that each contain themselves: Python gives up
    // with a recursion error here; the runtime must just answer.
    const RuntimeValue a = list_value({});
    const RuntimeValue b = list_value({});
    a.list_cell().items.push_back(a);
    b.list_cell().items.push_back(b);
    // Only that an answer comes back is checked, not which one.
    EXPECT_TRUE(value_contains(b, a).has_value());

    // Clear every cycle so the test leaks nothing.
    for (const auto& v : {list, a, b}) v.list_cell().items.clear();
    dict.dict_cell().items.clear();
}

}  // namespace
}  // namespace zv
