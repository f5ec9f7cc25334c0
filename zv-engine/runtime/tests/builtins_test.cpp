// The loop iterator and the aggregate builtins. Expected values are CPython
// 3.11's where the runtime follows Python; the compensated sum follows
// CPython 3.12 (worked out by hand below), and sum with a bool start or a
// text start follows the runtime's own rules.
#include "support/key_functions.hpp"
#include "support/outcome_text.hpp"
#include "support/result_checks.hpp"
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/iteration.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pympf/mpfloat.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace builtins_test {

using namespace zv;
using namespace zv_test;

namespace {

// Copies the list cell's items while a shared borrow guard is held. The guard ends at return, and
// the vector it returns does not grow or shrink with later changes to the cell.
std::vector<RuntimeValue> list_items(const RuntimeValue& v) {
    SharedBorrow b(v.list_cell().borrow);
    return v.list_cell().items;
}

// Pushes under an exclusive borrow guard. The tests also call it on a set value, which exposes its
// elements through list_cell as well.
void append(const RuntimeValue& list, RuntimeValue x) {
    ExclusiveBorrow b(list.list_cell().borrow);
    list.list_cell().items.push_back(std::move(x));
}

// Pulls from the iterator until value_iter_next gives an empty optional and keeps the values in
// visiting order.
std::vector<RuntimeValue> drain(ValueIterState& it) {
    std::vector<RuntimeValue> out;
    while (auto x = value_iter_next(it)) out.push_back(std::move(*x));
    return out;
}

// ---------------------------------------------------------------------------
// The loop iterator

TEST(ValueIter, ListCursorVisitsElementsAppendedDuringTheLoop) {
    // The list cursor reads the live cell on each step rather than a copy, so an element appended
    // during the first pass is still reached.
    RuntimeValue xs = list({I(1), I(2)});
    auto it = value_iter(xs);
    ASSERT_TRUE(it);
    // Lists get a live cursor, while sets, dicts, texts and tuples get snapshots, as the later
    // tests show.
    EXPECT_TRUE(it->is_live_list());
    std::vector<std::string> seen;
    bool first = true;
    while (auto x = value_iter_next(*it)) {
        seen.push_back(value_repr(*x));
        if (first) append(xs, I(3));  // appended on the first pass
        first = false;
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
    // A zero borrow state after the loop shows the cursor leaves no borrow held once iteration
    // ends.
    EXPECT_EQ(xs.list_cell().borrow.state, 0);
}

TEST(ValueIter, ListCursorSeesRemovalAheadShiftTheRest) {
    RuntimeValue xs = list({I(10), I(20), I(30), I(40)});
    auto it = value_iter(xs);
    ASSERT_TRUE(it);
    ASSERT_EQ(repr(value_iter_next(*it).value()), "10");
    {
        ExclusiveBorrow b(xs.list_cell().borrow);
        // Removing index 1 after the cursor has passed index 0 shifts 30 into the slot the cursor
        // reads next, so the rest is [30, 40].
        xs.list_cell().items.erase(xs.list_cell().items.begin() + 1);  // drop 20
    }
    std::vector<RuntimeValue> rest = drain(*it);
    EXPECT_EQ(repr(list_value(rest)), "[30, 40]");
}

TEST(ValueIter, ListCursorKeepsTheListAlive) {
    // The list is a temporary, so the iterator must keep its own reference for the walk to
    // succeed.
    auto it = value_iter(list({S("a"), S("b")}));  // the only other holder is gone
    ASSERT_TRUE(it);
    EXPECT_EQ(repr(list_value(drain(*it))), "['a', 'b']");
    // An exhausted iterator keeps returning no value.
    EXPECT_FALSE(value_iter_next(*it).has_value());
}

TEST(ValueIter, SnapshotsIgnoreLaterChanges) {
    RuntimeValue s = set_value({I(1), I(2)});
    auto set_it = value_iter(s);
    ASSERT_TRUE(set_it);
    EXPECT_FALSE(set_it->is_live_list());
    // The set iterator copied its elements when it was created, so the 3 appended afterwards is
    // never visited.
    append(s, I(3));
    EXPECT_EQ(repr(list_value(drain(*set_it))), "[1, 2]");

    RuntimeValue d = dict_value({{S("k"), I(1)}});
    auto dict_it = value_iter(d);
    ASSERT_TRUE(dict_it);
    {
        ExclusiveBorrow b(d.dict_cell().borrow);
        d.dict_cell().items.emplace_back(S("j"), I(2));
    }
    // Dict iteration yields keys only, taken from a copy made when the iterator was created.
    EXPECT_EQ(repr(list_value(drain(*dict_it))), "['k']");

    auto text_it = value_iter(S("añb"));
    ASSERT_TRUE(text_it);
    // Text iterates by character, so ñ comes out as a single element.
    EXPECT_EQ(repr(list_value(drain(*text_it))), "['a', 'ñ', 'b']");

    auto tuple_it = value_iter(tuple({I(7)}));
    ASSERT_TRUE(tuple_it);
    EXPECT_EQ(repr(list_value(drain(*tuple_it))), "[7]");
}

TEST(ValueIter, NonIterableFails) {
    // Numbers, None and bools all fail the same way, with one fixed message.
    for (const RuntimeValue& v : {I(5), F(1.5), none_value(), B(true)}) {
        auto it = value_iter(v);
        ASSERT_FALSE(it) << value_repr(v);
        EXPECT_EQ(it.error(), (RuntimeError{ErrorKind::Type, "object is not iterable"}));
    }
}

// ---------------------------------------------------------------------------
// sum

struct SumCase {
    const char* name;
    RuntimeValue iterable;
    // Empty means value_sum is called without a start, so the default start applies; the
    // empty-list row shows that this yields Int 0.
    std::optional<RuntimeValue> start;
    // Kind is checked besides the repr, so a BigInt total that falls back into range must come
    // back as Int.
    ValueKind kind;
    std::string expected;  // repr of the result
};

TEST(ValueSum, Results) {
    // The rows trace the phases. Ints add exactly and promote past int64: 2^62 + 2^62 = 2^63 is a
    // BigInt, and 2^63 + (-1) fits again as Int. The first float switches to compensated double
    // adding. Fractions, complex values and sequences go through the general + of each pair. A
    // bool start over ints gives Float 4.0 under this runtime's rules, and an empty iterable
    // returns the start unchanged.
    const std::vector<SumCase> cases = {
        {"ints stay exact", list({I(1), I(2), I(3)}), {}, ValueKind::Int, "6"},
        {"ints promote", list({I(1LL << 62), I(1LL << 62)}), {}, ValueKind::BigInt, "9223372036854775808"},
        {"big int back into range", list({big("9223372036854775808"), I(-1)}), {}, ValueKind::Int,
         "9223372036854775807"},
        {"bools count as ints", list({B(true), B(true), I(1)}), {}, ValueKind::Int, "3"},
        {"empty", list({}), {}, ValueKind::Int, "0"},
        {"empty with float start", list({}), F(0.5), ValueKind::Float, "0.5"},
        {"empty with bool start", list({}), B(true), ValueKind::Bool, "True"},
        // Neumaier: the ten roundings of 0.1 + ... are recovered.
        {"tenths compensated", list(std::vector<RuntimeValue>(10, F(0.1))), {}, ValueKind::Float, "1.0"},
        {"cancellation compensated", list({F(1e100), F(1.0), F(-1e100)}), {}, ValueKind::Float, "1.0"},
        // 1e16 + 1 + 1 rounds to 1e16 twice; the correction carries 2.
        {"small addends kept", list({F(1e16), F(1.0), F(1.0)}), {}, ValueKind::Float, "1.0000000000000002e+16"},
        {"int then float", list({I(1), F(2.5)}), {}, ValueKind::Float, "3.5"},
        {"big ints then float", list({big("9223372036854775808"), big("9223372036854775808"), F(1.5)}), {},
         ValueKind::Float, "1.8446744073709552e+19"},
        // The exact phase cancels what no double could hold.
        {"huge ints cancel exactly",
         list({int_value_from_bigint(BigInteger(1) << 1400), int_value_from_bigint(-(BigInteger(1) << 1400)),
               F(0.5)}),
         {}, ValueKind::Float, "0.5"},
        {"bool start takes float phase", list({I(1), I(2)}), B(true), ValueKind::Float, "4.0"},
        {"float start over ints", list({I(1), I(2)}), F(0.25), ValueKind::Float, "3.25"},
        {"mpf summed as double", list({mpf(0.25), I(1), F(0.5)}), {}, ValueKind::Float, "1.75"},
        // An infinite or NaN correction is dropped, not added.
        {"overflow to infinity", list({F(1e308), F(1e308)}), {}, ValueKind::Float, "inf"},
        {"infinity survives correction", list({F(kInf), F(1.0)}), {}, ValueKind::Float, "inf"},
        {"nan element", list({F(kNaN), F(1.0)}), {}, ValueKind::Float, "nan"},
        {"fraction general phase", list({frac(1, 2), I(1)}), {}, ValueKind::Fraction, "Fraction(3, 2)"},
        {"float then fraction", list({F(0.5), frac(1, 2)}), {}, ValueKind::Float, "1.0"},
        {"complex", list({I(1), complex_value(1, 2)}), {}, ValueKind::Complex, "(2+2j)"},
        {"lists concatenate", list({list({I(1)}), list({I(2)})}), list({}), ValueKind::List, "[1, 2]"},
        {"texts concatenate with a text start", list({S("a"), S("b")}), S(""), ValueKind::Str, "'ab'"},
        {"over a tuple", tuple({I(4), I(5)}), {}, ValueKind::Int, "9"},
        {"over a dict's keys", dict_value({{I(2), S("x")}, {I(3), S("y")}}), {}, ValueKind::Int, "5"},
    };
    for (const SumCase& c : cases) {
        // Passing the optional through lets absent and present starts share one call. gives checks
        // both the kind and the repr.
        auto r = value_sum(c.iterable, c.start);
        EXPECT_TRUE(gives(r, c.kind, c.expected)) << c.name;
    }
}

TEST(ValueSum, Failures) {
    struct Case {
        const char* name;
        RuntimeValue iterable;
        std::optional<RuntimeValue> start;
        RuntimeError expected;
    };
    // Without a start, the implied int 0 cannot add a text or a list, so both fail. 2^1100 fails
    // only because the later float forces it into the double phase, whereas 2^1400 - 2^1400 above
    // cancelled to zero first.
    const std::vector<Case> cases = {
        {"texts without a start", list({S("a"), S("b")}), {}, {ErrorKind::Type, "unsupported operand for +"}},
        {"not iterable", I(5), {}, {ErrorKind::Type, "object is not iterable"}},
        {"list without a list start", list({list({I(1)})}), {}, {ErrorKind::Type, "unsupported operand for +"}},
        // The float phase converts the huge int and fails there.
        {"int too large for the float phase", list({int_value_from_bigint(BigInteger(1) << 1100), F(1.0)}), {},
         {ErrorKind::Overflow, ""}},
        {"none in general phase", list({F(1.0), none_value()}), {}, {ErrorKind::Type, "unsupported operand for +"}},
    };
    for (const Case& c : cases) {
        auto r = value_sum(c.iterable, c.start);
        EXPECT_TRUE(fails_with(r, c.expected.kind, c.expected.message)) << c.name;
    }
}

TEST(ValueSum, OnlyExactAndGeneralPhasesCountWorkSteps) {
    struct Case {
        const char* name;
        RuntimeValue iterable;
        std::uint64_t steps;
    };
    // The float phase charges no steps. In the second row only the leading I(1), summed in the
    // exact phase, counts, and the trailing I(4) stays in the float phase.
    const std::vector<Case> cases = {
        {"exact phase, one per element", list({I(1), I(2), I(3)}), 3},
        {"float phase counts none", list({I(1), F(2.0), F(3.0), I(4)}), 1},
        {"general phase, one per element", list({frac(1, 2), I(1), I(2)}), 3},
    };
    for (const Case& c : cases) {
        // Steps are measured as the counter's difference, so work done by earlier tests does not
        // matter.
        const std::uint64_t before = work_counter();
        ASSERT_TRUE(value_sum(c.iterable)) << c.name;
        EXPECT_EQ(work_counter() - before, c.steps) << c.name;
    }
}

// ---------------------------------------------------------------------------
// math.fsum

TEST(ValueFsum, Results) {
    // Every row is checked as a Float, so a case gives only the expected repr. A lone -0.0 comes
    // back as positive zero. An infinity arriving after 1e308 drops that partial, so the later
    // 1e308 does not overflow.
    struct Case {
        const char* name;
        RuntimeValue iterable;
        std::string expected;
    };
    // 0.1 + 0.2 + 0.3 added naively gives 0.6000000000000001, while the exact total rounds to 0.6.
    // 1 + 2^-53 is exactly halfway between 1 and 1 + 2^-52 and goes to the even 1.0; a lower
    // partial of ∓2^-106 moves it just below or above halfway. 2^53 + 1 + True is 2^53 + 2, which
    // a double holds. Three doubles nearest 1/3 sum to 1.0 after a single rounding.
    const std::vector<Case> cases = {
        {"tenths", list({F(0.1), F(0.2), F(0.3)}), "0.6"},
        {"empty", list({}), "0.0"},
        {"cancellation", list({F(1e100), F(1.0), F(-1e100)}), "1.0"},
        // The tiny partial breaks the tie between 1e16 and 1e16 + 2 upwards.
        {"half-even across partials", list({F(1e-16), F(1.0), F(1e16)}), "1.0000000000000002e+16"},
        {"exact tie stays even", list({F(1.0), F(std::ldexp(1.0, -53))}), "1.0"},
        {"tie broken down by a lower partial", list({F(1.0), F(std::ldexp(1.0, -53)), F(-std::ldexp(1.0, -106))}),
         "1.0"},
        {"tie broken up by a lower partial", list({F(1.0), F(std::ldexp(1.0, -53)), F(std::ldexp(1.0, -106))}),
         "1.0000000000000002"},
        {"subnormals", list({F(5e-324), F(5e-324)}), "1e-323"},
        {"near the top of the range", list({F(1.7976931348623157e308), F(-1e292), F(1e292)}),
         "1.7976931348623157e+308"},
        {"ints and fractions as doubles", list({I(9007199254740992), I(1), B(true)}), "9007199254740994.0"},
        {"fractions rounded first", list({frac(1, 3), frac(1, 3), frac(1, 3)}), "1.0"},
        {"negative zero alone", list({F(-0.0)}), "0.0"},
        {"mpf", list({mpf(0.5), F(0.25)}), "0.75"},
        {"a NaN", list({F(kNaN), F(1.0)}), "nan"},
        {"an infinity", list({F(kInf), F(1.0)}), "inf"},
        {"infinity clears earlier partials", list({F(1e308), F(kInf), F(1e308)}), "inf"},
    };
    for (const Case& c : cases) {
        auto r = value_fsum(c.iterable);
        EXPECT_TRUE(gives(r, ValueKind::Float, c.expected)) << c.name;
    }
}

TEST(ValueFsum, Failures) {
    struct Case {
        const char* name;
        RuntimeValue iterable;
        RuntimeError expected;
    };
    // Infinities of both signs give a Value error, even beside a NaN. 1e308 + 1e308 overflows
    // before -1e308 can cancel it, although the exact sum 1e308 is finite. An earlier infinity
    // does not hide that overflow.
    const std::vector<Case> cases = {
        {"a text", list({S("x")}), {ErrorKind::Type, "a number is required"}},
        {"not iterable", I(3), {ErrorKind::Type, "object is not iterable"}},
        {"infinities of both signs", list({F(kInf), F(-kInf)}), {ErrorKind::Value, "-inf + inf in fsum"}},
        {"both infinities beside a NaN", list({F(kNaN), F(kInf), F(-kInf)}), {ErrorKind::Value, "-inf + inf in fsum"}},
        {"intermediate overflow", list({F(1e308), F(1e308), F(-1e308)}), {ErrorKind::Overflow, ""}},
        {"overflow after an infinity", list({F(kInf), F(1e308), F(1e308)}), {ErrorKind::Overflow, ""}},
    };
    for (const Case& c : cases) {
        auto r = value_fsum(c.iterable);
        EXPECT_TRUE(fails_with(r, c.expected.kind, c.expected.message)) << c.name;
    }
}

// The sum of doubles gives value_fsum's result or error for the same Floats.
TEST(ValueFsum, OfDoublesAgreesWithTheSumOfFloats) {
    const std::vector<std::vector<double>> cases = {
        {},
        {0.1, 0.2, 0.3},
        {1e100, 1.0, -1e100},
        {1.0, std::ldexp(1.0, -53), std::ldexp(1.0, -106)},
        {-0.0},
        {kNaN, 1.0},
        {1e308, kInf, 1e308},
        {kInf, -kInf},
        {1e308, 1e308, -1e308},
    };
    // Each case runs both as a list of Float values and as plain doubles. The two must agree on
    // success or failure, and then on the repr or on the error.
    for (const std::vector<double>& xs : cases) {
        std::vector<RuntimeValue> floats;
        for (const double x : xs) floats.push_back(F(x));
        const auto as_values = value_fsum(list(floats));
        const auto as_doubles = fsum_doubles(xs);
        ASSERT_EQ(as_values.has_value(), as_doubles.has_value()) << xs.size();
        if (as_values) {
            // Reprs are compared instead of doubles so that a NaN result matches itself.
            EXPECT_EQ(value_repr(*as_values), value_repr(float_value(*as_doubles)));
        } else {
            EXPECT_EQ(as_values.error(), as_doubles.error());
        }
    }
}

// The exact rational sum, rounded once, is an independent oracle for any
// finite input; the generated values spread over many binades and cancel.
TEST(ValueFsum, MatchesTheRoundedExactSum) {
    // A fixed seed makes every run draw the same values.
    std::uint64_t state = 0x9E3779B97F4A7C15u;
    auto next = [&state] {
        // This is a 64-bit linear congruential step: unsigned wraparound supplies the modulo 2^64,
        // and the shift keeps the top 53 bits.
        state = state * 6364136223846793005u + 1442695040888963407u;
        return state >> 11;
    };
    for (int trial = 0; trial < 300; ++trial) {
        // Each trial has between 1 and 40 terms.
        const int count = 1 + static_cast<int>(next() % 40);
        std::vector<RuntimeValue> xs;
        ExactRational exact = 0;
        for (int k = 0; k < count; ++k) {
            // A mantissa below 2^53 is exact in a double, and exponents from -110 to 9 spread the
            // terms from about 2^-110 up to below 2^62.
            const double mantissa = static_cast<double>(next() % (std::uint64_t{1} << 53));
            const int exponent = static_cast<int>(next() % 120) - 110;
            double x = std::ldexp(mantissa, exponent);
            if (next() % 2) x = -x;
            // Some exact negatives of earlier values, to force cancellation.
            if (k > 0 && next() % 5 == 0) x = -xs[next() % xs.size()].as_float();
            xs.push_back(F(x));
            // Every term is finite, so rational_from_double always has a value here and the
            // running sum stays exact.
            exact += *rational_from_double(x);
        }
        auto r = value_fsum(list(xs));
        ASSERT_TRUE(r) << repr(r);
        // rational_to_double rounds the exact total once, to nearest with ties to even, which is
        // what fsum must reproduce.
        const double expected = rational_to_double(exact);
        EXPECT_EQ(r->as_float(), expected) << "trial " << trial << ": " << repr(r) << " vs " << value_repr(float_value(expected));
    }
}

// ---------------------------------------------------------------------------
// zip, enumerate, reversed

TEST(EagerBuiltins, ZipEnumerateReversed) {
    struct Case {
        const char* name;
        Result<RuntimeValue> result;
        std::string expected;
    };
    const RuntimeValue two_texts = list({S("a"), S("b")});
    const RuntimeValue zip_two[] = {list({I(1), I(2), I(3)}), S("ab")};
    const RuntimeValue zip_three[] = {list({I(1), I(2)}), tuple({I(3), I(4), I(5)}), S("xyz")};
    const RuntimeValue zip_one[] = {S("ab")};
    const RuntimeValue zip_with_empty[] = {list({I(1)}), list({})};
    // Results are eager lists. zip stops at its shortest argument, gives one-element tuples for
    // one argument and an empty list for none, and enumerate over a dict numbers its keys.
    const std::vector<Case> cases = {
        {"zip shortest", value_zip(zip_two), "[(1, 'a'), (2, 'b')]"},
        {"zip three", value_zip(zip_three), "[(1, 3, 'x'), (2, 4, 'y')]"},
        {"zip one", value_zip(zip_one), "[('a',), ('b',)]"},
        {"zip none", value_zip({}), "[]"},
        {"zip with an empty one", value_zip(zip_with_empty), "[]"},
        {"enumerate from 1", value_enumerate(two_texts, 1), "[(1, 'a'), (2, 'b')]"},
        {"enumerate a dict", value_enumerate(dict_value({{S("k"), I(1)}, {S("j"), I(2)}}), 0),
         "[(0, 'k'), (1, 'j')]"},
        {"enumerate negative start", value_enumerate(S("xy"), -1), "[(-1, 'x'), (0, 'y')]"},
        {"enumerate past 64 bits", value_enumerate(two_texts, std::numeric_limits<std::int64_t>::max()),
         "[(9223372036854775807, 'a'), (9223372036854775808, 'b')]"},
        {"reversed list", value_reversed(list({I(1), I(2), I(3)})), "[3, 2, 1]"},
        {"reversed text", value_reversed(S("abc")), "['c', 'b', 'a']"},
        {"reversed empty tuple", value_reversed(tuple({})), "[]"},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(c.result) << c.name << ": " << repr(c.result);
        EXPECT_TRUE(c.result->is(ValueKind::List)) << c.name;
        EXPECT_EQ(value_repr(*c.result), c.expected) << c.name;
    }
    // Counting from int64 max, the second index is 2^63, which must come back as a BigInt rather
    // than wrap.
    auto past = value_enumerate(two_texts, std::numeric_limits<std::int64_t>::max());
    ASSERT_TRUE(past);
    EXPECT_TRUE(list_items(*past)[1].tuple_cell().items[0].is(ValueKind::BigInt));
}

TEST(EagerBuiltins, NonIterableArgumentsFail) {
    const RuntimeValue zip_args[] = {I(5), list({I(1)})};
    const RuntimeError not_iterable{ErrorKind::Type, "object is not iterable"};
    // zip fails on its first argument even though the second is iterable, and all three calls give
    // the same Type error.
    for (const auto& r : {value_zip(zip_args), value_enumerate(F(1.0), 0), value_reversed(none_value())}) {
        ASSERT_FALSE(r) << repr(r);
        EXPECT_EQ(r.error(), not_iterable);
    }
}

TEST(EagerBuiltins, ReversedAndZipDoNotChangeTheirSource) {
    RuntimeValue xs = list({I(1), I(2)});
    auto r = value_reversed(xs);
    ASSERT_TRUE(r);
    EXPECT_EQ(value_repr(xs), "[1, 2]");
    // The result is a distinct list, and the source keeps its order.
    EXPECT_FALSE(value_is(*r, xs));
}

// ---------------------------------------------------------------------------
// min and max

TEST(MinMax, Results) {
    struct Case {
        const char* name;
        std::vector<RuntimeValue> args;
        bool is_max;
        ValueKind kind;
        std::string expected;
    };
    // Ties keep the earlier argument, so 1 wins over 1.0 for both min and max. A leading NaN stays
    // because no comparison with it is true, while a later NaN never replaces 1. Lists compare
    // element by element, so [0, 9, 9] is least. 2^70 = 1180591620717411303424 compares exactly
    // below 1e30.
    const std::vector<Case> cases = {
        {"min of two", {I(2), F(1.0)}, false, ValueKind::Float, "1.0"},
        {"max keeps the earlier of equals", {I(1), F(1.0)}, true, ValueKind::Int, "1"},
        {"min keeps the earlier of equals", {I(1), F(1.0)}, false, ValueKind::Int, "1"},
        {"max of a list, first maximum", {list({I(3), I(7), F(7.0), I(2)})}, true, ValueKind::Int, "7"},
        {"max of bools and ints", {list({B(true), I(1), F(1.0)})}, true, ValueKind::Bool, "True"},
        {"min with a leading NaN", {list({F(kNaN), I(1)})}, false, ValueKind::Float, "nan"},
        {"min with a later NaN", {list({I(1), F(kNaN)})}, false, ValueKind::Int, "1"},
        {"max of a text", {S("hello")}, true, ValueKind::Str, "'o'"},
        {"min of lists", {list({list({I(1), I(2)}), list({I(1), I(3)}), list({I(0), I(9), I(9)})})}, false,
         ValueKind::List, "[0, 9, 9]"},
        {"big int against float", {big("1180591620717411303424"), F(1e30)}, false, ValueKind::BigInt,
         "1180591620717411303424"},
        {"max of a set", {set_value({I(4), I(9), I(1)})}, true, ValueKind::Int, "9"},
    };
    for (const Case& c : cases) {
        auto r = value_min_max(c.args, c.is_max);
        EXPECT_TRUE(gives(r, c.kind, c.expected)) << c.name;
    }
}

TEST(MinMax, Failures) {
    struct Case {
        const char* name;
        std::vector<RuntimeValue> args;
        bool is_max;
        RuntimeError expected;
    };
    // A single argument is treated as the iterable. An empty one gives a Value error naming min or
    // max, and no arguments at all give a Type error with the count.
    const std::vector<Case> cases = {
        {"min of empty", {list({})}, false, {ErrorKind::Value, "min() arg is an empty sequence"}},
        {"max of empty", {S("")}, true, {ErrorKind::Value, "max() arg is an empty sequence"}},
        {"max unorderable", {list({I(1), S("a")})}, true, {ErrorKind::Type, "'<' not supported"}},
        {"min unorderable pair", {S("a"), I(1)}, false, {ErrorKind::Type, "'<' not supported"}},
        {"not iterable", {I(5)}, false, {ErrorKind::Type, "object is not iterable"}},
        {"no argument", {}, true, {ErrorKind::Type, "max expected at least 1 argument, got 0"}},
    };
    for (const Case& c : cases) {
        auto r = value_min_max(c.args, c.is_max);
        EXPECT_TRUE(fails_with(r, c.expected.kind, c.expected.message)) << c.name;
    }
}

TEST(MinMax, OneWorkStepPerComparison) {
    const RuntimeValue one[] = {list({I(5), I(2), I(8), I(1)})};
    const std::uint64_t before = work_counter();
    ASSERT_TRUE(value_min_max(one, true));
    // Four elements need three comparisons, one step each.
    EXPECT_EQ(work_counter() - before, 3u);
}

TEST(MaxByKey, FirstOfEqualMaximaAfterOneCallPerElement) {
    int calls = 0;
    // 'bb' and 'cc' both have key 2, so the first is kept, and the key runs once per element.
    auto r = value_max_by_key(list({S("bb"), S("a"), S("cc")}), length_key(&calls));
    ASSERT_TRUE(r) << repr(r);
    EXPECT_EQ(value_repr(*r), "'bb'");
    EXPECT_EQ(calls, 3);

    calls = 0;
    auto later = value_max_by_key(tuple({S("a"), S("ccc"), S("bb")}), length_key(&calls));
    ASSERT_TRUE(later);
    EXPECT_EQ(value_repr(*later), "'ccc'");
    EXPECT_EQ(calls, 3);
}

TEST(MaxByKey, Failures) {
    int calls = 0;
    auto empty = value_max_by_key(list({}), I(1));  // the key is not looked at
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error(), (RuntimeError{ErrorKind::Value, "max() arg is an empty sequence"}));

    // With one element the key is actually called, so the non-callable I(1) is reported.
    auto not_callable = value_max_by_key(list({I(1)}), I(1));
    ASSERT_FALSE(not_callable);
    EXPECT_EQ(not_callable.error(), (RuntimeError{ErrorKind::Type, "object is not callable"}));

    auto not_iterable = value_max_by_key(I(1), length_key(&calls));
    ASSERT_FALSE(not_iterable);
    EXPECT_EQ(not_iterable.error(), (RuntimeError{ErrorKind::Type, "object is not iterable"}));

    // A failing key stops the walk: the third element is never keyed.
    calls = 0;
    // Counts every call and fails on the element 2; otherwise it returns the element itself as its
    // key.
    RuntimeValue failing = function_value([&calls](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        ++calls;
        if (args[0].as_int() == 2) return value_error("bad key");
        return args[0];
    });
    // The key's error is passed through with its own kind and message.
    auto key_failure = value_max_by_key(list({I(1), I(2), I(3)}), failing);
    ASSERT_FALSE(key_failure);
    EXPECT_EQ(key_failure.error(), (RuntimeError{ErrorKind::Value, "bad key"}));
    EXPECT_EQ(calls, 2);

    RuntimeValue mixed_keys = function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        return args[0].is(ValueKind::Int) ? args[0] : str_value("k");
    });
    // The keys 1 and 'k' cannot be ordered, so comparing them gives the same Type error as an
    // unorderable max.
    auto unorderable = value_max_by_key(list({I(1), S("x")}), mixed_keys);
    ASSERT_FALSE(unorderable);
    EXPECT_EQ(unorderable.error(), (RuntimeError{ErrorKind::Type, "'<' not supported"}));
}

