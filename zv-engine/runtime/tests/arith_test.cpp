// + - * / , unary minus and abs. Expected values were computed with CPython
// 3.11 except where the runtime deliberately differs (noted at the row).
#include "support/arith_cases.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace arith_test {

using namespace zv_test;

// Each row names an operator, two operands, the expected result kind and the expected repr. The
// kind matters as much as the text: Int 2^63 - 1 plus 1 must be a BigInt, and BigInt 2^63 minus 1
// an Int again. BigPow(b, e, k) is b^e + k, as the rows show: BigPow(10, 30, 7) times -3 gives
// -3·10^30 - 21.
TEST(Arithmetic, ResultsFollowTheNumericTower) {
    // 3037000500 squared is 9223372037000250000, past 2^63 - 1 = 9223372036854775807, so it
    // promotes. 3037000499 times -3037000499 is -9223372030926249001 and still fits. In the Int
    // division row, 9007199254740993 first rounds to the double 9007199254740992. Dividing by 3
    // lands on 3002399751580330.5, because doubles of that size are 0.5 apart.
    const std::vector<ResultCase> cases = {
        // Bool and Int, exact; a result leaving 64 bits becomes a BigInt, one
        // returning into the range an Int again.
        {"+", B(true), B(true), ValueKind::Int, "2"},
        {"+", I(9223372036854775807), I(1), ValueKind::BigInt, "9223372036854775808"},
        {"-", I(kMinInt), I(1), ValueKind::BigInt, "-9223372036854775809"},
        {"-", big("9223372036854775808"), I(1), ValueKind::Int, "9223372036854775807"},
        {"+", I(kMinInt), I(kMinInt), ValueKind::BigInt, "-18446744073709551616"},
        {"*", I(9223372036854775807), I(9223372036854775807), ValueKind::BigInt, "85070591730234615847396907784232501249"},
        {"*", I(kMinInt), I(-1), ValueKind::BigInt, "9223372036854775808"},
        {"*", I(3037000500), I(3037000500), ValueKind::BigInt, "9223372037000250000"},
        {"*", I(-3037000499), I(3037000499), ValueKind::Int, "-9223372030926249001"},
        {"*", BigPow(10, 20, 0), BigPow(10, 20, 0), ValueKind::BigInt, "10000000000000000000000000000000000000000"},
        {"+", BigPow(2, 64, 0), big("-18446744073709551611"), ValueKind::Int, "5"},
        {"-", BigPow(2, 100, 0), BigPow(2, 100, 0), ValueKind::Int, "0"},
        {"*", BigPow(2, 64, 0), B(false), ValueKind::Int, "0"},
        {"*", BigPow(10, 30, 7), I(-3), ValueKind::BigInt, "-3000000000000000000000000000021"},
        // True division of integers always gives a Float.
        {"/", I(1), I(2), ValueKind::Float, "0.5"},
        {"/", I(6), I(3), ValueKind::Float, "2.0"},
        {"/", B(true), I(4), ValueKind::Float, "0.25"},
        {"/", I(-7), I(2), ValueKind::Float, "-3.5"},
        // Two Ints divide as doubles (CPython rounds the exact quotient: ...331.0).
        {"/", I(9007199254740993), I(3), ValueKind::Float, "3002399751580330.5"},
        // With a BigInt the exact quotient is rounded once.
        {"/", BigPow(10, 400, 0), BigPow(10, 399, 0), ValueKind::Float, "10.0"},
        {"/", I(1), BigPow(10, 400, 0), ValueKind::Float, "0.0"},
        {"/", BigPow(2, 64, 1), I(1), ValueKind::Float, "1.8446744073709552e+19"},
        {"/", BigPow(10, 30, 0), I(-7), ValueKind::Float, "-1.4285714285714285e+29"},
        {"/", I(kMinInt), BigPow(2, 64, 0), ValueKind::Float, "-0.5"},
        // Fractions stay exact and stay Fractions, also when whole.
        {"+", frac(1, 3), I(1), ValueKind::Fraction, "Fraction(4, 3)"},
        {"*", frac(1, 2), I(2), ValueKind::Fraction, "Fraction(1, 1)"},
        {"-", frac(1, 2), frac(1, 2), ValueKind::Fraction, "Fraction(0, 1)"},
        {"/", frac(1, 2), frac(-3, 4), ValueKind::Fraction, "Fraction(-2, 3)"},
        {"/", I(3), frac(3, 4), ValueKind::Fraction, "Fraction(4, 1)"},
        {"+", frac(1, 3), BigPow(10, 25, 0), ValueKind::Fraction, "Fraction(30000000000000000000000001, 3)"},
        {"*", B(true), frac(5, 7), ValueKind::Fraction, "Fraction(5, 7)"},
        // A Fraction meeting a Float becomes its nearest double.
        {"+", frac(1, 2), F(0.5), ValueKind::Float, "1.0"},
        {"/", F(1.0), frac(1, 3), ValueKind::Float, "3.0"},
        {"-", frac(1, 10), F(0.1), ValueKind::Float, "0.0"},
        // Floats, with ints rounded to a double first; IEEE results, no errors.
        {"+", I(1), F(0.5), ValueKind::Float, "1.5"},
        {"+", I(9007199254740993), F(0.0), ValueKind::Float, "9007199254740992.0"},
        {"*", B(true), F(2.5), ValueKind::Float, "2.5"},
        {"-", F(0.0), F(0.0), ValueKind::Float, "0.0"},
        {"-", F(-0.0), F(0.0), ValueKind::Float, "-0.0"},
        {"+", F(kInf), F(-kInf), ValueKind::Float, "nan"},
        {"*", F(1e+308), F(10.0), ValueKind::Float, "inf"},
        {"/", F(1e+308), F(1e-308), ValueKind::Float, "inf"},
        {"/", F(5e-324), F(2.0), ValueKind::Float, "0.0"},
        {"/", F(-1.0), F(kInf), ValueKind::Float, "-0.0"},
        {"+", BigPow(10, 300, 0), F(1.5), ValueKind::Float, "1e+300"},
        {"*", F(0.1), I(3), ValueKind::Float, "0.30000000000000004"},
        {"/", I(7), F(2.0), ValueKind::Float, "3.5"},
        // Complex numbers, by components; the quotient by the scaled method.
        {"+", C(1, 2), C(3, -4), ValueKind::Complex, "(4-2j)"},
        {"-", C(1, 2), I(1), ValueKind::Complex, "2j"},
        {"*", C(1, 2), I(2), ValueKind::Complex, "(2+4j)"},
        {"*", C(1, 2), C(3, 4), ValueKind::Complex, "(-5+10j)"},
        {"*", F(0.5), C(1, -1), ValueKind::Complex, "(0.5-0.5j)"},
        {"+", C(1, 2), frac(1, 2), ValueKind::Complex, "(1.5+2j)"},
        {"+", B(true), C(0, 1), ValueKind::Complex, "(1+1j)"},
        {"+", BigPow(2, 64, 0), C(0, 1), ValueKind::Complex, "(1.8446744073709552e+19+1j)"},
        {"/", C(1, 2), C(3, 4), ValueKind::Complex, "(0.44+0.08j)"},
        {"/", C(1, 2), C(4, 3), ValueKind::Complex, "(0.4+0.2j)"},
        {"/", C(1e+300, 1e+300), C(1e-300, 1e+300), ValueKind::Complex, "(1-1j)"},
        {"/", I(1), C(0, 2), ValueKind::Complex, "-0.5j"},
        {"/", C(3, 4), F(2.0), ValueKind::Complex, "(1.5+2j)"},
        {"/", C(1, 1), C(kInf, 1), ValueKind::Complex, "0j"},
        {"/", C(1, 1), C(kNaN, 0), ValueKind::Complex, "(nan+nanj)"},
        // Sequences: joining and repetition.
        {"+", S("ab"), S("cd"), ValueKind::Str, "'abcd'"},
        {"+", S(""), S("é"), ValueKind::Str, "'é'"},
        {"*", S("ab"), I(3), ValueKind::Str, "'ababab'"},
        {"*", I(3), S("ab"), ValueKind::Str, "'ababab'"},
        {"*", S("ab"), I(0), ValueKind::Str, "''"},
        {"*", S("ab"), I(-2), ValueKind::Str, "''"},
        {"*", S(""), I(5), ValueKind::Str, "''"},
        {"+", list({I(1), S("x")}), list({F(2.5)}), ValueKind::List, "[1, 'x', 2.5]"},
        {"+", list({}), list({}), ValueKind::List, "[]"},
        {"+", tuple({I(1)}), tuple({I(2)}), ValueKind::Tuple, "(1, 2)"},
        {"+", tuple({}), tuple({I(2), tuple({})}), ValueKind::Tuple, "(2, ())"},
        {"*", list({I(1), I(2)}), I(2), ValueKind::List, "[1, 2, 1, 2]"},
        {"*", I(2), list({I(1), I(2)}), ValueKind::List, "[1, 2, 1, 2]"},
        {"*", list({I(1)}), I(-1), ValueKind::List, "[]"},
        {"*", list({}), I(7), ValueKind::List, "[]"},
        // Empty sequences repeat to empty whatever the count.
        {"*", S(""), I(1000000000000), ValueKind::Str, "''"},
        {"*", list({}), I(1000000000000), ValueKind::List, "[]"},
    };
    // More rows worth tracing: 10^400 / 10^399 gives 10.0 though neither operand fits a double.
    // (1+2j)/(3+4j) = (11+2j)/25 = 0.44+0.08j. For (1e300+1e300j)/(1e-300+1e300j), c² + d² would
    // be 1e600, beyond double range, yet 1-1j is expected. An empty text or list times 10^12 stays
    // empty, while "ab" times the same count fails in the oversized test.
    check_results(cases);
}

