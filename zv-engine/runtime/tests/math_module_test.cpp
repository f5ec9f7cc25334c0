/*
 * Tests math_call, which takes a math function name and one runtime value and returns either a
 * result value or a RuntimeError. Table helpers drive most tests: expect_floats requires a Float
 * whose bits match, and expect_errors requires a failure equal to the expected error. Both label
 * every case with a trace built by describe. Cases cover elementary functions, special values,
 * predicates, gamma and lgamma, logarithms of integers beyond the double range, exact
 * ceil/floor/trunc, and whether argument conversion fails before the name is looked up. The
 * double-taking math_gamma and math_lgamma are checked last.
 */
#include "support/double_bits.hpp"
#include "support/special_numbers.hpp"
#include "support/value_builders.hpp"

#include <zv/pymath/math_module.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace math_module_test {

using namespace zv;
using zv_test::big;
using zv_test::frac;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::power;

namespace {

// Label for SCOPED_TRACE, the function name followed by the argument's repr in parentheses, so a
// failing row of a table can be told from its neighbours.
std::string describe(const char* name, const RuntimeValue& argument) {
    return std::string(name) + "(" + value_repr(argument) + ")";
}

// Same bits, so that -0.0 and 0.0 differ; any NaN matches NaN.
bool same_double(double a, double b) {
    // NaN has many bit patterns, so NaN is matched by kind alone; a NaN on only one side is a
    // mismatch.
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return zv_test::same_bits(a, b);
}

// One call of a one-argument math function and the double it must return.
struct FloatCase {
    const char* name;
    RuntimeValue argument;
    double expected;
};

// An ASSERT inside this void helper returns from the helper only, so a case that errors or returns
// a non-Float skips the rest of the same table; a wrong value only records a failure and the loop
// goes on.
void expect_floats(const std::vector<FloatCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.name, c.argument));
        const Result<RuntimeValue> r = math_call(c.name, c.argument);
        ASSERT_TRUE(r.has_value()) << format_runtime_error(r.error());
        // Int, Bool and fraction arguments must still come back as Float, e.g. log2(1024) gives
        // 10.0, not 10.
        ASSERT_EQ(r->kind(), ValueKind::Float);
        EXPECT_TRUE(same_double(r->as_float(), c.expected)) << r->as_float() << " != " << c.expected;
    }
}

// A call that must fail, with the exact error it must produce.
struct ErrorCase {
    const char* name;
    RuntimeValue argument;
    RuntimeError expected;
};

// Shared expected errors; each failing call's error is compared with == against one of these.
const RuntimeError kDomain{ErrorKind::Value, "math domain error"};
const RuntimeError kOverflow{ErrorKind::Overflow, ""};
const RuntimeError kNaNToInt{ErrorKind::Value, "cannot convert float NaN to integer"};
const RuntimeError kNotANumber{ErrorKind::Type, "a number is required"};

// Same early-exit rule as expect_floats: an unexpected success stops the rest of the table.
void expect_errors(const std::vector<ErrorCase>& cases) {
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.name, c.argument));
        const Result<RuntimeValue> r = math_call(c.name, c.argument);
        // The streamed repr is only evaluated when the assertion fails, that is when r holds a
        // value, so dereferencing r there is valid.
        ASSERT_FALSE(r.has_value()) << value_repr(*r);
        EXPECT_EQ(r.error(), c.expected) << format_runtime_error(r.error());
    }
}

}  // namespace

