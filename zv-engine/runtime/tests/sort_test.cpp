// The three-way comparison and the stable sorts. Expected orders are
// CPython 3.11's, except where a sort meets NaN or an unorderable pair: the
// runtime fails there (and reports the last failing comparison).
#include "support/key_functions.hpp"
#include "support/outcome_text.hpp"
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pympf/mpfloat.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace sort_test {

using namespace zv;
using namespace zv_test;

namespace {

// The key that reads element 0 of a tuple.
RuntimeValue first_item_key() {
    // The lambda reads only args[0], expects a tuple with at least one item, and returns that item
    // as the sort key.
    return function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        return args[0].tuple_cell().items[0];
    });
}

void expect_failure(const Result<RuntimeValue>& r, ErrorKind kind, const std::string& message,
                    const std::string& label) {
    // An ASSERT here returns only from this helper. On an unexpected success, the repr of the
    // value explains the failure.
    ASSERT_FALSE(r.has_value()) << label << " gave " << value_repr(*r);
    EXPECT_EQ(r.error().kind, kind) << label;
    EXPECT_EQ(r.error().message, message) << label;
}

// (key, input position) pairs whose keys repeat a lot; the tag records the
// input order so that stability can be read back.
RuntimeValue tagged_pairs(std::size_t count, int distinct_keys) {
    std::vector<RuntimeValue> items;
    // Key is (i*7) mod distinct_keys; with 3 keys, 7 leaves remainder 1, so the keys run
    // 0,1,2,0,1,2 and many ties occur. The second item tags each pair with i.
    for (std::size_t i = 0; i < count; ++i)
        items.push_back(
            tuple({I(static_cast<std::int64_t>((i * 7) % distinct_keys)), I(static_cast<std::int64_t>(i))}));
    return list(std::move(items));
}

// The expected positions: a reference stable ordering of the plain integer keys.
std::vector<std::int64_t> expected_positions(std::size_t count, int distinct_keys, bool reverse) {
    std::vector<std::int64_t> positions(count);
    std::iota(positions.begin(), positions.end(), 0);
    auto key = [&](std::int64_t i) { return (static_cast<std::size_t>(i) * 7) % distinct_keys; };
    // std::stable_sort with the same key formula gives the reference order. For reverse, the
    // comparison flips to > rather than reversing the output, so equal keys still keep input
    // order, as Python's reverse=True requires.
    std::stable_sort(positions.begin(), positions.end(), [&](std::int64_t a, std::int64_t b) {
        return reverse ? key(a) > key(b) : key(a) < key(b);
    });
    return positions;
}

std::vector<std::int64_t> positions_of(const RuntimeValue& sorted_pairs) {
    std::vector<std::int64_t> positions;
    // Reads the tag from slot 1 of each tuple, giving the input positions in output order.
    for (const auto& item : sorted_pairs.list_cell().items) positions.push_back(item.tuple_cell().items[1].as_int());
    return positions;
}

}  // namespace

