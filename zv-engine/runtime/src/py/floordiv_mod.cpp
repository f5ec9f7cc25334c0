// Floor division and modulo with Python's signs: the quotient is rounded
// toward negative infinity and the remainder takes the divisor's sign.
// Neither counts a work step.
#include "arith_internal.hpp"

#include <zv/py/arith.hpp>

#include <cmath>

namespace zv {

namespace arith {

// The quotient is derived from fmod's exact remainder; e.g. -7.0 and 2.0: fmod gives -1, d is -3,
// the signs differ so m becomes 1 and d -4, returning (-4.0, 1.0).
FloatDivMod float_divmod(double x, double y) {
    double m = std::fmod(x, y);
    double d = (x - m) / y;
    if (m != 0.0) {
        if ((y < 0.0) != (m < 0.0)) {
            m += y;
            d -= 1.0;
        }
    } else {
        // A zero remainder takes the divisor's sign, so 4.0 % -2.0 is -0.0.
        m = std::copysign(0.0, y);
    }
    double f;
    if (d != 0.0) {
        f = std::floor(d);
        // d may land just off a whole number after the division; rounding up when it is more than
        // half above its floor snaps it to the nearest integer.
        if (d - f > 0.5) f += 1.0;
    } else {
        // A zero quotient keeps the sign of x / y, so 0.0 // -3.0 is -0.0.
        f = std::copysign(0.0, x / y);
    }
    return {f, m};
}

namespace floordiv_mod {

enum class DivModPart : std::uint8_t { Quotient, Remainder };

// Tries 64-bit ints, then integers with a BigInt among them, then Fraction with an exact partner
// or a Float, then floats; anything else is unsupported.
Result<RuntimeValue> floor_div_or_mod(DivModPart part, const RuntimeValue& a, const RuntimeValue& b) {
    const bool want_quotient = part == DivModPart::Quotient;
    if (is_bool_or_int(a) && is_bool_or_int(b)) {
        const std::int64_t y = bool_or_int_value(b);
        if (y == 0) return zero_division_error();
        const FloorDivision fd = floor_divide_i64(bool_or_int_value(a), y);
        // The quotient is 128-bit because INT64_MIN // -1 is 2**63; the remainder always fits 64
        // bits.
        return want_quotient ? int_value_from_i128(fd.quotient) : int_value(fd.remainder);
    }
    if ((a.is(ValueKind::BigInt) || b.is(ValueKind::BigInt)) && is_int_like(a) && is_int_like(b)) {
        const BigInteger x = int_like_to_bigint(a);
        const BigInteger y = int_like_to_bigint(b);
        if (sgn(y) == 0) return zero_division_error();
        BigInteger out;
        if (want_quotient) {
            mpz_fdiv_q(out.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        } else {
            mpz_fdiv_r(out.get_mpz_t(), x.get_mpz_t(), y.get_mpz_t());
        }
        return int_value_from_bigint(out);
    }
    if (a.is(ValueKind::Fraction) || b.is(ValueKind::Fraction)) {
        const auto x = value_exact_rational(a);
        // b is read only if a was exact; a Float side leaves one of the two empty.
        const auto y = x ? value_exact_rational(b) : std::nullopt;
        if (x && y) {
            if (sgn(*y) == 0) return zero_division_error();
            const ExactRational ratio = *x / *y;
            BigInteger q;
            // Floor of the exact ratio: Fraction(7, 2) // 1 is 3 and the remainder 7/2 - 1*3 =
            // 1/2.
            mpz_fdiv_q(q.get_mpz_t(), ratio.get_num_mpz_t(), ratio.get_den_mpz_t());
            if (want_quotient) return int_value_from_bigint(q);
            return fraction_value(*x - *y * ExactRational(q));
        }
        if (a.is(ValueKind::Float) || b.is(ValueKind::Float)) {
            // The Fraction becomes its nearest double and the operator starts over.
            const auto as_float = [](const RuntimeValue& v) {
                return v.is(ValueKind::Fraction) ? float_value(fraction_to_double(v)) : v;
            };
            return floor_div_or_mod(part, as_float(a), as_float(b));
        }
    }
    if (is_float_operand(a) && is_float_operand(b)) {
        const double x = TRY(operand_double(a));
        const double y = TRY(operand_double(b));
        // Checked first because fmod by zero gives NaN instead of an error.
        if (y == 0.0) return zero_division_error();
        const FloatDivMod dm = float_divmod(x, y);
        return float_value(want_quotient ? dm.quotient : dm.remainder);
    }
    return unsupported_operand(want_quotient ? "//" : "%");
}

}  // namespace floordiv_mod

}  // namespace arith

Result<RuntimeValue> value_floordiv(const RuntimeValue& a, const RuntimeValue& b) {
    return arith::floordiv_mod::floor_div_or_mod(arith::floordiv_mod::DivModPart::Quotient, a, b);
}

Result<RuntimeValue> value_mod(const RuntimeValue& a, const RuntimeValue& b) {
    return arith::floordiv_mod::floor_div_or_mod(arith::floordiv_mod::DivModPart::Remainder, a, b);
}

}  // namespace zv