// Each row gives operator, operands, the expected error kind and a message. A zero divisor of any
// kind fails the same way, including -0.0, False, Fraction(0, 1) and complex zero.
TEST(Arithmetic, FailuresNameTheOperator) {
    // The overflow rows trace as follows. 10^400 / 3 has an exact quotient near 3.3·10^399, past
    // the largest double. With a Float on either side, 10^400 must become a double itself, which
    // it cannot. For repetition only an Int count is taken: Bool, 2^70 and Float counts are Type
    // errors, and a tuple joins but does not repeat.
    const std::vector<ErrorCase> cases = {
        {"/", I(1), I(0), ErrorKind::ZeroDivision, ""},
        {"/", F(1.0), F(0.0), ErrorKind::ZeroDivision, ""},
        {"/", F(1.0), F(-0.0), ErrorKind::ZeroDivision, ""},
        {"/", B(true), B(false), ErrorKind::ZeroDivision, ""},
        {"/", frac(1, 2), I(0), ErrorKind::ZeroDivision, ""},
        {"/", I(1), frac(0, 1), ErrorKind::ZeroDivision, ""},
        {"/", frac(1, 2), F(0.0), ErrorKind::ZeroDivision, ""},
        {"/", BigPow(10, 30, 0), I(0), ErrorKind::ZeroDivision, ""},
        {"/", C(1, 2), C(0, 0), ErrorKind::ZeroDivision, ""},
        {"/", C(1, 2), I(0), ErrorKind::ZeroDivision, ""},
        // The divisor is read first: a zero wins over a dividend beyond doubles.
        {"/", BigPow(10, 400, 0), F(0.0), ErrorKind::ZeroDivision, ""},
        {"/", BigPow(10, 400, 0), I(3), ErrorKind::Overflow, ""},
        {"/", BigPow(10, 400, 0), F(2.0), ErrorKind::Overflow, ""},
        {"+", BigPow(10, 400, 0), F(1.0), ErrorKind::Overflow, ""},
        {"*", F(1.0), BigPow(10, 400, 0), ErrorKind::Overflow, ""},
        // A big int beyond the double range has no complex value.
        {"+", C(1, 2), BigPow(10, 400, 0), ErrorKind::Type, "unsupported operand for +"},
        {"+", list({I(1)}), tuple({I(2)}), ErrorKind::Type, "unsupported operand for +"},
        {"+", S("a"), list({}), ErrorKind::Type, "unsupported operand for +"},
        {"+", S("a"), I(1), ErrorKind::Type, "unsupported operand for +"},
        {"+", none_value(), I(1), ErrorKind::Type, "unsupported operand for +"},
        {"+", set_value({I(1)}), set_value({I(2)}), ErrorKind::Type, "unsupported operand for +"},
        {"+", dict_value({}), dict_value({}), ErrorKind::Type, "unsupported operand for +"},
        {"-", dict_value({}), dict_value({}), ErrorKind::Type, "unsupported operand for -"},
        {"-", list({I(1)}), tuple({I(1)}), ErrorKind::Type, "unsupported operand for -"},
        {"-", S("ab"), S("b"), ErrorKind::Type, "unsupported operand for -"},
        {"-", frac(1, 2), S("b"), ErrorKind::Type, "unsupported operand for -"},
        // The repetition count must be an Int.
        {"*", S("ab"), B(true), ErrorKind::Type, "unsupported operand for *"},
        {"*", B(true), S("ab"), ErrorKind::Type, "unsupported operand for *"},
        {"*", list({I(1)}), BigPow(2, 70, 0), ErrorKind::Type, "unsupported operand for *"},
        {"*", S("ab"), F(2.0), ErrorKind::Type, "unsupported operand for *"},
        {"*", tuple({I(1)}), I(2), ErrorKind::Type, "unsupported operand for *"},
        {"*", S("a"), S("b"), ErrorKind::Type, "unsupported operand for *"},
        {"*", C(1, 0), S("b"), ErrorKind::Type, "unsupported operand for *"},
        {"/", S("a"), I(2), ErrorKind::Type, "unsupported operand for /"},
        {"/", list({}), list({}), ErrorKind::Type, "unsupported operand for /"},
    };
    check_errors(cases);
}