// ---------------------------------------------------------------------------
// +=

TEST(InPlaceAdd, ListExtendsInPlaceAndEveryHolderSeesIt) {
    RuntimeValue a = list({I(1)});
    RuntimeValue b = a;
    // The result is a itself, and b, another holder of the same cell, sees the extension.
    auto r = value_iadd(a, list({I(2)}));
    ASSERT_TRUE(r);
    EXPECT_TRUE(value_is(*r, a));
    EXPECT_EQ(value_repr(b), "[1, 2]");

    auto doubled = value_iadd(a, a);  // a += a copies a's elements first
    ASSERT_TRUE(doubled);
    EXPECT_EQ(value_repr(b), "[1, 2, 1, 2]");
    // A zero state shows the self-extension released its borrow guards.
    EXPECT_EQ(a.list_cell().borrow.state, 0);

    // A tuple on the right also extends the list in place, while a text is rejected in the table
    // below.
    auto with_tuple = value_iadd(a, tuple({I(3)}));
    ASSERT_TRUE(with_tuple);
    EXPECT_EQ(value_repr(b), "[1, 2, 1, 2, 3]");
}

TEST(InPlaceAdd, OtherKindsMakeANewValue) {
    struct Case {
        const char* name;
        RuntimeValue a;
        RuntimeValue b;
        std::string result;
    };
    const std::vector<Case> cases = {
        {"tuple", tuple({I(1)}), tuple({I(2)}), "(1, 2)"},
        {"text", S("ab"), S("c"), "'abc'"},
        {"numbers", I(1), F(2.5), "3.5"},
        {"set with list", set_value({I(1)}), list({I(2)}), "error Type(\"unsupported operand for +\")"},
        {"list with text", list({I(1)}), S("x"), "error Type(\"unsupported operand for +\")"},
    };
    // Non-list kinds must leave a unchanged, so its repr is saved before the call and compared
    // after. A successful result must also be a new value.
    for (const Case& c : cases) {
        const std::string a_before = value_repr(c.a);
        auto r = value_iadd(c.a, c.b);
        EXPECT_EQ(repr(r), c.result) << c.name;
        EXPECT_EQ(value_repr(c.a), a_before) << c.name;
        if (r) {
            EXPECT_FALSE(value_is(*r, c.a)) << c.name;
        }
    }
}