// Values confirmed with CPython 3.11's math module on this machine's libm.
TEST(MathModule, ElementaryFunctionsMatchPython) {
    // Arguments mix Float, Int, Bool and fraction values, each converted to a double first:
    // exp(True) is e and fabs(-5/2) is 2.5. Edge rows include exp(-745.5) underflowing to 0.0,
    // cosh and sinh of 710 landing just under the largest double, expm1(1e-10) keeping digits that
    // exp(x) - 1 would lose, and sin and cos of 1e22, which depend on accurate reduction of a
    // large argument.
    expect_floats({
        {"acos", float_value(0.5), 1.0471975511965979},
        {"acos", float_value(-1.0), 3.141592653589793},
        {"acosh", float_value(1.0), 0.0},
        {"acosh", float_value(2.5), 1.566799236972411},
        {"asin", float_value(1.0), 1.5707963267948966},
        {"asin", float_value(-0.3), -0.3046926540153975},
        {"asinh", float_value(-2.0), -1.4436354751788103},
        {"atan", float_value(1e300), 1.5707963267948966},
        {"atan", float_value(0.75), 0.6435011087932844},
        {"atanh", float_value(0.5), 0.5493061443340548},
        {"atanh", float_value(-0.999), -3.8002011672501994},
        {"cos", float_value(1.0), 0.5403023058681398},
        {"cos", float_value(1e22), 0.523214785395139},
        {"cosh", float_value(710.0), 1.1169973830808557e+308},
        {"cosh", int_value(-3), 10.067661995777765},
        {"degrees", float_value(1.0), 57.29577951308232},
        {"degrees", float_value(-3.141592653589793), -180.0},
        {"erf", float_value(0.5), 0.5204998778130465},
        {"erf", float_value(-3.0), -0.9999779095030014},
        {"erfc", float_value(0.5), 0.4795001221869535},
        {"erfc", float_value(10.0), 2.088487583762545e-45},
        {"exp", bool_value(true), 2.718281828459045},
        {"exp", float_value(-745.5), 0.0},
        {"exp", float_value(709.0), 8.218407461554972e+307},
        {"expm1", float_value(1e-10), 1.00000000005e-10},
        {"expm1", float_value(-50.0), -1.0},
        {"fabs", float_value(-2.5), 2.5},
        {"fabs", frac(-5, 2), 2.5},
        {"log", int_value(10), 2.302585092994046},
        {"log", float_value(1e-310), -713.8013788281542},
        {"log10", float_value(1000.0), 3.0},
        {"log10", float_value(2.0), 0.3010299956639812},
        {"log1p", float_value(1e-15), 9.999999999999995e-16},
        {"log1p", frac(-1, 2), -0.6931471805599453},
        {"log2", float_value(10.0), 3.321928094887362},
        {"log2", int_value(1024), 10.0},
        {"radians", int_value(180), 3.141592653589793},
        {"radians", float_value(-90.0), -1.5707963267948966},
        {"sin", float_value(0.5), 0.479425538604203},
        {"sin", float_value(1e22), -0.8522008497671888},
        {"sinh", float_value(-1.5), -2.1292794550948173},
        {"sinh", float_value(710.0), 1.1169973830808557e+308},
        {"sqrt", float_value(2.0), 1.4142135623730951},
        {"sqrt", float_value(1e-320), 9.99994433575849e-161},
        {"tan", float_value(1.0), 1.5574077246549023},
        {"tanh", float_value(0.5), 0.46211715726000974},
        {"tanh", float_value(-1e3), -1.0},
    });
}

// Rows where a sign or an infinity must survive: sqrt(-0.0) keeps the minus, fabs(-0.0) drops it,
// exp(-inf) is exactly 0.0 and atan(-inf) is -pi/2.
TEST(MathModule, SignedZerosInfinitiesAndNaNPassThrough) {
    expect_floats({
        {"sqrt", float_value(-0.0), -0.0},
        {"sqrt", float_value(kInf), kInf},
        {"exp", float_value(kInf), kInf},
        {"exp", float_value(-kInf), 0.0},
        {"expm1", float_value(-kInf), -1.0},
        {"sinh", float_value(-kInf), -kInf},
        {"cosh", float_value(-kInf), kInf},
        {"log", float_value(kInf), kInf},
        {"atan", float_value(-kInf), -1.5707963267948966},
        {"tanh", float_value(kInf), 1.0},
        {"fabs", float_value(-0.0), 0.0},
        {"degrees", float_value(-0.0), -0.0},
    });
    // Only asin and acos reject NaN; everything else returns it.
    for (const char* name : {"acosh", "asinh", "atan", "atanh", "cos", "cosh", "degrees", "erf", "erfc",
                             "exp", "expm1", "fabs", "gamma", "lgamma", "log", "log10", "log1p", "log2",
                             "radians", "sin", "sinh", "sqrt", "tan", "tanh"}) {
        // Each name gets its own expect_floats call, so one failing name does not stop the others;
        // gamma and lgamma are included, so their own code paths must also pass NaN through.
        expect_floats({{name, float_value(kNaN), kNaN}});
    }
}