// The text limit counts UTF-8 bytes, so "é", two bytes, times the largest int64 is refused like
// "ab" times 10^12. "x" times the limit plus 1 is one byte past it. The list limit counts
// elements.
TEST(Arithmetic, OversizedResultsFailInsteadOfExhaustingMemory) {
    const std::string text_limit = "a text beyond " + std::to_string(kTextByteLimit) + " bytes";
    const std::string list_limit = "a list beyond " + std::to_string(kListElementLimit) + " elements";
    EXPECT_TRUE(fails_with(value_mul(S("ab"), I(1000000000000)), ErrorKind::Unsupported, text_limit));
    EXPECT_TRUE(fails_with(value_mul(I(std::numeric_limits<std::int64_t>::max()), S("é")), ErrorKind::Unsupported,
                           text_limit));
    EXPECT_TRUE(fails_with(value_mul(S("x"), I(static_cast<std::int64_t>(kTextByteLimit) + 1)),
                           ErrorKind::Unsupported, text_limit));
    EXPECT_TRUE(fails_with(value_mul(list({I(1), I(2)}), I(1000000000000)), ErrorKind::Unsupported, list_limit));
    EXPECT_TRUE(fails_with(value_mul(I(static_cast<std::int64_t>(kListElementLimit) + 1), list({none_value()})),
                           ErrorKind::Unsupported, list_limit));
    // Large but within the limits.
    const auto text = value_mul(S("ab"), I(100000));
    // Results well under the limits are built in full: 200,000 bytes and 300,000 elements.
    ASSERT_TRUE(text);
    EXPECT_EQ(text->as_str().size(), 200000u);
    const auto long_list = value_mul(list({I(1), I(2), I(3)}), I(100000));
    ASSERT_TRUE(long_list);
    EXPECT_EQ(long_list->list_cell().items.size(), 300000u);
}