// ---------------------------------------------------------------------------
// set() and distinct values

TEST(SetFromIterable, FirstOccurrenceWinsInOrder) {
    struct Case {
        const char* name;
        RuntimeValue iterable;
        std::string expected;
    };
    // Equal values collapse to the first one seen, in input order. 1.0 first keeps 1.0 and drops 1
    // and True; Fraction(4, 2) keeps its kind and drops 2; 2.5 drops Fraction(5, 2); and lists are
    // compared by content.
    const std::vector<Case> cases = {
        {"int before equal float", list({I(1), F(1.0), I(2)}), "{1, 2}"},
        {"float before equal int and bool", list({F(1.0), I(1), B(true), I(0), B(false)}), "{1.0, 0}"},
        {"text characters", S("abca"), "{'a', 'b', 'c'}"},
        {"fraction equals int", tuple({frac(4, 2), I(2), F(2.5), frac(5, 2)}), "{Fraction(2, 1), 2.5}"},
        {"nested lists by value", list({list({I(1)}), list({I(1)}), list({})}), "{[1], []}"},
        {"empty", list({}), "set()"},
    };
    for (const Case& c : cases) {
        auto r = set_from_iterable(c.iterable);
        EXPECT_TRUE(gives(r, ValueKind::Set, c.expected)) << c.name;
    }
    // Kept elements are not converted: 1 stays an Int after 1.0 is dropped, as read through the
    // set's list cell.
    auto ints = set_from_iterable(list({I(1), F(1.0), I(2)}));
    ASSERT_TRUE(ints);
    for (const RuntimeValue& x : list_items(*ints)) EXPECT_TRUE(x.is(ValueKind::Int));

    auto bad = set_from_iterable(I(5));
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), (RuntimeError{ErrorKind::Type, "object is not iterable"}));
}