// Predicates return Bool; a non-float argument is first turned into its nearest double, so an Int
// or a Bool is never infinite or NaN.
TEST(MathModule, Predicates) {
    struct Case {
        const char* name;
        RuntimeValue argument;
        bool expected;
    };
    const std::vector<Case> cases{
        {"isfinite", float_value(1e308), true},     {"isfinite", float_value(kInf), false},
        {"isfinite", float_value(kNaN), false},     {"isinf", float_value(-kInf), true},
        {"isinf", float_value(kNaN), false},        {"isinf", int_value(7), false},
        {"isnan", float_value(kNaN), true},         {"isnan", float_value(kInf), false},
        {"isnan", bool_value(false), false},
        // A huge fraction answers for its nearest double, an infinity.
        {"isfinite", fraction_value(rational_from_parts(power(10, 400), BigInteger(3))), false},
        {"isinf", fraction_value(rational_from_parts(power(10, 400), BigInteger(3))), true},
        {"isfinite", frac(1, 3), true},
        // A big int that still fits a double converts.
        {"isfinite", big(power(2, 1000)), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.name, c.argument));
        const Result<RuntimeValue> r = math_call(c.name, c.argument);
        ASSERT_TRUE(r.has_value()) << format_runtime_error(r.error());
        // A Bool is required, not an Int holding 0 or 1.
        ASSERT_EQ(r->kind(), ValueKind::Bool);
        EXPECT_EQ(r->as_bool(), c.expected);
    }
}

// Rows sit right at the domain edges: sqrt of the smallest negative subnormal -5e-324, log of
// False (0), log10 of -0.0, acos one ulp above 1.0, and atanh at 1 and -1. Infinite arguments to
// sin, cos and tan are domain errors. Finite results too big for a double are overflow whatever
// the input's sign, as sinh(-1000) shows.
TEST(MathModule, DomainAndOverflowErrors) {
    expect_errors({
        {"sqrt", int_value(-1), kDomain},
        {"sqrt", float_value(-kInf), kDomain},
        {"sqrt", float_value(-5e-324), kDomain},
        {"log", int_value(0), kDomain},
        {"log", bool_value(false), kDomain},
        {"log", float_value(-1e-300), kDomain},
        {"log", float_value(-kInf), kDomain},
        {"log10", float_value(-0.0), kDomain},
        {"log2", int_value(-2), kDomain},
        {"log1p", float_value(-1.0), kDomain},
        {"log1p", int_value(-2), kDomain},
        {"acos", float_value(1.0000000000000002), kDomain},
        {"acos", float_value(kNaN), kDomain},
        {"asin", float_value(kNaN), kDomain},
        {"asin", float_value(-1.5), kDomain},
        {"acosh", float_value(0.5), kDomain},
        {"acosh", float_value(-kInf), kDomain},
        {"atanh", float_value(1.0), kDomain},
        {"atanh", int_value(-1), kDomain},
        {"atanh", float_value(kInf), kDomain},
        {"sin", float_value(kInf), kDomain},
        {"cos", float_value(kInf), kDomain},
        {"tan", float_value(kInf), kDomain},
        {"cos", float_value(-kInf), kDomain},
        {"exp", float_value(1000.0), kOverflow},
        {"expm1", float_value(710.0), kOverflow},
        {"sinh", int_value(-1000), kOverflow},
        {"cosh", float_value(1000.0), kOverflow},
    });
}