// x = 2^2999999 + 1 has 3,000,000 bits. x + x = 2^3000000 + 2 has 3,000,001 bits, while x·x would
// need about 6,000,000 bits.
TEST(Arithmetic, BigIntegerProductIsBounded) {
    // Two numbers of 3,000,000 bits: the sum is fine, the product too large.
    const RuntimeValue x = BigPow(2, 2999999, 1);
    EXPECT_TRUE(fails_with(value_mul(x, x), ErrorKind::Unsupported, "an integer beyond 64 bits"));
    const auto sum = value_add(x, x);
    ASSERT_TRUE(sum);
    EXPECT_EQ(bigint_bit_length(sum->as_bigint()), 3000001u);
    // At the edge the exact size decides: 2^4194303 has 4,194,304 bits and is
    // allowed; (2^2097152 - 1)(2^2097153 - 1) has one bit more.
    const auto edge = value_mul(BigPow(2, 2097151, 0), BigPow(2, 2097152, 0));
    ASSERT_TRUE(edge);
    // The edge product 2^4194303 has exactly kExactIntegerBitLimit bits, 4,194,304 = 2^22.
    EXPECT_EQ(bigint_bit_length(edge->as_bigint()), kExactIntegerBitLimit);
    EXPECT_TRUE(fails_with(value_mul(BigPow(2, 2097152, -1), BigPow(2, 2097153, -1)), ErrorKind::Unsupported,
                           "an integer beyond 64 bits"));
    // A zero factor still gives Int 0 with x far past the bound, so the bound applies to the
    // result, not to the operands.
    EXPECT_TRUE(gives(value_mul(x, I(0)), ValueKind::Int, "0"));
}

