// Python's arithmetic operators on runtime values: + - * / (each counts one
// work step before it looks at its operands), unary minus and abs, floor
// division, modulo and powers. Every failure is a returned RuntimeError; the
// operands are never changed.
//
// The common cases, two Ints or two Floats, are decided inline here and
// allocate nothing; everything else goes to the general rules out of line.
#pragma once

#include <zv/py/size_limits.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/base/result.hpp>

#include <cstdint>

namespace zv {

Result<RuntimeValue> value_add(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> value_sub(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> value_mul(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> value_truediv(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> value_neg(const RuntimeValue& a);
Result<RuntimeValue> value_abs(const RuntimeValue& a);
Result<RuntimeValue> value_floordiv(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> value_mod(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> value_pow(const RuntimeValue& a, const RuntimeValue& b);

// Limits on exact results and on the size of built sequences.
inline constexpr std::uint64_t kExactIntegerBitLimit = std::uint64_t{1} << 22;  // bits of a product or power
inline constexpr std::int64_t kExactPowerExponentLimit = 100000;                // |n| of a rational power
// Rational powers also bound the bits of the numerator and denominator they
// would build, so that a huge base cannot exhaust memory within the exponent limit.
inline constexpr std::uint64_t kRationalPowerBitLimit = std::uint64_t{1} << 28;

// Complex helpers shared with the math functions (ComplexParts is the pair
// of zv/base/complex_parts.hpp).
// a / b by the scaled method; ZeroDivision when b is zero.
Result<ComplexParts> complex_quotient(ComplexParts a, ComplexParts b);
// |z| with extra precision; +inf when a part is infinite (even beside a NaN);
// Overflow when finite parts give an infinite magnitude.
Result<double> complex_magnitude(double re, double im);
// a ** b as a Complex value (integer exponents up to 100 by repeated
// multiplication); ZeroDivision for zero to a negative or non-real power,
// Overflow when finite operands give a non-finite part.
Result<RuntimeValue> complex_power(ComplexParts a, ComplexParts b);
// Python's float ** float: a Float, or a Complex for a negative base with a
// finite fractional exponent; ZeroDivision and Overflow as Python raises them.
Result<RuntimeValue> float_power(double x, double y);

namespace arith_detail {

// The general rules, entered after the work step has been counted.
Result<RuntimeValue> add_counted(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> sub_counted(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> mul_counted(const RuntimeValue& a, const RuntimeValue& b);
Result<RuntimeValue> truediv_counted(const RuntimeValue& a, const RuntimeValue& b);

}  // namespace arith_detail

inline Result<RuntimeValue> value_add(const RuntimeValue& a, const RuntimeValue& b) {
    TRY_STATUS(work_step());
    if (a.is(ValueKind::Int) && b.is(ValueKind::Int)) {
        std::int64_t r;
        if (!__builtin_add_overflow(a.as_int(), b.as_int(), &r)) return int_value(r);
    } else if (a.is(ValueKind::Float) && b.is(ValueKind::Float)) {
        return float_value(a.as_float() + b.as_float());
    }
    return arith_detail::add_counted(a, b);
}

inline Result<RuntimeValue> value_sub(const RuntimeValue& a, const RuntimeValue& b) {
    TRY_STATUS(work_step());
    if (a.is(ValueKind::Int) && b.is(ValueKind::Int)) {
        std::int64_t r;
        if (!__builtin_sub_overflow(a.as_int(), b.as_int(), &r)) return int_value(r);
    } else if (a.is(ValueKind::Float) && b.is(ValueKind::Float)) {
        return float_value(a.as_float() - b.as_float());
    }
    return arith_detail::sub_counted(a, b);
}

inline Result<RuntimeValue> value_mul(const RuntimeValue& a, const RuntimeValue& b) {
    TRY_STATUS(work_step());
    if (a.is(ValueKind::Int) && b.is(ValueKind::Int)) {
        std::int64_t r;
        if (!__builtin_mul_overflow(a.as_int(), b.as_int(), &r)) return int_value(r);
    } else if (a.is(ValueKind::Float) && b.is(ValueKind::Float)) {
        return float_value(a.as_float() * b.as_float());
    }
    return arith_detail::mul_counted(a, b);
}

inline Result<RuntimeValue> value_truediv(const RuntimeValue& a, const RuntimeValue& b) {
    TRY_STATUS(work_step());
    if (a.is(ValueKind::Float) && b.is(ValueKind::Float) && b.as_float() != 0.0) {
        return float_value(a.as_float() / b.as_float());
    }
    return arith_detail::truediv_counted(a, b);
}

}  // namespace zv