// Positive rows cover half-integers, the region around 140 and the top end at 171.62, just below
// the largest double. For a negative non-integer in (-n-1, -n) the sign of gamma is (-1)^(n+1). So
// -199.99, in (-200, -199) with n = 199, underflows to 0.0, while -200.5 has n = 200 and gives
// -0.0, and -183.5 has n = 183 and gives 0.0.
TEST(MathModule, GammaMatchesPython) {
    expect_floats({
        {"gamma", float_value(0.5), 1.7724538509055159},
        {"gamma", float_value(1.5), 0.886226925452758},
        {"gamma", float_value(2.5), 1.3293403881791372},
        {"gamma", float_value(3.3), 2.6834373819557675},
        {"gamma", float_value(4.5), 11.631728396567446},
        {"gamma", float_value(4.9), 20.667385961857857},
        {"gamma", float_value(5.5), 52.34277778455352},
        {"gamma", float_value(5.0001), 24.003614981187308},
        {"gamma", float_value(10.1), 454760.7514415857},
        {"gamma", float_value(23.5), 5.361303587544413e+21},
        {"gamma", float_value(24.0), 2.585201673888497e+22},
        {"gamma", float_value(30.0), 8.841761993739703e+30},
        {"gamma", float_value(100.7), 2.3417900214543305e+157},
        {"gamma", float_value(139.5), 8.14861879182775e+237},
        {"gamma", float_value(139.9), 5.868674318263198e+238},
        {"gamma", float_value(140.0), 9.61572319694109e+238},
        {"gamma", float_value(140.5), 1.1367323214599712e+240},
        {"gamma", float_value(171.5), 9.483367566824801e+307},
        {"gamma", float_value(171.62), 1.7576826789978123e+308},
        {"gamma", float_value(0.9999999999999999), 1.0},
        {"gamma", float_value(1e-10), 9999999999.422785},
        {"gamma", float_value(1e-20), 1.0000000000000002e+20},
        {"gamma", float_value(1e-21), 1.0000000000000001e+21},
        {"gamma", float_value(-1e-21), -1.0000000000000001e+21},
        {"gamma", float_value(-0.5), -3.544907701811032},
        {"gamma", float_value(-1.5), 2.3632718012073544},
        {"gamma", float_value(-2.7), -0.931082784838964},
        {"gamma", float_value(-10.3), -5.262363239535608e-07},
        {"gamma", float_value(-139.5), 2.763704870778077e-240},
        {"gamma", float_value(-140.5), -1.967049730091158e-242},
        {"gamma", float_value(-150.2), -3.4314101290798554e-263},
        {"gamma", float_value(-170.5), -3.312739521538607e-308},
        {"gamma", float_value(-170.9), -1.3702607354308073e-308},
        {"gamma", float_value(-171.5), 1.9316265431712e-310},
        {"gamma", float_value(-199.99), 0.0},
        // Beyond -200 the result is a zero signed like the true value.
        {"gamma", float_value(-200.5), -0.0},
        {"gamma", float_value(-250.5), -0.0},
        {"gamma", float_value(-183.5), 0.0},
        {"gamma", float_value(kInf), kInf},
        // Whole arguments up to 23 come from the factorial table, exactly.
        {"gamma", float_value(1.0), 1.0},
        {"gamma", int_value(5), 24.0},
        {"gamma", bool_value(true), 1.0},
        {"gamma", float_value(23.0), 1124000727777607680000.0},
    });
    // Zero of either sign, negative whole numbers and -inf are rejected as domain errors; the big
    // int -10^30 converts to the whole double -1e30, so it fails too. Overflow starts between
    // 171.62 and 171.7. 1e-320 also overflows, because gamma(x) is about 1/x there, 1e320, past
    // the double range.
    expect_errors({
        {"gamma", float_value(0.0), kDomain},
        {"gamma", float_value(-0.0), kDomain},
        {"gamma", float_value(-1.0), kDomain},
        {"gamma", big(-power(10, 30)), kDomain},
        {"gamma", float_value(-kInf), kDomain},
        {"gamma", float_value(172.0), kOverflow},
        {"gamma", float_value(171.7), kOverflow},
        {"gamma", float_value(201.0), kOverflow},
        {"gamma", float_value(1e-320), kOverflow},
        {"gamma", float_value(-1e-320), kOverflow},
    });
}