// List minus list, set minus list and list minus set all give a Set. Left-side duplicates
// collapse, and the repr keeps first-appearance order, as {3, 1} shows. Among equal values the
// first one seen stays, so 1 beats True and 2.0 beats 2. Removing True also removes 1.
TEST(Arithmetic, SetDifferenceOfListsAndSets) {
    const std::vector<ResultCase> cases = {
        {"-", list({I(1), I(2), I(2), I(3)}), list({I(2)}), ValueKind::Set, "{1, 3}"},
        {"-", set_value({I(1), I(2), I(3)}), list({I(2)}), ValueKind::Set, "{1, 3}"},
        {"-", list({I(3), I(1)}), set_value({I(5)}), ValueKind::Set, "{3, 1}"},
        {"-", set_value({I(1)}), set_value({I(1)}), ValueKind::Set, "set()"},
        // Equal values of different kinds count as the same element.
        {"-", list({I(1), F(2.0), B(true), I(2)}), list({}), ValueKind::Set, "{1, 2.0}"},
        {"-", list({I(1), F(2.0), S("a")}), list({B(true), S("a")}), ValueKind::Set, "{2.0}"},
    };
    check_results(cases);
}

// Joining and repeating build a new outer cell but keep references to the same elements.
TEST(Arithmetic, ResultsShareElementsButNeverCells) {
    const RuntimeValue inner = list({I(1)});
    const RuntimeValue a = list({inner});
    const RuntimeValue b = list({S("b")});
    const auto joined = value_add(a, b);
    ASSERT_TRUE(joined);
    // A result never reuses an operand's payload.
    EXPECT_NE(joined->payload(), a.payload());
    const auto doubled = value_add(a, a);  // the same cell read twice
    ASSERT_TRUE(doubled);
    const auto repeated = value_mul(a, I(2));
    ASSERT_TRUE(repeated);
    EXPECT_NE(repeated->payload(), a.payload());
    // Reading a, even twice as in a + a, leaves it at one item with its borrow state back at 0.
    EXPECT_EQ(a.list_cell().items.size(), 1u);
    EXPECT_EQ(a.list_cell().borrow.state, 0);
    // The inner list is shared: a change to it shows through every result.
    inner.list_cell().items.push_back(I(2));
    EXPECT_EQ(value_repr(*joined), "[[1, 2], 'b']");
    EXPECT_EQ(value_repr(*doubled), "[[1, 2], [1, 2]]");
    EXPECT_EQ(value_repr(*repeated), "[[1, 2], [1, 2]]");
    // A set difference builds a new set.
    const RuntimeValue s = set_value({I(1), I(2)});
    // Subtracting an empty list still builds a fresh set rather than returning s.
    const auto diff = value_sub(s, list({}));
    ASSERT_TRUE(diff);
    EXPECT_NE(diff->payload(), s.payload());
}