TEST(CompareValues, Table) {
    struct Case {
        const char* label;
        RuntimeValue a;
        RuntimeValue b;
        std::optional<Ordering> order;  // nullopt: fails
        ErrorKind kind = ErrorKind::Other;
        const char* message = "";
    };
    // Failures carry an exact kind and message. A float NaN reports "nan"; an mpf paired with NaN
    // or with a non-number reports "nan or not a number"; a Fraction against a string has its own
    // operator message; other unorderable pairs report "'<' not supported".
    const std::vector<Case> cases = {
        {"1 vs 2", I(1), I(2), Ordering::Less},
        {"True vs 1", B(true), I(1), Ordering::Equal},
        {"False vs -1", B(false), I(-1), Ordering::Greater},
        {"Fraction(1, 2) vs 0.5", frac(1, 2), F(0.5), Ordering::Equal},
        {"2**70 vs 1.0", big("1180591620717411303424"), F(1.0), Ordering::Greater},
        {"2**64+1 vs 2.0**64 (exact)", big("18446744073709551617"), F(18446744073709551616.0), Ordering::Greater},
        // Deliberately unlike CPython: an Int against a Float compares as doubles.
        {"2**53+1 vs 2.0**53", I(9007199254740993), F(9007199254740992.0), Ordering::Equal},
        {"2.5 vs 2", F(2.5), I(2), Ordering::Greater},
        {"mpf 1.5 vs Fraction(3, 2)", mpf(1.5), frac(3, 2), Ordering::Equal},
        {"mpf 1.5 vs 2**70", mpf(1.5), big("1180591620717411303424"), Ordering::Less},
        {"'a' vs 'b'", S("a"), S("b"), Ordering::Less},
        {"'é' vs 'z'", S("é"), S("z"), Ordering::Greater},
        {"'a' vs 'ab'", S("a"), S("ab"), Ordering::Less},
        {"'' vs ''", S(""), S(""), Ordering::Equal},
        {"[1, 2] vs [1]", list({I(1), I(2)}), list({I(1)}), Ordering::Greater},
        {"[1, 2] vs [1.0, 2]", list({I(1), I(2)}), list({F(1.0), I(2)}), Ordering::Equal},
        {"(1, 'b') vs (1, 'a')", tuple({I(1), S("b")}), tuple({I(1), S("a")}), Ordering::Greater},
        {"([1], 2) vs ([1], 3)", tuple({list({I(1)}), I(2)}), tuple({list({I(1)}), I(3)}), Ordering::Less},
        // Positions holding equal elements are skipped, even unorderable ones.
        {"(None, 1) vs (None, 2)", tuple({none_value(), I(1)}), tuple({none_value(), I(2)}), Ordering::Less},
        {"nan vs 1", F(kNaN), I(1), std::nullopt, ErrorKind::Unsupported, "nan"},
        {"1.0 vs nan", F(1.0), F(kNaN), std::nullopt, ErrorKind::Unsupported, "nan"},
        {"Fraction vs nan", frac(1, 2), F(kNaN), std::nullopt, ErrorKind::Unsupported, "nan"},
        {"[nan] vs [nan]", list({F(kNaN)}), list({F(kNaN)}), std::nullopt, ErrorKind::Unsupported, "nan"},
        {"mpf nan vs 1", mpf(kNaN), I(1), std::nullopt, ErrorKind::Unsupported, "nan or not a number"},
        {"mpf vs 'a'", mpf(1.0), S("a"), std::nullopt, ErrorKind::Unsupported, "nan or not a number"},
        {"Fraction vs 'a'", frac(1, 2), S("a"), std::nullopt, ErrorKind::Type, "unsupported operand for <"},
        {"'a' vs 1", S("a"), I(1), std::nullopt, ErrorKind::Type, "'<' not supported"},
        {"None vs None", none_value(), none_value(), std::nullopt, ErrorKind::Type, "'<' not supported"},
        {"[1] vs (1,)", list({I(1)}), tuple({I(1)}), std::nullopt, ErrorKind::Type, "'<' not supported"},
        {"1j vs 2j", complex_value(0, 1), complex_value(0, 2), std::nullopt, ErrorKind::Type, "'<' not supported"},
        {"sets", set_value({I(1)}), set_value({I(1), I(2)}), std::nullopt, ErrorKind::Type, "'<' not supported"},
        {"[1, 'a'] vs [1, 2]", list({I(1), S("a")}), list({I(1), I(2)}), std::nullopt, ErrorKind::Type,
         "'<' not supported"},
    };
    for (const auto& c : cases) {
        auto got = compare_values(c.a, c.b);
        // A nullopt order means the comparison must fail, and both the kind and the message of the
        // RuntimeError must match.
        if (c.order) {
            ASSERT_TRUE(got.has_value()) << c.label << ": " << format_runtime_error(got.error());
            EXPECT_EQ(*got, *c.order) << c.label;
        } else {
            ASSERT_FALSE(got.has_value()) << c.label;
            EXPECT_EQ(got.error(), (RuntimeError{c.kind, c.message})) << c.label;
        }
    }
}