// lgamma is log|gamma|, so negative non-integers give real results whatever gamma's sign:
// lgamma(-2.5) is negative because |gamma(-2.5)| is below 1. Near zero it is about -log|x|, so
// 1e-320 of either sign gives 320·ln 10 ≈ 736.83. Both infinities give +inf.
TEST(MathModule, LgammaMatchesPython) {
    expect_floats({
        {"lgamma", float_value(0.5), 0.5723649429247004},
        {"lgamma", float_value(1.5), -0.12078223763524543},
        {"lgamma", float_value(2.5), 0.2846828704729196},
        {"lgamma", float_value(3.0), 0.693147180559945},
        {"lgamma", float_value(4.99), 3.1630037279519767},
        {"lgamma", float_value(5.0), 3.178053830347945},
        {"lgamma", float_value(10.1), 13.027526738633238},
        {"lgamma", float_value(171.62), 709.7602049239978},
        {"lgamma", float_value(1e17), 3.814394658089878e+18},
        {"lgamma", float_value(2.5e305), 1.7555118602376454e+308},
        {"lgamma", float_value(1e-10), 23.025850929882736},
        {"lgamma", float_value(1e-320), 736.8272408909739},
        {"lgamma", float_value(-1e-320), 736.8272408909739},
        {"lgamma", float_value(-0.5), 1.265512123484645},
        {"lgamma", float_value(-2.5), -0.05624371649767457},
        {"lgamma", float_value(-2.7), -0.07140708531564521},
        {"lgamma", float_value(-10.3), -14.45751544002421},
        {"lgamma", float_value(-250.5), -1135.6627303669304},
        {"lgamma", float_value(1.0), 0.0},
        {"lgamma", int_value(2), 0.0},
        {"lgamma", float_value(kInf), kInf},
        {"lgamma", float_value(-kInf), kInf},
    });
    // Poles again at 0, -0 and negative whole numbers; -1e308 counts as one because every double
    // that large is a whole number. lgamma(1e308) is about 1e308·ln(1e308) and overflows, while
    // 2.5e305 still fits.
    expect_errors({
        {"lgamma", float_value(0.0), kDomain},
        {"lgamma", float_value(-0.0), kDomain},
        {"lgamma", float_value(-3.0), kDomain},
        {"lgamma", float_value(-1e308), kDomain},
        {"lgamma", float_value(1e308), kOverflow},
    });
}

// log, log2 and log10 take a separate integer path for ints too large for a double, so they never
// overflow on a positive big int.
TEST(MathModule, LogarithmsOfIntegersBeyondTheDoubleRange) {
    // Worked values: 2^2000 gives 2000·ln 2 ≈ 1386.29, and 2^1025 - 1 gives 1025·ln 2 ≈ 710.48 and
    // 1025·log10 2 ≈ 308.56, as 2^1025 would. Both 2^1024 - 2^970 and 2^1024 - 2^971 give 1024·ln
    // 2 ≈ 709.78, though only the first takes the integer path.
    expect_floats({
        {"log", big(power(2, 2000)), 1386.2943611198907},
        {"log2", big(power(2, 3000)), 3000.0},
        {"log10", big(power(10, 400)), 400.0},
        {"log10", big(power(3, 5000)), 2385.6062735983123},
        {"log2", big(power(7, 999)), 2804.5475671355466},
        // The scaled value rounds up to 1.0 and is taken as 0.5 one bit higher.
        {"log", big(power(2, 1025) - 1), 710.475860073944},
        {"log10", big(power(2, 1025) - 1), 308.55574555558076},
        {"log", big(power(2, 1100) - 1), 762.4618986159398},
        {"log2", big(power(2, 1100) - 1), 1100.0},
        {"log10", big(power(2, 1100) - 1), 331.1329952303793},
        // Rounds to 2^1024: the integer path; one step lower is the largest double.
        {"log", big(power(2, 1024) - power(2, 970)), 709.782712893384},
        {"log", big(power(2, 1024) - power(2, 971)), 709.782712893384},
        // Big ints that fit a double go through the double.
        {"log", big(power(2, 100)), 69.31471805599453},
        {"log10", big(power(10, 300)), 300.0},
    });
    // Negative big ints are domain errors in every logarithm. Any other function converts the big
    // int to a double first, so values from 2^1024 up overflow there, even in a predicate such as
    // isinf.
    expect_errors({
        {"log", big(-power(2, 2000)), kDomain},
        {"log2", big(-power(10, 400)), kDomain},
        {"log10", big(-power(2, 100)), kDomain},
        // Other functions cannot take a big int beyond the double range.
        {"isinf", big(power(10, 399)), kOverflow},
        {"sqrt", big(power(2, 1024)), kOverflow},
        {"log1p", big(power(2, 1024)), kOverflow},
    });
}