// ---------------------------------------------------------------------------
// Helpers shared with the method dispatcher

TEST(DispatchHelpers, OptionalIntArgument) {
    struct Case {
        const char* name;
        std::vector<RuntimeValue> args;
        std::string expected;  // "absent", the number, or the error
    };
    // Only the third argument is read. Missing or None means absent, True gives 1, an int beyond
    // int64 is Unsupported, and a float is a Type error.
    const std::vector<Case> cases = {
        {"short run", {S("x"), I(0)}, "absent"},
        {"third is None", {S("x"), I(0), none_value()}, "absent"},
        {"int", {S("x"), I(0), I(-7)}, "-7"},
        {"bool", {S("x"), I(0), B(true)}, "1"},
        {"big int", {S("x"), I(0), big("9223372036854775808")},
         "error Unsupported(\"an integer beyond 64 bits\")"},
        {"float", {S("x"), I(0), F(1.0)}, "error Type(\"an integer is required\")"},
    };
    for (const Case& c : cases) {
        auto r = optional_int_argument(c.args);
        // The Result wraps an optional, so an error, an empty optional and a number map to three
        // different strings.
        const std::string got = !r ? "error " + format_runtime_error(r.error())
                                : !*r ? "absent"
                                      : std::to_string(**r);
        EXPECT_EQ(got, c.expected) << c.name;
    }
}