TEST(CompareMpf, NoOrderForNaNAndNonNumbers) {
    // compare_mpf returns an optional Ordering and handles the mpf on either side, giving Greater
    // when the order is swapped.
    EXPECT_EQ(compare_mpf(mpf(1.0), I(2)), Ordering::Less);
    EXPECT_EQ(compare_mpf(I(2), mpf(1.0)), Ordering::Greater);
    EXPECT_EQ(compare_mpf(mpf(-std::numeric_limits<double>::infinity()), big("-1180591620717411303424")),
              Ordering::Less);
    EXPECT_EQ(compare_mpf(mpf(0.0), F(-0.0)), Ordering::Equal);
    // nullopt, rather than an error, marks a NaN on either side or a non-real operand such as a
    // string or complex.
    EXPECT_EQ(compare_mpf(mpf(kNaN), mpf(kNaN)), std::nullopt);
    EXPECT_EQ(compare_mpf(mpf(1.0), F(kNaN)), std::nullopt);
    EXPECT_EQ(compare_mpf(mpf(1.0), S("1")), std::nullopt);
    EXPECT_EQ(compare_mpf(mpf(1.0), complex_value(1, 0)), std::nullopt);
}

TEST(ValueSorted, Orders) {
    struct Case {
        const char* label;
        RuntimeValue input;
        bool reverse;
        const char* expected;  // CPython's repr of the result
    };
    // Equal elements keep input order even with reverse, so [1, 1.0, True] comes out unchanged
    // both ways; reverse is not the ascending result reversed. Strings, tuples and dicts are
    // iterated first (characters, items, keys).
    const std::vector<Case> cases = {
        {"ints", list({I(3), I(1), I(2)}), false, "[1, 2, 3]"},
        {"ints reversed", list({I(3), I(1), I(2)}), true, "[3, 2, 1]"},
        {"empty", list({}), false, "[]"},
        {"all equal keep their order", list({I(1), F(1.0), B(true)}), false, "[1, 1.0, True]"},
        {"all equal keep their order reversed", list({I(1), F(1.0), B(true)}), true, "[1, 1.0, True]"},
        {"tuples by second text", list({tuple({I(1), S("b")}), tuple({I(1), S("a")})}), false, "[(1, 'a'), (1, 'b')]"},
        {"prefix first", list({list({I(1), I(2)}), list({I(1)})}), false, "[[1], [1, 2]]"},
        {"mixed exact and float", list({I(2), frac(1, 2), F(1.5)}), false, "[Fraction(1, 2), 1.5, 2]"},
        {"big int after float", list({big("1180591620717411303424"), F(1.0)}), false,
         "[1.0, 1180591620717411303424]"},
        {"texts by code point", list({S("é"), S("z"), S("Z"), S("a")}), false, "['Z', 'a', 'z', 'é']"},
        {"a text is iterated by characters", S("cab"), false, "['a', 'b', 'c']"},
        {"a tuple", tuple({F(2.5), I(-1), I(2)}), true, "[2.5, 2, -1]"},
        {"a dict gives its keys", dict_value({{S("b"), I(1)}, {S("a"), I(2)}}), false, "['a', 'b']"},
        {"equal pairs in a long list keep their order",
         list({I(5), F(5.0), I(4), I(3), I(2), I(1), I(0), F(0.0), I(9), I(8), I(7), I(6), I(5), I(4), I(3), I(2),
               I(1), I(0), I(11), I(10), I(12), B(true), F(1.0), B(false)}),
         false,
         "[0, 0.0, 0, False, 1, 1, True, 1.0, 2, 2, 3, 3, 4, 4, 5, 5.0, 5, 6, 7, 8, 9, 10, 11, 12]"},
    };
    // Results are compared as repr text, so 1, 1.0 and True are told apart and their relative
    // order is checked.
    for (const auto& c : cases) EXPECT_EQ(repr(value_sorted(c.input, c.reverse)), c.expected) << c.label;
}

