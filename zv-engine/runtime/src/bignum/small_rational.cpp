/*
 * Represents rationals as an int64 numerator and denominator, converts them to and from
 * ExactRational and double, and provides add, subtract, multiply and divide. Each operation
 * computes its exact result in 128-bit integers, divides out the binary gcd in reduced, and
 * returns nullopt when a reduced part does not fit in int64. Every result is therefore either
 * exact or absent. A positive denominator is kept throughout: reduced takes the denominator as
 * unsigned, and small_div moves the sign to the numerator. Doubles come from one IEEE division
 * when both parts are within 2^53, and from word_ratio_to_double otherwise.
 */
#include <zv/bignum/small_rational.hpp>

#include <zv/bignum/integer_ratio.hpp>

#include <gmp.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace zv {

namespace small_rational {

using I128 = __int128;
using U128 = unsigned __int128;

// 2^63 - 1; it also caps the reduced denominator.
constexpr std::int64_t kMax = std::numeric_limits<std::int64_t>::max();

// The negation is done in unsigned arithmetic, so even the most negative value has a magnitude;
// for example -3 gives 3.
U128 magnitude(I128 x) { return x < 0 ? U128(0) - static_cast<U128>(x) : static_cast<U128>(x); }

// Binary gcd on 128 bits; gcd(0, b) = b.
U128 gcd(U128 a, U128 b) {
    if (a == 0) return b;
    if (b == 0) return a;
    // Counts trailing zeros across both 64-bit halves. Every call passes a nonzero value, as
    // __builtin_ctzll needs.
    auto trailing_zeros = [](U128 x) {
        const auto low = static_cast<std::uint64_t>(x);
        return low != 0 ? __builtin_ctzll(low) : 64 + __builtin_ctzll(static_cast<std::uint64_t>(x >> 64));
    };
    // Takes the power of two shared by a and b and restores it at the end. Trace of gcd(12, 18):
    // shift is 1 and a becomes 3; b goes 18→9→6→3→0, and the result is 3 << 1 = 6.
    const int shift = trailing_zeros(a | b);
    a >>= trailing_zeros(a);
    // a stays odd. Each pass makes b odd, keeps the smaller value in a, and puts the even
    // difference in b, until b reaches zero.
    do {
        b >>= trailing_zeros(b);
        if (a > b) {
            const U128 t = a;
            a = b;
            b = t;
        }
        b -= a;
    } while (b != 0);
    return a << shift;
}

// numerator / denominator (denominator > 0) in lowest terms, when the reduced
// parts fit.
std::optional<SmallRational> reduced(I128 numerator, U128 denominator) {
    // g is nonzero whenever the denominator is positive, so the divisions are defined.
    const U128 g = gcd(magnitude(numerator), denominator);
    const U128 den = denominator / g;
    // For example, a reduced denominator of 2^63 gives nullopt.
    if (den > static_cast<U128>(kMax)) return std::nullopt;
    const U128 num_magnitude = magnitude(numerator) / g;
    // The numerator may reach -2^63 but only 2^63 - 1 above zero.
    const U128 limit = numerator < 0 ? static_cast<U128>(kMax) + 1 : static_cast<U128>(kMax);
    if (num_magnitude > limit) return std::nullopt;
    // The sign is restored after the magnitude check.
    const I128 num = numerator < 0 ? -static_cast<I128>(num_magnitude) : static_cast<I128>(num_magnitude);
    return SmallRational{static_cast<std::int64_t>(num), static_cast<std::int64_t>(den)};
}

}  // namespace small_rational

// Succeeds only when both canonical parts fit in long, so any result is already in lowest terms
// with a positive denominator.
std::optional<SmallRational> small_rational_of(const ExactRational& q) {
    const mpz_srcptr num = mpq_numref(q.get_mpq_t());
    const mpz_srcptr den = mpq_denref(q.get_mpq_t());
    if (!mpz_fits_slong_p(num) || !mpz_fits_slong_p(den)) return std::nullopt;
    return SmallRational{mpz_get_si(num), mpz_get_si(den)};
}

// The parts are copied without canonicalizing, so q must already be reduced with a positive
// denominator for r to be a valid canonical mpq.
ExactRational rational_from_small(SmallRational q) {
    ExactRational r;
    mpz_set_si(mpq_numref(r.get_mpq_t()), q.numerator);
    mpz_set_si(mpq_denref(r.get_mpq_t()), q.denominator);
    return r;
}

