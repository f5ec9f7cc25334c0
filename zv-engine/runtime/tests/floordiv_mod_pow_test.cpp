// Floor division, modulo and powers. Expected values were computed with
// CPython 3.11 except where the runtime's limits or rules deliberately differ
// (noted at the row).
#include "support/arith_cases.hpp"

#include <zv/py/arith.hpp>

#include <gtest/gtest.h>

#include <cmath>

namespace floordiv_mod_pow_test {

using namespace zv_test;

// Each row gives an operator, a left and a right operand, the expected result kind and its text.
// Quotients floor toward negative infinity, so a nonzero remainder takes the divisor's sign: -7 //
// 2 is floor(-3.5) = -4, and -7 % 2 = -7 - 2 × (-4) = 1. The smallest 64-bit value // -1 is the
// only 64-bit pair whose quotient, 2^63, lies past the signed range, so only that row expects
// BigInt, while its remainder 0 stays Int.
TEST(FloorDivisionAndModulo, PythonSigns) {
    // The kind follows the result's size, not the operands': a big operand whose result fits in 64
    // bits expects Int, as in -7 // 10^20 = -1. Fraction floor division expects an Int quotient
    // and a Fraction remainder: 7/2 // 1/3 = floor(21/2) = 10, and 7/2 - 10 × 1/3 = 1/6. Float
    // rows follow the binary value: 0.1 as a double is slightly above one tenth, so 1.0 // 0.1
    // floors a quotient just under 10 to 9.0 and leaves 0.09999999999999995. With an infinite
    // divisor, -5.0 % inf is inf and -5.0 // inf is -1.0.
    const std::vector<ResultCase> cases = {
        {"//", I(7), I(2), ValueKind::Int, "3"},
        {"%", I(7), I(2), ValueKind::Int, "1"},
        {"//", I(-7), I(2), ValueKind::Int, "-4"},
        {"%", I(-7), I(2), ValueKind::Int, "1"},
        {"//", I(7), I(-2), ValueKind::Int, "-4"},
        {"%", I(7), I(-2), ValueKind::Int, "-1"},
        {"//", I(-7), I(-2), ValueKind::Int, "3"},
        {"%", I(-7), I(-2), ValueKind::Int, "-1"},
        {"//", I(0), I(5), ValueKind::Int, "0"},
        {"%", I(0), I(5), ValueKind::Int, "0"},
        {"//", I(6), I(3), ValueKind::Int, "2"},
        {"%", I(6), I(3), ValueKind::Int, "0"},
        {"//", I(-6), I(3), ValueKind::Int, "-2"},
        {"%", I(-6), I(3), ValueKind::Int, "0"},
        // The one quotient beyond 64 bits.
        {"//", I(kMinInt), I(-1), ValueKind::BigInt, "9223372036854775808"},
        {"%", I(kMinInt), I(-1), ValueKind::Int, "0"},
        {"//", I(kMinInt), I(1), ValueKind::Int, "-9223372036854775808"},
        {"%", I(kMinInt), I(7), ValueKind::Int, "6"},
        {"//", I(9223372036854775807), I(-2), ValueKind::Int, "-4611686018427387904"},
        {"%", I(9223372036854775807), I(-2), ValueKind::Int, "-1"},
        {"//", B(true), B(true), ValueKind::Int, "1"},
        {"%", I(-3), B(true), ValueKind::Int, "0"},
        // Big integers, normalised.
        {"//", BigPow(10, 20, 0), I(-7), ValueKind::BigInt, "-14285714285714285715"},
        {"%", BigPow(10, 20, 0), I(-7), ValueKind::Int, "-5"},
        {"//", I(-7), BigPow(10, 20, 0), ValueKind::Int, "-1"},
        {"%", I(-7), BigPow(10, 20, 0), ValueKind::BigInt, "99999999999999999993"},
        {"%", I(7), BigPow(10, 20, 0), ValueKind::Int, "7"},
        {"//", BigPow(2, 64, 0), BigPow(2, 64, 0), ValueKind::Int, "1"},
        {"%", BigPow(2, 100, 1), BigPow(2, 64, 0), ValueKind::Int, "1"},
        // Fractions: an int quotient, a Fraction remainder.
        {"//", frac(7, 2), I(1), ValueKind::Int, "3"},
        {"%", frac(7, 2), I(1), ValueKind::Fraction, "Fraction(1, 2)"},
        {"//", frac(-7, 2), I(1), ValueKind::Int, "-4"},
        {"%", frac(-7, 2), I(1), ValueKind::Fraction, "Fraction(1, 2)"},
        {"//", I(5), frac(3, 2), ValueKind::Int, "3"},
        {"%", I(5), frac(-3, 2), ValueKind::Fraction, "Fraction(-1, 1)"},
        {"//", frac(7, 2), frac(1, 3), ValueKind::Int, "10"},
        {"%", frac(7, 2), frac(1, 3), ValueKind::Fraction, "Fraction(1, 6)"},
        {"//", frac(7, 2), F(0.5), ValueKind::Float, "7.0"},
        {"%", F(7.25), frac(1, 2), ValueKind::Float, "0.25"},
        // Floats.
        {"//", F(7.5), I(2), ValueKind::Float, "3.0"},
        {"//", F(-7.5), I(2), ValueKind::Float, "-4.0"},
        {"%", F(7.5), I(-2), ValueKind::Float, "-0.5"},
        {"%", F(-7.5), I(2), ValueKind::Float, "0.5"},
        {"%", F(0.0), F(-3.0), ValueKind::Float, "-0.0"},
        {"//", F(-0.0), F(3.0), ValueKind::Float, "-0.0"},
        {"//", F(0.0), F(-3.0), ValueKind::Float, "-0.0"},
        {"%", F(-0.0), F(3.0), ValueKind::Float, "0.0"},
        {"//", I(7), F(2.0), ValueKind::Float, "3.0"},
        {"%", I(-1), F(1e-300), ValueKind::Float, "1.0368134719602886e-301"},
        {"//", F(1.0), F(0.1), ValueKind::Float, "9.0"},
        {"%", F(1.0), F(0.1), ValueKind::Float, "0.09999999999999995"},
        {"//", F(-1.0), F(0.1), ValueKind::Float, "-10.0"},
        {"%", F(-1.0), F(0.1), ValueKind::Float, "5.551115123125783e-17"},
        {"//", F(5.0), F(kInf), ValueKind::Float, "0.0"},
        {"%", F(5.0), F(kInf), ValueKind::Float, "5.0"},
        {"%", F(-5.0), F(kInf), ValueKind::Float, "inf"},
        {"//", F(-5.0), F(kInf), ValueKind::Float, "-1.0"},
        {"%", F(kInf), F(2.0), ValueKind::Float, "nan"},
        {"//", F(kInf), F(2.0), ValueKind::Float, "nan"},
        {"%", F(kNaN), F(2.0), ValueKind::Float, "nan"},
        {"//", F(1e+308), F(1e-308), ValueKind::Float, "inf"},
        {"//", BigPow(10, 20, 0), F(3.0), ValueKind::Float, "3.333333333333333e+19"},
        {"%", BigPow(2, 70, 0), F(10.0), ValueKind::Float, "4.0"},
    };
    check_results(cases);
}

// A zero divisor of any kind expects ZeroDivision: false, -0.0, a zero Fraction and a zero big
// value all do, and so does a NaN dividend. The three rows with a 10^400 operand against a float
// expect Overflow. The last of them has a 0.0 divisor, so checking the divisor before the
// conversion to double would turn it into ZeroDivision. Operands that have no floor division or
// modulo expect a Type error whose message names the operator.
TEST(FloorDivisionAndModulo, Failures) {
    const std::vector<ErrorCase> cases = {
        {"//", I(5), I(0), ErrorKind::ZeroDivision, ""},
        {"%", I(5), I(0), ErrorKind::ZeroDivision, ""},
        {"%", I(5), B(false), ErrorKind::ZeroDivision, ""},
        {"%", I(5), F(-0.0), ErrorKind::ZeroDivision, ""},
        {"//", I(5), F(0.0), ErrorKind::ZeroDivision, ""},
        {"//", F(1.0), F(0.0), ErrorKind::ZeroDivision, ""},
        {"%", F(kNaN), F(0.0), ErrorKind::ZeroDivision, ""},
        {"//", BigPow(10, 20, 0), I(0), ErrorKind::ZeroDivision, ""},
        {"%", I(1), big("0"), ErrorKind::ZeroDivision, ""},
        {"//", frac(1, 2), I(0), ErrorKind::ZeroDivision, ""},
        {"%", frac(1, 2), frac(0, 1), ErrorKind::ZeroDivision, ""},
        {"//", frac(1, 2), F(0.0), ErrorKind::ZeroDivision, ""},
        // Both operands become doubles before the divisor is checked.
        {"//", BigPow(10, 400, 0), F(1.5), ErrorKind::Overflow, ""},
        {"%", F(1.5), BigPow(10, 400, 0), ErrorKind::Overflow, ""},
        {"//", BigPow(10, 400, 0), F(0.0), ErrorKind::Overflow, ""},
        {"//", C(1, 1), I(2), ErrorKind::Type, "unsupported operand for //"},
        {"%", I(2), C(1, 1), ErrorKind::Type, "unsupported operand for %"},
        {"%", S("a"), I(2), ErrorKind::Type, "unsupported operand for %"},
        {"//", list({I(1)}), I(1), ErrorKind::Type, "unsupported operand for //"},
        {"%", none_value(), I(1), ErrorKind::Type, "unsupported operand for %"},
        {"//", frac(1, 2), S("a"), ErrorKind::Type, "unsupported operand for //"},
    };
    check_errors(cases);
}

// Integer powers expect Int while the result fits in signed 64 bits and BigInt from the first
// overflow. 2^63 is one past the largest Int, while (-2)^63 is exactly the smallest and stays Int.
// 3037000499^2 = 9223372030926249001 fits and 3037000500^2 does not. A negative integer exponent
// expects Float, so 10 ** -400 underflows to 0.0 without failing. Bases 1 and -1 expect Int for
// any exponent, even the largest 64-bit one or a big one, and the sign of (-1)^n follows the
// parity of n.
TEST(Power, IntegersFractionsFloatsAndComplex) {
    // Fraction bases with whole exponents stay exact: (-2/3)^-3 = (-3/2)^3 = -27/8. An integer
    // base with a whole Fraction exponent expects Int when the exponent is non-negative (2 ** 2/1
    // = 4) and Fraction when it is negative (2 ** -1/1 = 1/2). Non-whole exponents go through
    // doubles, and a negative base then gives the principal complex root: (-8)^(1/3) = 2(cos 60° +
    // i sin 60°), about 1 + 1.732i.
    const std::vector<ResultCase> cases = {
        // 64-bit square and multiply, widened to a big integer on overflow.
        {"**", I(2), I(10), ValueKind::Int, "1024"},
        {"**", I(2), I(62), ValueKind::Int, "4611686018427387904"},
        {"**", I(2), I(63), ValueKind::BigInt, "9223372036854775808"},
        {"**", I(-2), I(63), ValueKind::Int, "-9223372036854775808"},
        {"**", I(-2), I(64), ValueKind::BigInt, "18446744073709551616"},
        {"**", I(3), I(39), ValueKind::Int, "4052555153018976267"},
        {"**", I(3), I(40), ValueKind::BigInt, "12157665459056928801"},
        {"**", I(3), I(41), ValueKind::BigInt, "36472996377170786403"},
        {"**", I(-3), I(41), ValueKind::BigInt, "-36472996377170786403"},
        {"**", I(7), I(0), ValueKind::Int, "1"},
        {"**", I(10), I(18), ValueKind::Int, "1000000000000000000"},
        {"**", I(10), I(19), ValueKind::BigInt, "10000000000000000000"},
        {"**", I(kMinInt), I(1), ValueKind::Int, "-9223372036854775808"},
        {"**", I(kMinInt), I(2), ValueKind::BigInt, "85070591730234615865843651857942052864"},
        {"**", I(3037000499), I(2), ValueKind::Int, "9223372030926249001"},
        {"**", I(3037000500), I(2), ValueKind::BigInt, "9223372037000250000"},
        // A negative exponent gives a float power.
        {"**", I(2), I(-1), ValueKind::Float, "0.5"},
        {"**", I(-2), I(-3), ValueKind::Float, "-0.125"},
        {"**", I(10), I(-400), ValueKind::Float, "0.0"},
        {"**", I(-1), I(-3), ValueKind::Float, "-1.0"},
        {"**", B(true), I(-1), ValueKind::Float, "1.0"},
        {"**", I(0), I(0), ValueKind::Int, "1"},
        {"**", I(0), I(5), ValueKind::Int, "0"},
        {"**", I(-1), I(1099511627776), ValueKind::Int, "1"},
        {"**", I(-1), I(1099511627777), ValueKind::Int, "-1"},
        {"**", I(1), I(9223372036854775807), ValueKind::Int, "1"},
        {"**", B(true), B(false), ValueKind::Int, "1"},
        {"**", B(false), B(false), ValueKind::Int, "1"},
        // Big integers.
        {"**", BigPow(2, 64, 0), I(2), ValueKind::BigInt, "340282366920938463463374607431768211456"},
        {"**", BigPow(2, 64, 0), I(0), ValueKind::Int, "1"},
        {"**", I(0), BigPow(2, 64, 0), ValueKind::Int, "0"},
        {"**", I(1), BigPow(2, 64, 0), ValueKind::Int, "1"},
        {"**", I(-1), BigPow(2, 64, 0), ValueKind::Int, "1"},
        {"**", I(-1), BigPow(2, 64, 1), ValueKind::Int, "-1"},
        {"**", big("-18446744073709551616"), I(3), ValueKind::BigInt,
         "-6277101735386680763835789423207666416102355444464034512896"},
        {"**", BigPow(2, 64, 0), I(-1), ValueKind::Float, "5.421010862427522e-20"},
        {"**", I(2), big("-18446744073709551616"), ValueKind::Float, "0.0"},
        // Fractions: exact for whole exponents.
        {"**", frac(2, 3), I(2), ValueKind::Fraction, "Fraction(4, 9)"},
        {"**", frac(2, 3), I(-2), ValueKind::Fraction, "Fraction(9, 4)"},
        {"**", frac(-2, 3), I(-3), ValueKind::Fraction, "Fraction(-27, 8)"},
        {"**", frac(2, 1), I(2), ValueKind::Fraction, "Fraction(4, 1)"},
        {"**", frac(5, 7), I(0), ValueKind::Fraction, "Fraction(1, 1)"},
        {"**", frac(5, 7), B(true), ValueKind::Fraction, "Fraction(5, 7)"},
        {"**", I(2), frac(-1, 1), ValueKind::Fraction, "Fraction(1, 2)"},
        {"**", I(2), frac(2, 1), ValueKind::Int, "4"},
        {"**", I(-3), frac(-2, 1), ValueKind::Fraction, "Fraction(1, 9)"},
        {"**", BigPow(2, 64, 0), frac(2, 1), ValueKind::BigInt, "340282366920938463463374607431768211456"},
        {"**", frac(1, 2), frac(3, 1), ValueKind::Fraction, "Fraction(1, 8)"},
        {"**", I(4), frac(1, 2), ValueKind::Float, "2.0"},
        {"**", frac(1, 4), frac(1, 2), ValueKind::Float, "0.5"},
        {"**", frac(1, 4), F(0.5), ValueKind::Float, "0.5"},
        {"**", F(0.5), frac(2, 1), ValueKind::Float, "0.25"},
        {"**", F(2.0), frac(-1, 2), ValueKind::Float, "0.7071067811865476"},
        {"**", frac(9, 4), frac(3, 2), ValueKind::Float, "3.375"},
        {"**", frac(-8, 1), frac(1, 3), ValueKind::Complex, "(1.0000000000000002+1.7320508075688772j)"},
        // A big-int exponent is not taken exactly with a Fraction (CPython would
        // try the exact power and not finish).
        {"**", frac(1, 2), BigPow(2, 70, 0), ValueKind::Float, "0.0"},
        // Floats.
        {"**", I(-8), F(0.3333333333333333), ValueKind::Complex, "(1.0000000000000002+1.7320508075688772j)"},
        {"**", F(-8.0), F(0.3333333333333333), ValueKind::Complex, "(1.0000000000000002+1.7320508075688772j)"},
        {"**", F(-1.0), F(0.5), ValueKind::Complex, "(6.123233995736766e-17+1j)"},
        {"**", F(-2.0), F(-1.5), ValueKind::Complex, "(-6.4946704217662e-17+0.3535533905932738j)"},
        {"**", F(kNaN), I(0), ValueKind::Float, "1.0"},
        {"**", F(kNaN), F(-0.0), ValueKind::Float, "1.0"},
        {"**", I(1), F(kNaN), ValueKind::Float, "1.0"},
        {"**", F(2.0), F(kNaN), ValueKind::Float, "nan"},
        {"**", F(kNaN), F(1.0), ValueKind::Float, "nan"},
        {"**", F(0.0), F(-kInf), ValueKind::Float, "inf"},
        {"**", F(0.0), F(kInf), ValueKind::Float, "0.0"},
        {"**", F(-0.0), I(3), ValueKind::Float, "-0.0"},
        {"**", F(-0.0), F(0.5), ValueKind::Float, "0.0"},
        {"**", F(2.0), F(-kInf), ValueKind::Float, "0.0"},
        {"**", F(0.5), F(-kInf), ValueKind::Float, "inf"},
        {"**", F(-2.0), F(kInf), ValueKind::Float, "inf"},
        {"**", F(-0.5), F(kInf), ValueKind::Float, "0.0"},
        {"**", F(kInf), F(-1.0), ValueKind::Float, "0.0"},
        {"**", F(-kInf), I(3), ValueKind::Float, "-inf"},
        {"**", F(-kInf), I(2), ValueKind::Float, "inf"},
        {"**", F(1.0), F(kInf), ValueKind::Float, "1.0"},
        {"**", F(-1.0), F(kInf), ValueKind::Float, "1.0"},
        {"**", F(2.0), F(0.5), ValueKind::Float, "1.4142135623730951"},
        {"**", F(10.0), F(-2.0), ValueKind::Float, "0.01"},
        {"**", F(1.1), I(100), ValueKind::Float, "13780.61233982238"},
        {"**", F(10.0), I(-400), ValueKind::Float, "0.0"},
        {"**", BigPow(10, 300, 0), F(1.0), ValueKind::Float, "1e+300"},
        {"**", I(2), F(1023.5), ValueKind::Float, "1.2711610061536464e+308"},
        // Complex: integer exponents up to 100 by repeated multiplication.
        {"**", C(0, 1), I(2), ValueKind::Complex, "(-1+0j)"},
        {"**", C(0, 1), I(3), ValueKind::Complex, "(-0-1j)"},
        {"**", C(1, 1), I(-2), ValueKind::Complex, "-0.5j"},
        {"**", C(1, 2), I(100), ValueKind::Complex, "(-6.443164690985892e+34-6.113241307762508e+34j)"},
        {"**", C(1, 2), I(101), ValueKind::Complex, "(5.783317924538885e+34-1.8999570689734468e+35j)"},
        {"**", C(1.5, -0.5), F(-3.0), ValueKind::Complex, "(0.144+0.20800000000000002j)"},
        {"**", C(0, 0), I(0), ValueKind::Complex, "(1+0j)"},
        {"**", C(0, 0), C(2, 0), ValueKind::Complex, "0j"},
        {"**", C(0, 0), F(2.5), ValueKind::Complex, "0j"},
        {"**", C(1, 2), C(3, 4), ValueKind::Complex, "(0.129009594074467+0.03392409290517014j)"},
        {"**", C(-1, 0), F(0.5), ValueKind::Complex, "(6.123233995736766e-17+1j)"},
        {"**", I(2), C(0, 1), ValueKind::Complex, "(0.7692389013639721+0.6389612763136348j)"},
        {"**", C(2, 3), frac(1, 2), ValueKind::Complex, "(1.6741492280355401+0.895977476129838j)"},
        {"**", F(-8.0), C(0.3333333333333333, 0), ValueKind::Complex, "(1.0000000000000002+1.7320508075688772j)"},
        {"**", C(3, 4), F(0.0), ValueKind::Complex, "(1+0j)"},
        {"**", C(1, 1), C(0, -1), ValueKind::Complex, "(2.0628722350809046-0.745007062179724j)"},
        {"**", frac(1, 2), C(2, 0), ValueKind::Complex, "(0.25+0j)"},
    };
    check_results(cases);
}

// A zero base with a negative exponent expects ZeroDivision for every numeric kind, and so does a
// complex zero raised to a negative float or to an exponent with a nonzero imaginary part. Exact
// integer results are refused before they are built once (bit length - 1) × exponent passes
// 4,194,304. 2, with bit length 2, to the power 4,194,305 is refused. So is 1024, with bit length
// 11, to the power 466,034, since 10 × 466,034 = 4,660,340.
TEST(Power, Failures) {
    // This message is shared by the integer-size refusals. 2 ** Fraction(largest 64-bit value, 1)
    // expects it, not beyond_exact, because a whole non-negative Fraction exponent on an integer
    // base gives an Int (2 ** 2/1 = 4), so that case is bounded as an integer power.
    const std::string beyond64 = "an integer beyond 64 bits";
    // This message is expected when a Fraction power's exponent magnitude passes 100000, whether
    // the exponent is positive or negative. The smallest 64-bit exponent, whose magnitude does not
    // fit in a signed 64-bit value, expects it too.
    const std::string beyond_exact = "an exact power beyond 100000";
    // Squaring 1e200 + 1e200i makes the real part 1e400 - 1e400, which in doubles is inf - inf, a
    // NaN. These rows expect Overflow, not a NaN result.
    const std::vector<ErrorCase> cases = {
        {"**", I(0), I(-1), ErrorKind::ZeroDivision, ""},
        {"**", B(false), I(-2), ErrorKind::ZeroDivision, ""},
        {"**", I(0), big("-18446744073709551616"), ErrorKind::ZeroDivision, ""},
        {"**", F(0.0), I(-1), ErrorKind::ZeroDivision, ""},
        {"**", F(-0.0), F(-0.5), ErrorKind::ZeroDivision, ""},
        {"**", frac(0, 1), I(-1), ErrorKind::ZeroDivision, ""},
        {"**", frac(0, 1), F(-0.5), ErrorKind::ZeroDivision, ""},
        {"**", I(0), frac(-3, 1), ErrorKind::ZeroDivision, ""},
        {"**", C(0, 0), I(-1), ErrorKind::ZeroDivision, ""},
        {"**", C(0, 0), C(0, 1), ErrorKind::ZeroDivision, ""},
        {"**", C(0, 0), F(-2.5), ErrorKind::ZeroDivision, ""},
        // Exact results are bounded.
        {"**", I(2), I(4294967296), ErrorKind::Unsupported, beyond64},
        {"**", I(2), I(4194305), ErrorKind::Unsupported, beyond64},
        {"**", I(3), I(4194305), ErrorKind::Unsupported, beyond64},
        {"**", I(1024), I(466034), ErrorKind::Unsupported, beyond64},
        {"**", I(2), BigPow(2, 64, 0), ErrorKind::Unsupported, beyond64},
        {"**", BigPow(2, 64, 0), I(262144), ErrorKind::Unsupported, beyond64},
        {"**", frac(1, 2), I(100001), ErrorKind::Unsupported, beyond_exact},
        {"**", frac(1, 2), I(-100001), ErrorKind::Unsupported, beyond_exact},
        {"**", I(2), frac(-100001, 1), ErrorKind::Unsupported, beyond_exact},
        {"**", frac(1, 2), frac(-100001, 1), ErrorKind::Unsupported, beyond_exact},
        {"**", frac(1, 2), I(kMinInt), ErrorKind::Unsupported, beyond_exact},
        {"**", I(2), frac(9223372036854775807, 1), ErrorKind::Unsupported, beyond64},
        // Float and complex results beyond the double range.
        {"**", F(10.0), I(400), ErrorKind::Overflow, ""},
        {"**", I(2), F(1024.0), ErrorKind::Overflow, ""},
        {"**", F(-10.0), F(401.0), ErrorKind::Overflow, ""},
        {"**", BigPow(10, 400, 0), I(-1), ErrorKind::Overflow, ""},
        {"**", BigPow(10, 400, 0), F(0.5), ErrorKind::Overflow, ""},
        {"**", I(2), big("-1" "000000000000000000000000000000000000000000000000000000000000000000000000000000"
                          "000000000000000000000000000000000000000000000000000000000000000000000000000000"
                          "000000000000000000000000000000000000000000000000000000000000000000000000000000"
                          "000000000000000000000000000000000000000000000000000000000000000000000000000000"
                          "0000000000000000000000000000000000000000000000000000000000000000000000000000000"),
         ErrorKind::Overflow, ""},
        {"**", C(10, 0), F(400.5), ErrorKind::Overflow, ""},
        // A NaN part from finite operands is an overflow too (CPython returns
        // nan+nanj for these two).
        {"**", C(1e200, 1e200), I(2), ErrorKind::Overflow, ""},
        {"**", C(1e300, 0), I(-2), ErrorKind::Overflow, ""},
        // Operands without a power.
        {"**", S("a"), I(2), ErrorKind::Type, "unsupported operand for **"},
        {"**", I(2), S("a"), ErrorKind::Type, "unsupported operand for **"},
        {"**", frac(1, 2), S("a"), ErrorKind::Type, "unsupported operand for **"},
        {"**", S("a"), frac(1, 2), ErrorKind::Type, "unsupported operand for **"},
        {"**", S("a"), frac(2, 1), ErrorKind::Type, "unsupported operand for **"},
        {"**", list({I(1)}), I(2), ErrorKind::Type, "unsupported operand for **"},
        {"**", none_value(), F(2.0), ErrorKind::Type, "unsupported operand for **"},
        {"**", C(1, 1), BigPow(10, 400, 0), ErrorKind::Type, "unsupported operand for **"},
        {"**", C(1, 1), S("a"), ErrorKind::Type, "unsupported operand for **"},
    };
    check_errors(cases);
}

// 2 has bit length 2, so 1 × 4,194,304 sits exactly on the bound and must be accepted; the result
// 2^4194304 has 4,194,305 bits. -3 also has bit length 2, and its odd exponent makes the result
// negative. 2^64 has bit length 65, and 64 × 65,536 = 4,194,304 again meets the bound, giving 64 ×
// 65,536 + 1 bits.
TEST(Power, ExactIntegerPowerEdge) {
    // (bit length - 1) x exponent may reach 4,194,304 but not pass it.
    const auto edge = value_pow(I(2), I(4194304));
    // ASSERT, not EXPECT: a refused power ends the test here, before edge-> is used.
    ASSERT_TRUE(edge);
    EXPECT_EQ(edge->kind(), ValueKind::BigInt);
    EXPECT_EQ(bigint_bit_length(edge->as_bigint()), 4194305u);
    const auto odd = value_pow(I(-3), I(4194303));
    ASSERT_TRUE(odd);
    EXPECT_LT(sgn(odd->as_bigint()), 0);
    const auto big = value_pow(BigPow(2, 64, 0), I(65536));
    ASSERT_TRUE(big);
    EXPECT_EQ(bigint_bit_length(big->as_bigint()), 64u * 65536u + 1u);
}

// 100000 is the largest exponent accepted for an exact rational power. (1/2)^100000 = 1/2^100000,
// which has numerator 1 and a denominator of 100,001 bits. (-3/2)^-99999 inverts to (-2/3)^99999,
// which is negative because the exponent is odd and has denominator 3^99999.
TEST(Power, ExactRationalPowerEdge) {
    const auto p = value_pow(frac(1, 2), I(100000));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->kind(), ValueKind::Fraction);
    EXPECT_EQ(p->as_fraction().get_num(), 1);
    EXPECT_EQ(bigint_bit_length(p->as_fraction().get_den()), 100001u);
    const auto q = value_pow(frac(-3, 2), I(-99999));
    ASSERT_TRUE(q);
    EXPECT_LT(sgn(q->as_fraction()), 0);
    EXPECT_EQ(q->as_fraction().get_den(), power(3, 99999));
    // Within the exponent limit a huge base would still build a number of
    // hundreds of gigabits: refused before any memory is taken.
    const RuntimeValue huge = fraction_value(ExactRational(power(2, 1000000)));
    // 2^1000000 has bit length 1,000,001, so (bit length - 1) × 100,000 = 10^11 bits, far past
    // 4,194,304. The exponent is within its limit, yet the refusal is expected with the
    // integer-size message.
    EXPECT_TRUE(fails_with(value_pow(huge, I(100000)), ErrorKind::Unsupported, "an integer beyond 64 bits"));
    // The same size check covers an integer base with a negative whole Fraction exponent at
    // exactly the exponent limit, because 2^1000000 to the power -100000 would need the same
    // 10^11-bit denominator.
    EXPECT_TRUE(fails_with(value_pow(BigPow(2, 1000000, 0), frac(-100000, 1)), ErrorKind::Unsupported,
                           "an integer beyond 64 bits"));
}

// float_power takes two doubles and is expected to give the same value or error as **. NaN to the
// power 0 and 1 to the power NaN give 1.0, as C pow does. A negative base with a non-whole
// exponent gives the principal complex root.
TEST(Power, FloatPowerRules) {
    // Called directly by the math functions: the same rules as the operator.
    EXPECT_TRUE(gives(float_power(kNaN, 0.0), ValueKind::Float, "1.0"));
    EXPECT_TRUE(gives(float_power(1.0, kNaN), ValueKind::Float, "1.0"));
    EXPECT_TRUE(gives(float_power(-8.0, 1.0 / 3.0), ValueKind::Complex, "(1.0000000000000002+1.7320508075688772j)"));
    EXPECT_TRUE(fails_with(float_power(0.0, -2.0), ErrorKind::ZeroDivision));
    // 1e300 squared is 1e600, past the double range from finite inputs, so it is an Overflow. The
    // next line shows that an infinite input squared stays inf without an error.
    EXPECT_TRUE(fails_with(float_power(1e300, 2.0), ErrorKind::Overflow));
    EXPECT_TRUE(gives(float_power(kInf, 2.0), ValueKind::Float, "inf"));
}

}  // namespace floordiv_mod_pow_test