TEST(ValueSorted, Failures) {
    const RuntimeValue nan_in_long_list = [] {
        std::vector<RuntimeValue> xs;
        // Forty descending floats with a NaN at index 17, so the failure arises inside a longer
        // sort rather than at the first comparison.
        for (int i = 0; i < 40; ++i) xs.push_back(F(40.0 - i));
        xs[17] = F(kNaN);
        return list(std::move(xs));
    }();
    struct Case {
        const char* label;
        RuntimeValue input;
        ErrorKind kind;
        const char* message;
    };
    const std::vector<Case> cases = {
        {"a NaN", list({F(1.0), F(kNaN)}), ErrorKind::Unsupported, "nan"},
        {"a NaN among 40", nan_in_long_list, ErrorKind::Unsupported, "nan"},
        {"a text among numbers", list({I(1), S("a")}), ErrorKind::Type, "'<' not supported"},
        {"two Nones", list({none_value(), none_value()}), ErrorKind::Type, "'<' not supported"},
        {"not iterable", I(5), ErrorKind::Type, "object is not iterable"},
        // The slot keeps the last failure: here the NaN comparison comes
        // after the None one...
        {"None, 1.0, nan", list({none_value(), F(1.0), F(kNaN)}), ErrorKind::Unsupported, "nan"},
        // ...and here after it.
        {"1.0, nan, None", list({F(1.0), F(kNaN), none_value()}), ErrorKind::Type, "'<' not supported"},
    };
    for (const auto& c : cases) {
        // Each input must fail with exactly the listed kind and message.
        expect_failure(value_sorted(c.input, false), c.kind, c.message, c.label);
    }
}

TEST(ValueSortedByKey, OrdersByKeyAndCallsItOncePerElement) {
    const RuntimeValue texts = list({S("bb"), S("a"), S("cc")});
    int calls = 0;
    // length_key counts its calls through the pointer, which shows whether keys are computed once
    // per element or once per comparison.
    const RuntimeValue key = length_key(&calls);
    EXPECT_EQ(repr(value_sorted_by_key(texts, key, false)), "['a', 'bb', 'cc']");
    EXPECT_EQ(calls, 3);
    // With reverse, "bb" and "cc" tie on length and stay in input order ahead of "a".
    EXPECT_EQ(repr(value_sorted_by_key(texts, key, true)), "['bb', 'cc', 'a']");
    EXPECT_EQ(calls, 6);
    // The input is left as it was.
    EXPECT_EQ(value_repr(texts), "['bb', 'a', 'cc']");

    std::vector<RuntimeValue> seen;
    const RuntimeValue recording = function_value([&seen](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        seen.push_back(args[0]);
        // The key negates each value, so an ascending sort by key puts the values in descending
        // order.
        return float_value(-args[0].as_float());
    });
    std::vector<RuntimeValue> many;
    // Because 11 and 30 share no factor, (i*11) mod 30 for i from 0 to 29 is a permutation of 0 to
    // 29.
    for (int i = 0; i < 30; ++i) many.push_back(F(static_cast<double>((i * 11) % 30)));
    auto sorted = value_sorted_by_key(list(many), recording, false);
    ASSERT_TRUE(sorted.has_value());
    ASSERT_EQ(seen.size(), many.size());
    // The key sees the elements in input order, each exactly once.
    for (std::size_t i = 0; i < many.size(); ++i) EXPECT_EQ(seen[i].as_float(), many[i].as_float());
    const auto& out = sorted->list_cell().items;
    // The output is 29, 28, and so on down to 0: descending, as the negated keys dictate.
    for (std::size_t i = 0; i < out.size(); ++i) EXPECT_EQ(out[i].as_float(), 29.0 - static_cast<double>(i));
}

TEST(ValueSortedByKey, Failures) {
    int calls = 0;
    // A key that is not a function is looked at only when there are elements.
    EXPECT_EQ(repr(value_sorted_by_key(list({}), I(3), false)), "[]");
    expect_failure(value_sorted_by_key(list({I(1)}), I(3), false), ErrorKind::Type, "object is not callable",
                   "key not callable");
    // A non-iterable input fails before any key call, so calls stays 0.
    expect_failure(value_sorted_by_key(I(1), length_key(&calls), false), ErrorKind::Type, "object is not iterable",
                   "not iterable");
    EXPECT_EQ(calls, 0);
    // A failing key stops the walk: later elements are not keyed.
    const RuntimeValue failing = function_value([&calls](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        ++calls;
        if (args[0].as_int() == 2) return value_error("bad element");
        return args[0];
    });
    expect_failure(value_sorted_by_key(list({I(3), I(2), I(1)}), failing, false), ErrorKind::Value, "bad element",
                   "key fails");
    // The key runs on 3, then fails on 2, and 1 is never keyed, so calls is 2.
    EXPECT_EQ(calls, 2);
    const RuntimeValue nan_key =
        function_value([](std::span<const RuntimeValue>) -> Result<RuntimeValue> { return float_value(kNaN); });
    // NaN keys make the key comparison fail, even though the elements themselves are orderable
    // ints.
    expect_failure(value_sorted_by_key(list({I(1), I(2)}), nan_key, false), ErrorKind::Unsupported, "nan", "NaN keys");
}