// |parts| < 2^63 each, so every product is below 2^126 and a sum of two below
// 2^127: nothing overflows the 128-bit intermediates.
std::optional<SmallRational> small_add(SmallRational a, SmallRational b) {
    using small_rational::I128;
    using small_rational::U128;
    // With equal denominators only the numerators are added; for example 1/6 + 1/6 = 2/6, which
    // reduces to 1/3.
    if (a.denominator == b.denominator) {
        return small_rational::reduced(I128(a.numerator) + b.numerator, static_cast<U128>(a.denominator));
    }
    // Cross-multiplies; for example 1/2 + 1/3 = (1·3 + 1·2) / 6 = 5/6.
    const I128 num = I128(a.numerator) * b.denominator + I128(b.numerator) * a.denominator;
    return small_rational::reduced(num, static_cast<U128>(I128(a.denominator) * b.denominator));
}

std::optional<SmallRational> small_sub(SmallRational a, SmallRational b) {
    using small_rational::I128;
    using small_rational::U128;
    if (a.denominator == b.denominator) {
        return small_rational::reduced(I128(a.numerator) - b.numerator, static_cast<U128>(a.denominator));
    }
    const I128 num = I128(a.numerator) * b.denominator - I128(b.numerator) * a.denominator;
    return small_rational::reduced(num, static_cast<U128>(I128(a.denominator) * b.denominator));
}

std::optional<SmallRational> small_mul(SmallRational a, SmallRational b) {
    using small_rational::I128;
    using small_rational::U128;
    // |a.num·b.num| <= 2^126: fits.
    return small_rational::reduced(I128(a.numerator) * b.numerator, static_cast<U128>(I128(a.denominator) * b.denominator));
}

// Multiplies by the reciprocal and moves the sign to the numerator. For example (1/2) / (-3/4)
// gives num 4 and den -6, then -4/6, which reduces to -2/3.
std::optional<SmallRational> small_div(SmallRational a, SmallRational b) {
    using small_rational::I128;
    using small_rational::U128;
    I128 num = I128(a.numerator) * b.denominator;
    I128 den = I128(a.denominator) * b.numerator;
    if (den < 0) {
        num = -num;
        den = -den;
    }
    return small_rational::reduced(num, static_cast<U128>(den));
}

// Trace for 0.75: frexp gives 0.75 with exponent 0. The mantissa is 3·2^51 and the exponent -53.
// It has 51 trailing zeros, so the result is 3 · 2^-2 = 3/4.
std::optional<SmallRational> small_rational_from_double(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    if (x == 0.0) return SmallRational{0, 1};
    // x = mantissa · 2^exponent with a 53-bit integer mantissa, made odd.
    int binary_exponent = 0;
    const double fraction = std::frexp(x, &binary_exponent);
    auto mantissa = static_cast<std::int64_t>(std::ldexp(fraction, 53));
    int exponent = binary_exponent - 53;
    const int zeros = __builtin_ctzll(static_cast<std::uint64_t>(mantissa < 0 ? -mantissa : mantissa));
    mantissa >>= zeros;  // an arithmetic shift of a multiple of 2^zeros: exact
    exponent += zeros;
    if (exponent < 0) {
        // The denominator 2^62 is the largest power of two that still fits, so a value such as
        // 2^-70 gives nullopt.
        if (exponent < -62) return std::nullopt;
        return SmallRational{mantissa, std::int64_t{1} << -exponent};
    }
    if (exponent > 62) return std::nullopt;
    // An odd mantissa below 2^53 times at most 2^62 stays below 2^115, so the product fits in 128
    // bits before the int64 range check.
    const __int128 whole = static_cast<__int128>(mantissa) * (static_cast<__int128>(1) << exponent);
    if (whole > small_rational::kMax || whole < -small_rational::kMax - 1) return std::nullopt;
    return SmallRational{static_cast<std::int64_t>(whole), 1};
}

double small_rational_to_double(SmallRational q) {
    // Both parts exact as doubles: one IEEE division rounds the quotient to
    // nearest, ties to even, and a denominator of at most 2^53 keeps it normal.
    constexpr std::int64_t exact = std::int64_t{1} << 53;
    if (q.numerator >= -exact && q.numerator <= exact && q.denominator <= exact) {
        return static_cast<double>(q.numerator) / static_cast<double>(q.denominator);
    }
    // Even the most negative numerator has a magnitude of 2^63, which fits in uint64.
    const auto magnitude = static_cast<std::uint64_t>(small_rational::magnitude(q.numerator));
    return word_ratio_to_double(q.numerator < 0, magnitude, 0, static_cast<std::uint64_t>(q.denominator));
}

}  // namespace zv