// Each of the four operators counts one step per call. One failing and one succeeding call move
// the counter by exactly 2.
TEST(Arithmetic, BinaryOperatorsCountOneWorkStepEach) {
    using Op = Result<RuntimeValue> (*)(const RuntimeValue&, const RuntimeValue&);
    for (Op op : {&value_add, &value_sub, &value_mul, &value_truediv}) {
        const std::uint64_t before = work_counter();
        // Counted also when the operation itself fails.
        EXPECT_FALSE(op(S("a"), none_value()));
        EXPECT_TRUE(op(I(6), I(3)));
        EXPECT_EQ(work_counter() - before, 2u);
    }
    // A Fraction with a Float starts over on two floats: a second step.
    std::uint64_t before = work_counter();
    // One call but two steps, since Fraction with Float is retried as Float with Float.
    EXPECT_TRUE(gives(value_add(frac(1, 2), F(0.5)), ValueKind::Float, "1.0"));
    EXPECT_EQ(work_counter() - before, 2u);
    // The other operators run free.
    before = work_counter();
    // Negation, abs, floor division, modulo and power leave the counter unchanged.
    EXPECT_TRUE(value_neg(I(1)));
    EXPECT_TRUE(value_abs(F(-1.0)));
    EXPECT_TRUE(value_floordiv(I(7), I(2)));
    EXPECT_TRUE(value_mod(F(7.0), I(2)));
    EXPECT_TRUE(value_pow(I(2), I(10)));
    EXPECT_EQ(work_counter(), before);
}

// With the limit at c0 + 2 the first two additions fit and the third fails. Steps keep counting
// through failures: three additions plus the fraction product's two steps make c0 + 5.
TEST(Arithmetic, WorkLimitStopsTheThirdAddition) {
    const std::uint64_t c0 = work_counter();
    set_work_limit(c0 + 2);
    const RuntimeValue x = I(1);
    EXPECT_TRUE(value_add(x, x));
    EXPECT_TRUE(value_add(F(1.0), F(2.0)));
    EXPECT_TRUE(fails_with(value_add(x, x), ErrorKind::Unsupported, "work limit"));
    // A Fraction with a Float meets the limit on its second step.
    set_work_limit(work_counter() + 1);
    // A limit one step ahead lets the Fraction × Float product take its first step and stop on the
    // retry.
    EXPECT_TRUE(fails_with(value_mul(frac(1, 2), F(2.0)), ErrorKind::Unsupported, "work limit"));
    // The maximum limit lifts the bound for the tests that follow.
    set_work_limit(std::numeric_limits<std::uint64_t>::max());
    // A hit is reported once and then cleared.
    EXPECT_TRUE(take_work_limit_hit());
    EXPECT_FALSE(take_work_limit_hit());
    EXPECT_EQ(work_counter(), c0 + 5);
    EXPECT_EQ(x.as_int(), 1);
}

