// The power operator: exact integer and rational powers within the runtime's
// size limits, Python's float power and the complex power. It counts no
// work step.
#include "arith_internal.hpp"

#include <zv/py/arith.hpp>
#include <zv/pympf/mpf.hpp>
#include <zv/sym/operators.hpp>

#include <cmath>
#include <optional>

namespace zv {

namespace power {

// Refuses exponents at or above 2^32 for bases other than 0, 1 and -1, before the multiplication
// loop starts.
constexpr std::int64_t kSmallIntPowerExponentLimit = std::int64_t{1} << 32;

Failure power_unsupported() { return arith::unsupported_operand("**"); }

bool either_is(const RuntimeValue& a, const RuntimeValue& b, ValueKind k) { return a.is(k) || b.is(k); }

// Whether (bits - 1) * n, the least size of the power less one, exceeds the limit.
bool power_too_large(std::uint64_t bits, std::uint64_t n, std::uint64_t limit) {
    // A value of `bits` bits is at least 2^(bits-1), so x**n has at least (bits-1)*n + 1 bits. The
    // 128-bit product cannot overflow for two 64-bit factors. For example, 1024 has 11 bits, and
    // with n = 100 the bound is 1000.
    return bits > 1 && static_cast<unsigned __int128>(bits - 1) * n > limit;
}

// x ** n for n >= 0, exactly.
Result<RuntimeValue> exact_integer_power(const BigInteger& x, std::uint64_t n) {
    // x ** 0 is 1, including 0 ** 0.
    if (n == 0) return int_value(1);
    const std::uint64_t bits = bigint_bit_length(x);
    if (bits == 0) return int_value(0);
    // 0 and ±1 skip the size check, since their powers never grow. -1 to an odd power is -1.
    if (bits == 1) return int_value(sgn(x) < 0 && (n & 1) ? -1 : 1);
    if (power_too_large(bits, n, kExactIntegerBitLimit)) return arith::integer_too_large();
    BigInteger out;
    mpz_pow_ui(out.get_mpz_t(), x.get_mpz_t(), static_cast<unsigned long>(n));
    return int_value_from_bigint(out);
}

// q ** n as a Fraction, also when whole.
Result<RuntimeValue> exact_rational_power(const ExactRational& q, std::int64_t n) {
    // The exponent is bounded before any arithmetic, whatever the base.
    if (n > kExactPowerExponentLimit || n < -kExactPowerExponentLimit) {
        return unsupported_error("an exact power beyond 100000");
    }
    ExactRational base = q;
    if (n < 0) {
        if (sgn(q) == 0) return zero_division_error();
        // A negative exponent inverts the base first, so both parts are raised to a non-negative
        // power. For example, (2/3) ** -2 becomes (3/2) ** 2 = 9/4.
        base = ExactRational(1) / q;
        n = -n;
    }
    const auto e = static_cast<std::uint64_t>(n);
    // The numerator and the denominator are both size-checked, because either can be the one that
    // grows.
    if (power_too_large(bigint_bit_length(base.get_num()), e, kRationalPowerBitLimit) ||
        power_too_large(bigint_bit_length(base.get_den()), e, kRationalPowerBitLimit)) {
        return arith::integer_too_large();
    }
    ExactRational out;
    mpz_pow_ui(out.get_num_mpz_t(), base.get_num_mpz_t(), static_cast<unsigned long>(e));
    mpz_pow_ui(out.get_den_mpz_t(), base.get_den_mpz_t(), static_cast<unsigned long>(e));
    // Powers of coprime parts stay coprime and the denominator stays positive.
    return fraction_value(std::move(out));
}

// Both operands Bool or Int.
Result<RuntimeValue> small_int_power(std::int64_t x, std::int64_t n) {
    // An Int to a negative power gives a float, so 2 ** -1 is 0.5. 0 to a negative power is a
    // division by zero.
    if (n < 0) {
        if (x == 0) return zero_division_error();
        return float_power(static_cast<double>(x), static_cast<double>(n));
    }
    // 0 and ±1 are answered here, so they accept any exponent, even one past the loop limit.
    if (x == -1) return int_value(n & 1 ? -1 : 1);
    if (x == 0) return int_value(n == 0 ? 1 : 0);
    if (x == 1) return int_value(1);
    if (n >= kSmallIntPowerExponentLimit) return arith::integer_too_large();
    // Square-and-multiply. For 3 ** 5: result becomes 3 and running becomes 9, then running
    // becomes 81, then result becomes 3*81 = 243 and e reaches 0.
    std::int64_t result = 1;
    std::int64_t running = x;
    for (auto e = static_cast<std::uint64_t>(n);;) {
        if ((e & 1) && __builtin_mul_overflow(result, running, &result)) break;
        e >>= 1;
        if (e == 0) return int_value(result);
        if (__builtin_mul_overflow(running, running, &running)) break;
    }
    // On any 64-bit overflow the partial product is dropped and the power is redone exactly with
    // big integers.
    return exact_integer_power(bigint_from_i64(x), static_cast<std::uint64_t>(n));
}

// A BigInt with a Bool, Int or BigInt.
Result<RuntimeValue> bigint_power(const RuntimeValue& a, const RuntimeValue& b) {
    const BigInteger n = int_like_to_bigint(b);
    // A negative exponent gives a float power, as it does for small ints.
    if (sgn(n) < 0) {
        const double x = TRY(arith::operand_double(a));
        const double y = TRY(arith::operand_double(b));
        return float_power(x, y);
    }
    const BigInteger x = int_like_to_bigint(a);
    // 0 and ±1 with a positive exponent take exponents too large for 64 bits. An exponent of zero
    // is excluded here, so exact_integer_power returns 1 for it.
    if (bigint_bit_length(x) <= 1 && sgn(n) > 0) {
        // 0, 1 and -1 take any exponent.
        if (sgn(x) == 0) return int_value(0);
        return int_value(sgn(x) < 0 && mpz_odd_p(n.get_mpz_t()) ? -1 : 1);
    }
    const auto exponent = bigint_to_i64(n);
    // Any other base with an exponent beyond 64 bits would be far past the size limit.
    if (!exponent) return arith::integer_too_large();
    return exact_integer_power(x, static_cast<std::uint64_t>(*exponent));
}

Result<RuntimeValue> int_power(const RuntimeValue& a, const RuntimeValue& b) {
    if (arith::is_bool_or_int(a) && arith::is_bool_or_int(b)) {
        return small_int_power(arith::bool_or_int_value(a), arith::bool_or_int_value(b));
    }
    return bigint_power(a, b);
}

bool is_real_number(const RuntimeValue& v) { return arith::is_float_operand(v) || v.is(ValueKind::Fraction); }

Result<RuntimeValue> float_power_of_values(const RuntimeValue& a, const RuntimeValue& b) {
    const double x = TRY(arith::operand_double(a));
    const double y = TRY(arith::operand_double(b));
    return float_power(x, y);
}

// Either operand a Fraction: exact when the exponent is whole, else by doubles.
Result<RuntimeValue> fraction_power(const RuntimeValue& a, const RuntimeValue& b) {
    // n is set only when b is a whole number.
    std::optional<std::int64_t> n;
    if (arith::is_bool_or_int(b)) {
        n = arith::bool_or_int_value(b);
    } else if (b.is(ValueKind::Fraction) && rational_is_integer(b.as_fraction())) {
        n = bigint_to_i64(b.as_fraction().get_num());
        if (!n) return arith::integer_too_large();
    }
    if (!n) {
        // A non-whole exponent between real numbers goes through doubles, so Fraction(1, 4) ** 0.5
        // gives 0.5.
        if (is_real_number(a) && is_real_number(b)) return float_power_of_values(a, b);
        return power_unsupported();
    }
    if (is_int_like(a)) {
        // An int-like base keeps an int result for n >= 0. A negative n gives an exact Fraction,
        // so 2 ** Fraction(-2) is 1/4.
        if (*n >= 0) return int_power(a, int_value(*n));
        return exact_rational_power(rational_from_bigint(int_like_to_bigint(a)), *n);
    }
    if (a.is(ValueKind::Fraction)) return exact_rational_power(a.as_fraction(), *n);
    // A Float or Mpf base with a whole exponent is computed in doubles.
    if (a.is(ValueKind::Float) || a.is(ValueKind::Mpf)) {
        const double x = TRY(arith::operand_double(a));
        return float_power(x, static_cast<double>(*n));
    }
    return power_unsupported();
}

}  // namespace power

Result<RuntimeValue> float_power(double x, double y) {
    // y == 0 is checked first, so nan ** 0.0 gives 1.0. Likewise 1.0 ** nan gives 1.0.
    if (y == 0.0) return float_value(1.0);
    if (std::isnan(x)) return float_value(x);
    if (std::isnan(y)) return float_value(x == 1.0 ? 1.0 : y);
    // An infinite negative exponent is left to pow, so 0.0 ** -inf does not raise here.
    if (x == 0.0 && y < 0.0 && std::isfinite(y)) return zero_division_error();
    // A negative base with a fractional exponent has no real result, so (-8.0) ** 0.5 goes to the
    // complex power.
    if (x < 0.0 && std::isfinite(y) && y != std::floor(y)) return complex_power({x, 0.0}, {y, 0.0});
    const double r = std::pow(x, y);
    // Only overflow from finite operands raises. An infinite input keeps its infinite result.
    if (std::isfinite(x) && std::isfinite(y) && std::isinf(r)) return overflow_error();
    return float_value(r);
}

Result<RuntimeValue> value_pow(const RuntimeValue& a, const RuntimeValue& b) {
    // mpf_binary_op may decline with an empty optional, and the kinds below are then tried.
    if (power::either_is(a, b, ValueKind::Mpf) && !power::either_is(a, b, ValueKind::Complex)) {
        if (auto r = mpf_binary_op(a, b, "**")) return std::move(*r);
    }
    if (power::either_is(a, b, ValueKind::Expr) || power::either_is(a, b, ValueKind::Poly)) {
        if (auto r = expr_binary_op(a, b, "**")) return std::move(*r);
    }
    if (power::either_is(a, b, ValueKind::Complex)) {
        const auto x = value_to_complex(a);
        // b is converted only when a was, and a failed conversion falls through to the real-number
        // cases.
        const auto y = x ? value_to_complex(b) : std::nullopt;
        if (x && y) return complex_power(*x, *y);
    }
    // Fractions are handled before the int and float paths so that whole exponents stay exact.
    if (power::either_is(a, b, ValueKind::Fraction)) return power::fraction_power(a, b);
    if (is_int_like(a) && is_int_like(b)) return power::int_power(a, b);
    if (arith::is_float_operand(a) && arith::is_float_operand(b)) return power::float_power_of_values(a, b);
    return power::power_unsupported();
}

}  // namespace zv