// Worked case: 10^30 + 1 leaves remainder 2 when divided by 3, so (-10^30 - 1)/3 is -333…333.67.
// Floor moves down to third_of_big - 1, while ceil and trunc move toward zero to third_of_big. For
// -7/2 = -3.5 this gives -4, -3 and -3.
TEST(MathModule, CeilFloorTruncGiveExactInts) {
    // The exact integer held by the double nearest 1e300; its digits part from 10^300 after the
    // leading ones, and floor must reproduce all of them.
    const BigInteger from_1e300(
        "1000000000000000052504760255204420248704468581108159154915854115511802457988908195786371375080447864"
        "0437044438328838781769425232353604305756447921847867069828483872009265758037378302337947880900593689"
        "53234970799945081119038967640880074652742780142494579258788820056842838115669472196386865459400540160");
    const BigInteger third_of_big("-333333333333333333333333333333");
    struct Case {
        const char* name;
        RuntimeValue argument;
        BigInteger expected;
    };
    // (3·2^63 - 1)/3 is 2^63 - 1/3, so floor is 2^63 - 1, the largest int64, and ceil is 2^63. The
    // literal 9.223372036854775807e18 rounds to the double 2^63, so its floor must come back as a
    // BigInt.
    const std::vector<Case> cases{
        {"floor", frac(-7, 2), BigInteger(-4)},
        {"ceil", frac(-7, 2), BigInteger(-3)},
        {"trunc", frac(-7, 2), BigInteger(-3)},
        {"floor", frac(7, 2), BigInteger(3)},
        {"ceil", frac(7, 2), BigInteger(4)},
        {"trunc", frac(7, 2), BigInteger(3)},
        {"floor", frac(6, 1), BigInteger(6)},
        {"floor", fraction_value(rational_from_parts(-power(10, 30) - 1, BigInteger(3))), third_of_big - 1},
        {"ceil", fraction_value(rational_from_parts(-power(10, 30) - 1, BigInteger(3))), third_of_big},
        {"trunc", fraction_value(rational_from_parts(-power(10, 30) - 1, BigInteger(3))), third_of_big},
        // Just below 2^63: floor stays an Int, ceil leaves the 64-bit range.
        {"floor", fraction_value(rational_from_parts(power(2, 63) * 3 - 1, BigInteger(3))),
         power(2, 63) - 1},
        {"ceil", fraction_value(rational_from_parts(power(2, 63) * 3 - 1, BigInteger(3))), power(2, 63)},
        {"floor", float_value(2.5), BigInteger(2)},
        {"ceil", float_value(2.5), BigInteger(3)},
        {"trunc", float_value(2.5), BigInteger(2)},
        {"floor", float_value(-2.5), BigInteger(-3)},
        {"ceil", float_value(-2.5), BigInteger(-2)},
        {"trunc", float_value(-2.5), BigInteger(-2)},
        {"ceil", float_value(-0.5), BigInteger(0)},
        {"floor", float_value(1e300), from_1e300},
        {"trunc", float_value(-1e20), BigInteger("-100000000000000000000")},
        {"floor", float_value(9.223372036854775807e18), power(2, 63)},
        {"ceil", bool_value(true), BigInteger(1)},
        {"floor", int_value(-42), BigInteger(-42)},
        {"trunc", int_value(std::numeric_limits<std::int64_t>::min()),
         bigint_from_i64(std::numeric_limits<std::int64_t>::min())},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(describe(c.name, c.argument));
        const Result<RuntimeValue> r = math_call(c.name, c.argument);
        ASSERT_TRUE(r.has_value()) << format_runtime_error(r.error());
        // Normalised: an Int whenever the value fits in 64 bits.
        ASSERT_EQ(r->kind(), bigint_fits_i64(c.expected) ? ValueKind::Int : ValueKind::BigInt);
        // int_like_to_bigint reads either kind, so this value check is independent of the kind
        // check above.
        EXPECT_EQ(int_like_to_bigint(*r), c.expected);
    }
    // NaN cannot become an integer and gives a value error, while either infinity gives overflow;
    // a str is refused as not a number before any rounding.
    expect_errors({
        {"floor", float_value(kNaN), kNaNToInt},
        {"ceil", float_value(kNaN), kNaNToInt},
        {"trunc", float_value(kNaN), kNaNToInt},
        {"ceil", float_value(kInf), kOverflow},
        {"floor", float_value(-kInf), kOverflow},
        {"trunc", float_value(kInf), kOverflow},
        {"floor", str_value("2.5"), kNotANumber},
    });
}