TEST(StableSort, EqualKeysKeepInputOrderOnBothSidesOfTheThreshold) {
    const RuntimeValue key = first_item_key();
    // Sizes from 2 up to 1000 include 20 and 21, so both sides of the threshold named by the test
    // are exercised.
    for (std::size_t count : {2u, 20u, 21u, 25u, 33u, 100u, 1000u}) {
        for (bool reverse : {false, true}) {
            const RuntimeValue pairs = tagged_pairs(count, 3);
            auto sorted = value_sorted_by_key(pairs, key, reverse);
            ASSERT_TRUE(sorted.has_value()) << count;
            EXPECT_EQ(positions_of(*sorted), expected_positions(count, 3, reverse))
                << count << (reverse ? " reversed" : "");
            // Without a key, ties on the first item are decided by the second.
            auto plain = value_sorted(pairs, reverse);
            ASSERT_TRUE(plain.has_value());
            // Rebuilds the order expected without a key: tuples compare on key, then on tag. Tags
            // are distinct and ascend within each key group of the keyed order, so reverse only
            // needs each group flipped. Example: count 6, reverse: keyed [2,5,1,4,0,3] becomes
            // [5,2,4,1,3,0].
            auto keyed_then_tag = expected_positions(count, 3, reverse);
            for (std::size_t lo = 0; lo < count;) {
                std::size_t hi = lo;
                const auto group = (static_cast<std::size_t>(keyed_then_tag[lo]) * 7) % 3;
                while (hi < count && (static_cast<std::size_t>(keyed_then_tag[hi]) * 7) % 3 == group) ++hi;
                if (reverse) std::reverse(keyed_then_tag.begin() + static_cast<std::ptrdiff_t>(lo),
                                          keyed_then_tag.begin() + static_cast<std::ptrdiff_t>(hi));
                lo = hi;
            }
            EXPECT_EQ(positions_of(*plain), keyed_then_tag) << count << (reverse ? " reversed, no key" : " no key");
        }
    }
}

TEST(StableSort, InconsistentAnswersNeverBreakTheSort) {
    // Whatever a comparison answers, every element comes out exactly once.
    std::mt19937 random(12345);
    for (std::size_t count : {0u, 1u, 5u, 20u, 21u, 64u, 257u, 1000u}) {
        std::vector<int> items(count);
        std::iota(items.begin(), items.end(), 0);
        // The comparator answers at random, so it can claim both a<b and b<a; the sort must still
        // return every element exactly once.
        stable_sort_by(items, [&](int, int) { return random() % 2 == 0; });
        std::vector<int> check = items;
        std::sort(check.begin(), check.end());
        std::vector<int> expected(count);
        std::iota(expected.begin(), expected.end(), 0);
        // Sorting a copy and comparing it with 0..count-1 shows the output is a permutation: no
        // element is lost or duplicated.
        EXPECT_EQ(check, expected) << count;
    }
    // A long list mixing NaNs and texts with numbers fails cleanly.
    std::vector<RuntimeValue> mixed;
    for (int i = 0; i < 300; ++i) {
        // A NaN sits at each multiple of 17 and "x" at the remaining multiples of 23. Only failure
        // is required; which error wins is not checked.
        if (i % 17 == 0) mixed.push_back(F(kNaN));
        else if (i % 23 == 0) mixed.push_back(S("x"));
        else mixed.push_back(I(i % 13));
    }
    auto result = value_sorted(list(std::move(mixed)), false);
    ASSERT_FALSE(result.has_value());
}

