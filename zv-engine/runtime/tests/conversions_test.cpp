// Numeric conversions, int(), float() and copysign. Expected values come from
// CPython 3.11 (int(), float(), math.copysign, fractions.Fraction) and the
// worked examples of the runtime's documentation.
#include "support/error_checks.hpp"
#include "support/exact_numbers.hpp"
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pympf/mpfloat.hpp>
#include <zv/sym/operators.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

namespace zv::conversions_test {
namespace {

using zv_test::expect_error;
using zv_test::frac;
using zv_test::kInf;
using zv_test::kMinInt;
using zv_test::kNaN;
using zv_test::power;
using zv_test::q;

// Parses a decimal digit string as a BigInteger, for values too large for a 64-bit literal, such
// as 2^63 and the exact value of 1e308 below.
BigInteger big(const char* digits) { return BigInteger(digits, 10); }

// Wraps a BigInteger as a runtime integer; the tests pass it magnitudes around or beyond 2^64 so
// that the big-integer conversion paths are reached.
RuntimeValue big_value(const BigInteger& n) { return int_value_from_bigint(n); }

// An Mpf well above double precision.
RuntimeValue mpf_of(double x) { return zv_test::mpf(x, 200); }

// Expression trees built by hand: the algebra that normally makes them is a
// separate module.
Ref<Expr> number_node(ExactRational q) {
    // Each builder makes its own node and sets only the fields its tag needs, so one table row
    // cannot change another row's tree.
    auto e = Ref<Expr>::make();
    e->tag = ExprTag::Number;
    e->number = std::move(q);
    return e;
}
// A node with only a tag and no args, used for the constants Pi, EulerE, NaN and ComplexInfinity.
Ref<Expr> leaf(ExprTag tag) {
    auto e = Ref<Expr>::make();
    e->tag = tag;
    return e;
}
// A named Symbol leaf. expr_to_float fails on it unless a SymbolLookup gives that name a value, as
// UsesTheSymbolLookup checks.
Ref<Expr> symbol(const char* name) {
    auto e = leaf(ExprTag::Symbol);
    e->name = name;
    return e;
}
// An interior node over args in order; for Power the base is args[0] and the exponent args[1].
Ref<Expr> node(ExprTag tag, std::vector<Ref<Expr>> args) {
    auto e = leaf(tag);
    e->args = std::move(args);
    return e;
}
// A one-argument call: the tag is always Apply, and the function it names is kept in the separate
// function field.
Ref<Expr> apply(FunctionId f, Ref<Expr> arg) {
    auto e = node(ExprTag::Apply, {std::move(arg)});
    e->function = f;
    return e;
}
// num(n, d) is the exact number n/d, e.g. num(-7, 2) is minus three and a half; d defaults to 1
// for whole numbers.
Ref<Expr> num(long n, long d = 1) { return number_node(q(n, d)); }

// Templated on the payload type so one check serves Result<double>, Result<RuntimeValue> and the
// rational results; a failing ASSERT_FALSE returns from this helper only, and the calling test
// goes on.
template <class T>
void expect_failure(const Result<T>& result, ErrorKind kind, const std::string& message = {}) {
    ASSERT_FALSE(result.has_value());
    expect_error(result.error(), kind, message);
}

// Compares bit patterns rather than values, so a result of 0.0 where -0.0 is expected fails; plain
// EXPECT_EQ on doubles would accept it.
void expect_same_double(double got, double expected) {
    EXPECT_EQ(std::bit_cast<std::uint64_t>(got), std::bit_cast<std::uint64_t>(expected))
        << "got " << got << " expected " << expected;
}

// ---------------------------------------------------------------------------

TEST(ValueToFloat, ConvertsEveryNumberKind) {
    struct Case {
        const char* label;
        RuntimeValue value;
        double expected;
    };
    // At 2^53 doubles step by 2, so 2^53+1 lies halfway and rounds to the even 2^53. At 2^64 the
    // step is 4096: 2^64+2048 is exactly halfway and goes down to 2^64, while 2^64+2049 goes up to
    // 2^64+4096, printed as 1.8446744073709556e+19. A fraction too large for a double gives inf
    // rather than an error.
    const std::vector<Case> cases = {
        {"true", bool_value(true), 1.0},
        {"false", bool_value(false), 0.0},
        {"2^53+1 rounds to even", int_value(9007199254740993), 9007199254740992.0},
        {"int min", int_value(kMinInt), -9223372036854775808.0},
        {"2^1023", big_value(power(2, 1023)), 8.98846567431158e+307},
        {"2^64+1", big_value(power(2, 64) + 1), 1.8446744073709552e+19},
        {"2^64+2^11 halfway to even", big_value(power(2, 64) + 2048), 1.8446744073709552e+19},
        {"2^64+2^11+1 above halfway", big_value(power(2, 64) + 2049), 1.8446744073709556e+19},
        {"negative big", big_value(-power(2, 64) - 1), -1.8446744073709552e+19},
        {"float", float_value(-0.0), -0.0},
        {"fraction 1/3", frac(1, 3), 0.3333333333333333},
        {"huge fraction gives inf", fraction_value(q(power(2, 1100), 3)), kInf},
        {"tiny fraction gives zero", fraction_value(q(1, power(2, 1100))), 0.0},
        {"mpf", mpf_of(2.5), 2.5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Result<double> got = value_to_float(c.value);
        // ASSERT inside the loop ends the whole test at the first case that returns an error,
        // printing that error's text.
        ASSERT_TRUE(got.has_value()) << format_runtime_error(got.error());
        expect_same_double(*got, c.expected);
    }
}

TEST(ValueToFloat, FailsForNonNumbersAndOverflowingBigInts) {
    // 2^1024 is just past the largest finite double, so an integer of that size is refused with
    // Overflow, unlike the huge fraction above that became inf.
    expect_failure(value_to_float(big_value(power(2, 1024))), ErrorKind::Overflow);
    expect_failure(value_to_float(big_value(-power(2, 1024))), ErrorKind::Overflow);
    // None, a complex, a numeric-looking string and an empty list are all refused with Type; the
    // string is not parsed here, which value_float does.
    for (const RuntimeValue& v : {none_value(), complex_value(1, 2), str_value("1.5"), list_value({})}) {
        expect_failure(value_to_float(v), ErrorKind::Type, "a number is required");
    }
}

// An expression with no symbols is evaluated numerically: 2 times pi gives 6.283185307179586.
TEST(ValueToFloat, EvaluatesExpressionsWithoutSymbols) {
    const RuntimeValue two_pi = expr_value(node(ExprTag::Product, {num(2), leaf(ExprTag::Pi)}));
    ASSERT_TRUE(value_to_float(two_pi).has_value());
    // Called a second time; the ASSERT above ensures the dereference here has a value.
    EXPECT_EQ(*value_to_float(two_pi), 6.283185307179586);
    // A lone symbol has no numeric value, so converting it fails with Type and the message shown.
    expect_failure(value_to_float(expr_value(symbol("x"))), ErrorKind::Type, "Cannot convert expression to float");
}

TEST(ExprToFloat, EvaluatesNodeTrees) {
    struct Case {
        const char* label;
        Ref<Expr> e;
        double expected;
    };
    // The sum case expects 0.1 + 0.2 - 0.3 in double arithmetic, about 5.55e-17 and not 0, so the
    // children must be turned into doubles and added left to right. The exponent 1/2 + 3/2
    // evaluates to the whole number 2, which is why (-2)^2 = 4 is allowed while (-8)^(1/3) fails
    // below. exp(1000) is infinite, yet 1/inf = 0, inf^0 = 1, atan(inf) = pi/2 and tanh(inf) = 1
    // are finite and accepted.
    const std::vector<Case> cases = {
        {"number", num(1, 3), 0.3333333333333333},
        {"e", leaf(ExprTag::EulerE), 2.718281828459045},
        {"sum in order", node(ExprTag::Sum, {num(1, 10), num(2, 10), num(-3, 10)}), 0.1 + 0.2 - 0.3},
        {"whole power", node(ExprTag::Power, {num(-2), num(3)}), -8.0},
        {"negative whole power", node(ExprTag::Power, {num(2), num(-2)}), 0.25},
        {"square root", node(ExprTag::Power, {num(2), num(1, 2)}), 1.4142135623730951},
        {"general power", node(ExprTag::Power, {leaf(ExprTag::EulerE), node(ExprTag::Sum, {num(-4), num(1)})}),
         0.04978706836786395},
        {"negative base, whole evaluated exponent",
         node(ExprTag::Power, {num(-2), node(ExprTag::Sum, {num(1, 2), num(3, 2)})}), 4.0},
        {"tan via sin/cos", apply(FunctionId::Cot, num(1)), std::cos(1.0) / std::sin(1.0)},
        {"sec", apply(FunctionId::Sec, num(2)), -2.402997961722381},
        {"asin at the edge", apply(FunctionId::Asin, num(1)), std::asin(1.0)},
        {"abs", apply(FunctionId::Abs, num(-5, 2)), 2.5},
        {"log", apply(FunctionId::Log, leaf(ExprTag::EulerE)), std::log(2.718281828459045)},
        // Only the final result must be finite: an infinite intermediate
        // passes through pow and the functions as IEEE arithmetic gives it.
        {"reciprocal of an infinite intermediate", node(ExprTag::Power, {apply(FunctionId::Exp, num(1000)), num(-1)}),
         0.0},
        {"infinite base to the power 0", node(ExprTag::Power, {apply(FunctionId::Exp, num(1000)), num(0)}), 1.0},
        {"infinite base, evaluated negative exponent",
         node(ExprTag::Power, {apply(FunctionId::Exp, num(1000)), node(ExprTag::Sum, {num(-1, 2), num(0)})}), 0.0},
        {"atan of an infinite intermediate", apply(FunctionId::Atan, apply(FunctionId::Exp, num(1000))),
         1.5707963267948966},
        {"tanh of an infinite intermediate", apply(FunctionId::Tanh, apply(FunctionId::Exp, num(1000))), 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // expr_to_float returns an optional, so a failure carries no error kind or message.
        const std::optional<double> got = expr_to_float(*c.e);
        ASSERT_TRUE(got.has_value());
        // Exact equality: each expected value must match the double the evaluation produces, not
        // merely be close to it.
        EXPECT_EQ(*got, c.expected);
    }
}

TEST(ExprToFloat, FailsOutsideTheDomainAndOnNonFiniteResults) {
    // The exponent 2^31 is one past the largest 32-bit signed value, so 1 raised to it fails
    // although the answer would be 1. exp(1000) alone fails because the final result is infinite,
    // while above it was allowed as an intermediate. inf - inf and 0 * inf give NaN, and the
    // square root of inf is inf, so those fail too. One failing child fails the whole sum.
    const std::vector<std::pair<const char*, Ref<Expr>>> cases = {
        {"unknown symbol", symbol("x")},
        {"complex infinity", leaf(ExprTag::ComplexInfinity)},
        {"nan", leaf(ExprTag::NaN)},
        {"zero to a negative whole power", node(ExprTag::Power, {num(0), num(-1)})},
        {"whole exponent beyond 32 bits", node(ExprTag::Power, {num(1), number_node(ExactRational(power(2, 31)))})},
        {"square root of a negative", node(ExprTag::Power, {num(-4), num(1, 2)})},
        {"negative base, fractional exponent", node(ExprTag::Power, {num(-8), num(1, 3)})},
        {"zero to a negative evaluated power", node(ExprTag::Power, {num(0), node(ExprTag::Sum, {num(-1, 2), num(0)})})},
        {"asin beyond 1", apply(FunctionId::Asin, num(3, 2))},
        {"acos below -1", apply(FunctionId::Acos, num(-3, 2))},
        {"log of zero", apply(FunctionId::Log, num(0))},
        {"log of a negative", apply(FunctionId::Log, num(-1))},
        {"overflow", apply(FunctionId::Exp, num(1000))},
        // Infinite intermediates that end in a non-finite result.
        {"infinity minus infinity",
         node(ExprTag::Sum, {apply(FunctionId::Exp, num(1000)), node(ExprTag::Product, {num(-1), apply(FunctionId::Exp, num(1000))})})},
        {"infinity times zero", node(ExprTag::Product, {num(0), apply(FunctionId::Exp, num(1000))})},
        {"square root of an infinite intermediate", node(ExprTag::Power, {apply(FunctionId::Exp, num(1000)), num(1, 2)})},
        {"number beyond the double range", number_node(ExactRational(power(2, 1024)))},
        {"failing child of a sum", node(ExprTag::Sum, {num(1), symbol("y")})},
    };
    // Each label is printed next to its failure, since the table has no SCOPED_TRACE.
    for (const auto& [label, e] : cases) EXPECT_FALSE(expr_to_float(*e).has_value()) << label;
}

TEST(ExprToFloat, UsesTheSymbolLookup) {
    // 3 * x^2 with x = 1.5 gives 3 * 2.25 = 6.75.
    const Ref<Expr> e = node(ExprTag::Product, {num(3), node(ExprTag::Power, {symbol("x"), num(2)})});
    const SymbolLookup lookup = [](const std::string& name) -> std::optional<double> {
        if (name == "x") return 1.5;
        return std::nullopt;
    };
    ASSERT_TRUE(expr_to_float(*e, lookup).has_value());
    EXPECT_EQ(*expr_to_float(*e, lookup), 6.75);
    // The lookup gives nothing for y, so that symbol still fails; without a lookup even x is
    // unknown.
    EXPECT_FALSE(expr_to_float(*symbol("y"), lookup).has_value());
    EXPECT_FALSE(expr_to_float(*e).has_value());
}

TEST(ValueToComplex, GivesPairsForNumbersAndNothingOtherwise) {
    // A complex gives its two parts unchanged; a real number gives imaginary part 0, e.g. 1/4
    // gives 0.25 + 0j.
    const auto c = value_to_complex(complex_value(1.5, -2.0));
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->re, 1.5);
    EXPECT_EQ(c->im, -2.0);
    const auto f = value_to_complex(frac(1, 4));
    ASSERT_TRUE(f.has_value());
    EXPECT_EQ(f->re, 0.25);
    EXPECT_EQ(f->im, 0.0);
    EXPECT_TRUE(value_to_complex(int_value(3)).has_value());
    EXPECT_TRUE(value_to_complex(mpf_of(1.0)).has_value());
    // 2^1024 has no finite double, so it gives no pair, the same as None, a string or an
    // expression holding a symbol.
    for (const RuntimeValue& v : {none_value(), str_value("1"), big_value(power(2, 1024)), expr_value(symbol("x"))}) {
        EXPECT_FALSE(value_to_complex(v).has_value()) << value_repr(v);
    }
}

TEST(ValueToI64, TakesOnlyBoolsAndInts) {
    EXPECT_EQ(value_to_i64(bool_value(true)), 1);
    EXPECT_EQ(value_to_i64(int_value(kMinInt)), kMinInt);
    // An integer beyond 64 bits is Unsupported rather than a Type error; a float 2.0 or a fraction
    // 4/1 is refused even though its value is whole.
    expect_failure(value_to_i64(big_value(power(2, 70))), ErrorKind::Unsupported, "an integer beyond 64 bits");
    for (const RuntimeValue& v : {float_value(2.0), frac(4, 1), str_value("2"), none_value()}) {
        expect_failure(value_to_i64(v), ErrorKind::Type, "an integer is required");
    }
}

TEST(ExactViews, ExactRationalAndNumberNode) {
    // Exact views: -6/4 comes back reduced to -3/2, while floats give nothing, even 0.5, which has
    // an exact binary value.
    EXPECT_EQ(value_exact_rational(bool_value(true)), ExactRational(1));
    EXPECT_EQ(value_exact_rational(int_value(kMinInt)), ExactRational(big("-9223372036854775808")));
    EXPECT_EQ(value_exact_rational(big_value(power(2, 70))), ExactRational(power(2, 70)));
    EXPECT_EQ(value_exact_rational(frac(-6, 4)), q(-3, 2));
    EXPECT_FALSE(value_exact_rational(float_value(0.5)).has_value());
    EXPECT_FALSE(value_exact_rational(str_value("1")).has_value());

    // value_to_number_node does accept a finite float and gives its exact binary value: 0.1 is
    // 3602879701896397 / 2^55.
    const auto tenth = value_to_number_node(float_value(0.1));
    ASSERT_TRUE(tenth.has_value());
    EXPECT_EQ((*tenth)->tag, ExprTag::Number);
    EXPECT_EQ((*tenth)->number, q(big("3602879701896397"), big("36028797018963968")));
    const auto five = value_to_number_node(int_value(5));
    ASSERT_TRUE(five.has_value());
    EXPECT_EQ((*five)->number, ExactRational(5));
    const RuntimeValue x = expr_value(symbol("x"));
    const auto itself = value_to_number_node(x);
    ASSERT_TRUE(itself.has_value());
    // An expression value is handed back as the same node, compared here by address.
    EXPECT_EQ(itself->get(), &x.payload_as<Expr>());
    for (const RuntimeValue& v : {float_value(kNaN), float_value(-kInf), str_value("1"), complex_value(1, 0)}) {
        EXPECT_FALSE(value_to_number_node(v).has_value()) << value_repr(v);
    }
}

TEST(RationalFromFloat, ExactBinaryValue) {
    // 5e-324 is the smallest subnormal double, exactly 2^-1074; the long integer is the exact
    // value of the double nearest to 1e308. NaN is a Value error and infinity an Overflow.
    EXPECT_EQ(rational_from_float(0.1), q(big("3602879701896397"), big("36028797018963968")));
    EXPECT_EQ(rational_from_float(-0.5), q(-1, 2));
    EXPECT_EQ(rational_from_float(5e-324), q(BigInteger(1), power(2, 1074)));
    EXPECT_EQ(rational_from_float(1e308),
              ExactRational(big("100000000000000001097906362944045541740492309677311846336810682903157585404911491"
                                "537163328978494688899061249669721172515611590283743140088328307009198146046031271"
                                "664502933027185697489699588559043338384466165001178426897626212945177628091195786"
                                "707458122783970171784415105291802893207873272974885715430223118336")));
    expect_failure(rational_from_float(kNaN), ErrorKind::Value, "cannot convert NaN to integer ratio");
    expect_failure(rational_from_float(-kInf), ErrorKind::Overflow);
}

// ---------------------------------------------------------------------------

void expect_int(const Result<RuntimeValue>& got, std::int64_t expected) {
    ASSERT_TRUE(got.has_value()) << format_runtime_error(got.error());
    ASSERT_EQ(got->kind(), ValueKind::Int);
    EXPECT_EQ(got->as_int(), expected);
}

// The counterpart of expect_int: values beyond the 64-bit range must come back with the BigInt
// kind.
void expect_big(const Result<RuntimeValue>& got, const BigInteger& expected) {
    ASSERT_TRUE(got.has_value()) << format_runtime_error(got.error());
    ASSERT_EQ(got->kind(), ValueKind::BigInt);
    EXPECT_EQ(got->as_bigint(), expected);
}

TEST(ValueInt, TruncatesNumbersTowardZero) {
    struct Case {
        const char* label;
        RuntimeValue value;
        std::int64_t expected;
    };
    // Truncation, not floor: -7/2 gives -3, not -4. (2^70 + 1) / 2^68 is 4 plus 2^-68, giving 4; 2
    // times pi is about 6.28, giving 6.
    const std::vector<Case> cases = {
        {"true", bool_value(true), 1},
        {"int", int_value(-5), -5},
        {"-2.7", float_value(-2.7), -2},
        {"-0.0", float_value(-0.0), 0},
        {"2.9e18", float_value(2.9e18), 2900000000000000000},
        {"-2^63 fits", float_value(-9223372036854775808.0), kMinInt},
        {"fraction -7/2", frac(-7, 2), -3},
        {"fraction 7/2", frac(7, 2), 3},
        {"fraction big over big", fraction_value(q(power(2, 70) + 1, power(2, 68))), 4},
        {"expr number", expr_value(num(-7, 2)), -3},
        {"expr 2*pi", expr_value(node(ExprTag::Product, {num(2), leaf(ExprTag::Pi)})), 6},
        {"mpf", mpf_of(-2.5), -2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        expect_int(value_int(c.value), c.expected);
    }
    // The float 2^63 is one past the int64 maximum, so it becomes BigInt, while -2^63 above still
    // fits Int. -1.8446744073709552e19 is exactly -2^64.
    expect_big(value_int(float_value(1e20)), big("100000000000000000000"));
    expect_big(value_int(float_value(9223372036854775808.0)), big("9223372036854775808"));
    expect_big(value_int(float_value(-1.8446744073709552e19)), big("-18446744073709551616"));
    expect_big(value_int(big_value(power(2, 70))), power(2, 70));
    // (10^30 + 1) / 2 is 5 * 10^29 + 1/2, truncated to 5 * 10^29.
    expect_big(value_int(fraction_value(q(big("1000000000000000000000000000001"), 2))),
               big("500000000000000000000000000000"));
}

TEST(ValueInt, RefusesWhatHasNoIntegerValue) {
    // NaN has no integer and is a Value error; infinities, whether float or mpf, are Overflow. A
    // symbolic expression fails through the float conversion and carries its message.
    expect_failure(value_int(float_value(kNaN)), ErrorKind::Value, "cannot convert float NaN to integer");
    expect_failure(value_int(float_value(kInf)), ErrorKind::Overflow);
    expect_failure(value_int(float_value(-kInf)), ErrorKind::Overflow);
    expect_failure(value_int(mpf_of(kInf)), ErrorKind::Overflow);
    expect_failure(value_int(expr_value(symbol("x"))), ErrorKind::Type, "Cannot convert expression to float");
    for (const RuntimeValue& v : {none_value(), complex_value(1, 0), list_value({int_value(1)})}) {
        expect_failure(value_int(v), ErrorKind::Type, "unsupported operand for int");
    }
}

TEST(ValueInt, ReadsBaseTenText) {
    struct Case {
        std::string text;
        std::int64_t expected;
    };
    const std::vector<Case> cases = {
        {" -1_000 ", -1000}, {"  42 ", 42}, {"+0", 0}, {"-0", 0}, {"00012", 12}, {"1_2_3", 123},
        {"\u3000 7\u2003", 7}, {"-9223372036854775808", kMinInt},
    };
    for (const auto& c : cases) expect_int(value_int(str_value(c.text)), c.expected);
    // Text one past the int64 maximum comes back as BigInt.
    expect_big(value_int(str_value("9223372036854775808")), big("9223372036854775808"));
}

TEST(ValueInt, TextFailuresQuoteTheTextAsPassed) {
    // Refused: underscores at either end or doubled, a sign alone, empty text, a base prefix, a
    // decimal point, an inner space, a space after the sign and two signs. The message quotes the
    // text as passed, spaces kept, using double quotes when it holds a single quote.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"_1", "'_1'"},
        {"1_", "'1_'"},
        {" 1_ ", "' 1_ '"},
        {"1__0", "'1__0'"},
        {"-", "'-'"},
        {"+", "'+'"},
        {"", "''"},
        {"0x10", "'0x10'"},
        {"1.0", "'1.0'"},
        {"1 2", "'1 2'"},
        {"- 1", "'- 1'"},
        {"+-1", "'+-1'"},
        {"it's", "\"it's\""},
        // Arabic-Indic digits are not ASCII digits.
        {"\u0661\u0662", "'\u0661\u0662'"},
    };
    for (const auto& [text, shown] : cases) {
        expect_failure(value_int(str_value(text)), ErrorKind::Value, "invalid literal for int() with base 10: " + shown);
    }
}

TEST(ValueInt, DigitLimitCountsDigitsOnly) {
    const std::string limit_message =
        "Exceeds the limit (4300 digits) for integer string conversion: value has 4301 digits; "
        "use sys.set_int_max_str_digits() to increase the limit";
    // 4301 ones joined by 4300 underscores: the underscores do not count, so this is over the
    // limit just as 4301 plain digits are; zeros and a sign do not escape the count either.
    std::string underscored;
    for (int i = 0; i < 4300; ++i) underscored += "1_";
    underscored += "1";
    for (const std::string& text : {std::string(4301, '1'), std::string(4301, '0'), "-" + std::string(4301, '1'), underscored}) {
        expect_failure(value_int(str_value(text)), ErrorKind::Value, limit_message);
    }
    // Exactly 4300 nines with a sign and spaces are accepted: the value is -(10^4300 - 1), i.e. 1
    // - 10^4300.
    const Result<RuntimeValue> at_limit = value_int(str_value(" -" + std::string(4300, '9') + " "));
    ASSERT_TRUE(at_limit.has_value());
    BigInteger expected;
    // GMP computes 10^4300 straight into the BigInteger's storage.
    mpz_ui_pow_ui(expected.get_mpz_t(), 10, 4300);
    expect_big(at_limit, 1 - expected);
}

TEST(ValueFloat, ReadsTextsAndConvertsNumbers) {
    // Float text allows underscores between digits and surrounding spaces, and accepts inf spelled
    // in any case with a sign.
    const Result<RuntimeValue> text = value_float(str_value(" 1_000.5 "));
    ASSERT_TRUE(text.has_value());
    EXPECT_EQ(text->kind(), ValueKind::Float);
    EXPECT_EQ(text->as_float(), 1000.5);
    const Result<RuntimeValue> infinity = value_float(str_value(" -InF "));
    ASSERT_TRUE(infinity.has_value());
    EXPECT_EQ(infinity->as_float(), -kInf);
    const Result<RuntimeValue> one = value_float(bool_value(true));
    ASSERT_TRUE(one.has_value());
    // A bool becomes a Float-kind value, not an Int.
    EXPECT_EQ(one->kind(), ValueKind::Float);
    EXPECT_EQ(one->as_float(), 1.0);
    const Result<RuntimeValue> third = value_float(frac(1, 3));
    ASSERT_TRUE(third.has_value());
    EXPECT_EQ(third->as_float(), 0.3333333333333333);

    expect_failure(value_float(str_value("abc")), ErrorKind::Value, "could not convert string to float: 'abc'");
    expect_failure(value_float(str_value(" 1_ ")), ErrorKind::Value, "could not convert string to float: ' 1_ '");
    expect_failure(value_float(str_value("it's")), ErrorKind::Value, "could not convert string to float: \"it's\"");
    expect_failure(value_float(complex_value(1, 0)), ErrorKind::Type, "a number is required");
    // A big integer beyond the double range fails with Overflow here too, not inf.
    expect_failure(value_float(big_value(power(2, 1024))), ErrorKind::Overflow);
}

TEST(ValueCopysign, MagnitudeOfFirstSignBitOfSecond) {
    struct Case {
        const char* label;
        RuntimeValue a;
        RuntimeValue b;
        double expected;
    };
    // Only the sign bit of the second argument counts, so -0.0 and a negative NaN both make the
    // result negative; a zero first argument yields -0.0, checked bitwise. The result is always
    // Float, even from ints and fractions.
    const std::vector<Case> cases = {
        {"negative zero", int_value(3), float_value(-0.0), -3.0},
        {"negative nan", int_value(3), float_value(-kNaN), -3.0},
        {"positive", float_value(-2.5), int_value(1), 2.5},
        {"fraction and bool", frac(-1, 4), bool_value(false), 0.25},
        {"zero takes the sign", float_value(0.0), float_value(-1.0), -0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const Result<RuntimeValue> got = value_copysign(c.a, c.b);
        ASSERT_TRUE(got.has_value());
        ASSERT_EQ(got->kind(), ValueKind::Float);
        expect_same_double(got->as_float(), c.expected);
    }
    // The first argument is converted first, so its error wins.
    expect_failure(value_copysign(big_value(power(2, 1024)), none_value()), ErrorKind::Overflow);
    expect_failure(value_copysign(int_value(1), str_value("x")), ErrorKind::Type, "a number is required");
}

}  // namespace
}  // namespace zv