// A BigInt is already whole, so all three functions must hand back the argument's own payload.
TEST(MathModule, CeilFloorTruncOfBigIntReturnTheArgumentItself) {
    const RuntimeValue huge = big(power(10, 400));
    for (const char* name : {"ceil", "floor", "trunc"}) {
        SCOPED_TRACE(name);
        const Result<RuntimeValue> r = math_call(name, huge);
        ASSERT_TRUE(r.has_value()) << format_runtime_error(r.error());
        ASSERT_EQ(r->kind(), ValueKind::BigInt);
        EXPECT_EQ(r->payload(), huge.payload());  // shared, not rebuilt
    }
    // A fraction beyond the double range is rounded exactly too.
    const Result<RuntimeValue> r =
        math_call("ceil", fraction_value(rational_from_parts(power(10, 400) + 1, BigInteger(10))));
    ASSERT_TRUE(r.has_value());
    // (10^400 + 1)/10 is 10^399 + 0.1, so ceil gives 10^399 + 1; the fraction itself lies beyond
    // the double range.
    EXPECT_EQ(int_like_to_bigint(*r), power(10, 399) + 1);
}

// A non-number argument gives the Type error even under an unknown name, and a big int that
// overflows a double gives Overflow before hypot is reported unsupported. Only after conversion
// succeeds does the name matter. The Unsupported text is math. followed by the name exactly as
// passed.
TEST(MathModule, ConversionFailuresComeBeforeTheNameIsLookedAt) {
    expect_errors({
        {"fabs", complex_value(1.0, 2.0), kNotANumber},
        {"sqrt", none_value(), kNotANumber},
        {"log", str_value("10"), kNotANumber},
        {"exp", list_value({float_value(1.0)}), kNotANumber},
        {"no_such_function", str_value("x"), kNotANumber},
        {"hypot", big(power(10, 400)), kOverflow},
        {"hypot", int_value(3), RuntimeError{ErrorKind::Unsupported, "math.hypot"}},
        // Names are matched exactly, without a prefix and case-sensitively.
        {"Sqrt", float_value(4.0), RuntimeError{ErrorKind::Unsupported, "math.Sqrt"}},
        {"math.sqrt", float_value(4.0), RuntimeError{ErrorKind::Unsupported, "math.math.sqrt"}},
        {"", float_value(4.0), RuntimeError{ErrorKind::Unsupported, "math."}},
        {"fsum", float_value(4.0), RuntimeError{ErrorKind::Unsupported, "math.fsum"}},
    });
}

// math_gamma and math_lgamma take a double and return a Result of double, with the same values and
// domain errors as the named calls above.
TEST(MathModule, DoubleEntryPoints) {
    ASSERT_TRUE(math_gamma(0.5).has_value());
    EXPECT_EQ(*math_gamma(0.5), 1.7724538509055159);
    EXPECT_EQ(math_gamma(-2.0).error(), kDomain);
    ASSERT_TRUE(math_lgamma(-0.5).has_value());
    EXPECT_EQ(*math_lgamma(-0.5), 1.265512123484645);
    EXPECT_EQ(math_lgamma(0.0).error(), kDomain);
}

}  // namespace math_module_test