TEST(StableSort, OrdersPlainIntegersLikeAReferenceSort) {
    std::mt19937 random(777);
    for (std::size_t count : {20u, 21u, 200u, 5000u}) {
        std::vector<RuntimeValue> values;
        std::vector<std::int64_t> reference;
        for (std::size_t i = 0; i < count; ++i) {
            // Values fall in -500..499, so duplicates are frequent at the larger sizes.
            const auto n = static_cast<std::int64_t>(random() % 1000) - 500;
            values.push_back(I(n));
            reference.push_back(n);
        }
        std::sort(reference.begin(), reference.end());
        // sort_values sorts the vector in place and must agree with std::sort on the plain int64
        // values.
        ASSERT_TRUE(sort_values(values, false).has_value());
        std::vector<std::int64_t> got;
        for (const auto& v : values) got.push_back(v.as_int());
        EXPECT_EQ(got, reference) << count;
    }
}

TEST(ListSort, SortsInPlace) {
    int calls = 0;
    const RuntimeValue receiver = list({S("ccc"), S("a"), S("bb"), S("d")});
    const RuntimeValue alias = receiver;  // another holder of the same list
    // list_sort changes the shared list cell itself: the alias sees the new order and the result
    // is None.
    auto result = list_sort(receiver, length_key(&calls));
    ASSERT_TRUE(result.has_value());
    EXPECT_TRUE(result->is(ValueKind::None));
    EXPECT_EQ(value_repr(alias), "['a', 'd', 'bb', 'ccc']");
    EXPECT_EQ(calls, 4);
    // The borrow on the list cell must be released once the sort returns.
    EXPECT_EQ(receiver.list_cell().borrow.state, 0);
}

TEST(ListSort, FailuresLeaveTheListUnchanged) {
    int calls = 0;
    // Only a list receiver is accepted; a tuple gives a Type error before any key call.
    expect_failure(list_sort(tuple({I(2), I(1)}), length_key(&calls)), ErrorKind::Type,
                   "sort of a non-list", "tuple receiver");
    const RuntimeValue failing = function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args[0].as_int() == 3) return value_error("no key for 3");
        return args[0];
    });
    for (std::size_t count : {5u, 30u}) {
        std::vector<RuntimeValue> xs;
        // count down to 1 always includes 3, the element on which the key fails.
        for (std::size_t i = 0; i < count; ++i) xs.push_back(I(static_cast<std::int64_t>(count - i)));
        const RuntimeValue receiver = list(xs);
        const std::string before = value_repr(receiver);
        expect_failure(list_sort(receiver, failing), ErrorKind::Value, "no key for 3", "key fails");
        EXPECT_EQ(value_repr(receiver), before);
        // A comparison failure late in a long sort leaves it unchanged too.
        receiver.list_cell().items.push_back(F(kNaN));
        const std::string with_nan = value_repr(receiver);
        const RuntimeValue identity =
            function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> { return args[0]; });
        // The identity key lets the NaN reach the comparisons. The list, appended NaN included,
        // must read exactly as before the call.
        expect_failure(list_sort(receiver, identity), ErrorKind::Unsupported, "nan", "NaN element");
        EXPECT_EQ(value_repr(receiver), with_nan);
    }
}

TEST(ListSort, KeyThatChangesTheListSeesASnapshotSorted) {
    const RuntimeValue receiver = list({I(3), I(1), I(2)});
    const RuntimeValue appending = function_value([&receiver](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        // Each key call appends 100 to the list being sorted.
        receiver.list_cell().items.push_back(I(100));
        return args[0];
    });
    ASSERT_TRUE(list_sort(receiver, appending).has_value());
    // The result holds only the three original elements, sorted, so the 100s appended during the
    // sort are not in the final list.
    EXPECT_EQ(value_repr(receiver), "[1, 2, 3]");
}

TEST(Sorting, CountsNoWorkSteps) {
    std::vector<RuntimeValue> xs;
    for (int i = 0; i < 100; ++i) xs.push_back(F(static_cast<double>((i * 37) % 100)));
    const RuntimeValue input = list(std::move(xs));
    const RuntimeValue identity =
        function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> { return args[0]; });
    // The three sorts (plain, keyed and in place) must leave work_counter where it was, so sorting
    // charges no steps to the work budget.
    const std::uint64_t before = work_counter();
    ASSERT_TRUE(value_sorted(input, false).has_value());
    ASSERT_TRUE(value_sorted_by_key(input, identity, true).has_value());
    ASSERT_TRUE(list_sort(input, identity).has_value());
    EXPECT_EQ(work_counter(), before);
}

}  // namespace sort_test