// Each case applies value_neg or value_abs and checks kind and repr. Bool becomes Int. Negating or
// taking abs of -2^63 leaves the Int range, and negating BigInt 2^63 comes back to Int. abs of a
// Complex is a Float magnitude, inf whenever either part is infinite, even beside a NaN.
TEST(UnaryOperators, MinusAndAbs) {
    struct UnaryCase {
        bool negate;  // else abs
        RuntimeValue a;
        ValueKind kind;
        std::string_view repr;
    };
    const std::vector<UnaryCase> cases = {
        {true, B(true), ValueKind::Int, "-1"},
        {true, B(false), ValueKind::Int, "0"},
        {true, I(5), ValueKind::Int, "-5"},
        {true, I(kMinInt), ValueKind::BigInt, "9223372036854775808"},
        {true, big("9223372036854775808"), ValueKind::Int, "-9223372036854775808"},
        {true, BigPow(10, 20, 0), ValueKind::BigInt, "-100000000000000000000"},
        {true, F(0.0), ValueKind::Float, "-0.0"},
        {true, F(-0.0), ValueKind::Float, "0.0"},
        {true, F(-kInf), ValueKind::Float, "inf"},
        {true, C(1, -0.0), ValueKind::Complex, "(-1+0j)"},
        {true, frac(-3, 4), ValueKind::Fraction, "Fraction(3, 4)"},
        {false, B(true), ValueKind::Int, "1"},
        {false, I(-5), ValueKind::Int, "5"},
        {false, I(kMinInt), ValueKind::BigInt, "9223372036854775808"},
        {false, big("-9223372036854775809"), ValueKind::BigInt, "9223372036854775809"},
        {false, F(-0.0), ValueKind::Float, "0.0"},
        {false, F(-kInf), ValueKind::Float, "inf"},
        {false, C(3, 4), ValueKind::Float, "5.0"},
        {false, C(kInf, kNaN), ValueKind::Float, "inf"},
        {false, C(kNaN, -kInf), ValueKind::Float, "inf"},
        {false, C(kNaN, 1), ValueKind::Float, "nan"},
        {false, frac(-3, 4), ValueKind::Fraction, "Fraction(3, 4)"},
        {false, frac(3, 4), ValueKind::Fraction, "Fraction(3, 4)"},
    };
    for (const UnaryCase& c : cases) {
        const auto r = c.negate ? value_neg(c.a) : value_abs(c.a);
        EXPECT_TRUE(gives(r, c.kind, c.repr)) << (c.negate ? "-" : "abs ") << value_repr(c.a);
    }
    EXPECT_TRUE(fails_with(value_neg(S("a")), ErrorKind::Type, "unsupported operand for unary -"));
    EXPECT_TRUE(fails_with(value_abs(S("a")), ErrorKind::Type, "unsupported operand for abs"));
    EXPECT_TRUE(fails_with(value_neg(list({})), ErrorKind::Type, "unsupported operand for unary -"));
    EXPECT_TRUE(fails_with(value_abs(none_value()), ErrorKind::Type, "unsupported operand for abs"));
    // The magnitude of 1.5e308 - 1.5e308j is about 2.12e308, above the largest double (about
    // 1.80e308), so abs fails with Overflow instead of giving inf.
    EXPECT_TRUE(fails_with(value_abs(C(1.5e308, -1.5e308)), ErrorKind::Overflow));
}

TEST(UnaryOperators, MinusFlipsOnlyTheSignBit) {
    const double payload_nan = std::bit_cast<double>(std::uint64_t{0x7ff8000000001234});
    const auto r = value_neg(F(payload_nan));
    ASSERT_TRUE(r);
    // The expected bits differ from the input only in the top, sign bit, so the NaN payload must
    // survive negation.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(r->as_float()), std::uint64_t{0xfff8000000001234});
    const auto c = value_neg(C(payload_nan, 0.0));
    ASSERT_TRUE(c);
    // The real part keeps the same NaN bits, and the imaginary 0.0 becomes -0.0.
    EXPECT_EQ(std::bit_cast<std::uint64_t>(c->real()), std::uint64_t{0xfff8000000001234});
    EXPECT_TRUE(std::signbit(c->imag()));
}