TEST(DispatchHelpers, IntSignMagnitude) {
    // Bools, ints and big ints give their exact value, int64 min included. A float or a fraction
    // gives nothing, even when it is integral.
    EXPECT_EQ(int_sign_magnitude(B(true)), std::optional<BigInteger>(1));
    EXPECT_EQ(int_sign_magnitude(B(false)), std::optional<BigInteger>(0));
    EXPECT_EQ(int_sign_magnitude(I(std::numeric_limits<std::int64_t>::min())),
              std::optional<BigInteger>(BigInteger("-9223372036854775808")));
    EXPECT_EQ(int_sign_magnitude(big("-100000000000000000000")),
              std::optional<BigInteger>(BigInteger("-100000000000000000000")));
    EXPECT_FALSE(int_sign_magnitude(F(3.0)).has_value());
    EXPECT_FALSE(int_sign_magnitude(frac(3, 1)).has_value());
}

TEST(DispatchHelpers, PolyEvalExact) {
    // Builds exact rationals from integer or n/d text.
    auto q = [](const char* text) { return ExactRational(text); };
    struct Case {
        std::vector<ExactRational> coefficients;  // lowest degree first
        ExactRational x;
        ExactRational expected;
    };
    // Coefficients run from the constant term up. 1 - 3x + 2x^2 at 1/2 is 1 - 3/2 + 1/2 = 0, and 1
    // + 2x + 3x^2 at -2/3 is 1 - 4/3 + 4/3 = 1. No coefficients give 0, and a large x checks that
    // no precision is lost.
    const std::vector<Case> cases = {
        {{}, q("5"), q("0")},
        {{q("5")}, q("9"), q("5")},
        {{q("1"), q("-3"), q("2")}, q("1/2"), q("0")},
        {{q("1"), q("2"), q("3")}, q("-2/3"), q("1")},
        {{q("1/2"), q("0"), q("0"), q("-7/5")}, q("100000000000000000001/3"),
         q("-14000000000000000000420000000000000000004199999999999999999879/270")},
    };
    for (const Case& c : cases) {
        // x is printed on failure to identify the row.
        EXPECT_EQ(poly_eval_exact(c.coefficients, c.x), c.expected) << c.x.get_str();
    }
}

}  // namespace

}  // namespace builtins_test