TEST(ComplexMagnitude, MatchesCorrectlyRoundedHypot) {
    // Expected values from CPython's math.hypot, which computes the same way.
    struct MagnitudeCase {
        double re, im, expected;
    };
    const MagnitudeCase cases[] = {
        {3, 4, 5.0},
        {-3, -4, 5.0},
        {0, -0.0, 0.0},
        {7, 24, 25.0},
        {1e+308, 1e+308, 1.4142135623730951e+308},
        {1.5e+308, 1e+307, 1.5033296378372908e+308},
        {1e-320, 1e-321, 1.005e-320},
        {5e-324, 5e-324, 5e-324},
        {2.2250738585072014e-308, 1e-310, 2.2250963295579194e-308},
        {3e-308, 4e-308, 5.000000000000001e-308},
        {1, 1e-20, 1.0},
        {0.1, 0.2, 0.223606797749979},
        {1e+300, 1e-300, 1e+300},
        {123456789.0, 987654321.0, 995340462.62581},
        {0.3333333333333333, 0.6666666666666666, 0.7453559924999299},
        {1e-200, 1e-200, 1.414213562373095e-200},
    };
    for (const MagnitudeCase& c : cases) {
        // Returns an optional double, and rows compare with ==, so every last bit must match.
        // 1e308 and 1e308 give a finite 1.4142135623730951e308 even though their squares exceed
        // the double range.
        const auto m = complex_magnitude(c.re, c.im);
        ASSERT_TRUE(m) << c.re << " " << c.im;
        EXPECT_EQ(*m, c.expected) << c.re << " " << c.im;
    }
    // A NaN part gives NaN unless the other part is infinite, which gives inf.
    EXPECT_TRUE(std::isnan(*complex_magnitude(kNaN, 0.0)));
    EXPECT_EQ(*complex_magnitude(-kInf, kNaN), kInf);
    // The exact magnitude of 1.7e308 and 1e308 is about 1.97e308, past the largest double, so the
    // optional is empty.
    EXPECT_FALSE(complex_magnitude(1.7e308, 1e308));
}

TEST(Arithmetic, MpfOperandsGoToTheMpfModule) {
    // At the default precision mpf results come back as Floats.
    EXPECT_TRUE(gives(value_add(Mpf(0.5), I(1)), ValueKind::Float, "1.5"));
    EXPECT_TRUE(gives(value_mul(I(3), Mpf(0.25)), ValueKind::Float, "0.75"));
    EXPECT_TRUE(fails_with(value_truediv(Mpf(1.0), I(0)), ErrorKind::ZeroDivision));
    EXPECT_TRUE(fails_with(value_add(Mpf(1.0), S("a")), ErrorKind::Type, "unsupported operand type(s) for +"));
    EXPECT_TRUE(gives(value_pow(Mpf(2.0), I(3)), ValueKind::Float, "8.0"));
    // With a Complex the complex rule applies instead.
    EXPECT_TRUE(gives(value_add(Mpf(0.5), C(1, 1)), ValueKind::Complex, "(1.5+1j)"));
    // Negation and abs of an mpf give Floats as well.
    EXPECT_TRUE(gives(value_neg(Mpf(0.5)), ValueKind::Float, "-0.5"));
    EXPECT_TRUE(gives(value_abs(Mpf(-2.5)), ValueKind::Float, "2.5"));
    // Floor division and modulo take an mpf as its nearest double.
    EXPECT_TRUE(gives(value_floordiv(Mpf(7.5), I(2)), ValueKind::Float, "3.0"));
    EXPECT_TRUE(gives(value_mod(I(-7), Mpf(2.0)), ValueKind::Float, "1.0"));
}

}  // namespace arith_test
