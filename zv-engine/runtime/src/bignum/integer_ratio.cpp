#include <zv/bignum/integer_ratio.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zv {

namespace integer_ratio {

static_assert(GMP_NUMB_BITS == 64, "one limb is taken as one 64-bit word");

// Smallest subnormal: 2^kSubnormalExponent.
constexpr long kSubnormalExponent = DBL_MIN_EXP - DBL_MANT_DIG;  // -1074

double with_sign(bool negative, double magnitude) { return negative ? -magnitude : magnitude; }

// bits * 2^scale rounded once to a double. bits has at least 56 significant
// bits and its lowest bit is or'ed with the sticky bit of whatever the exact
// value has below it: the rounding position (bit 53 from the top, or higher
// for a subnormal) lies at least two bits above it, so the folded bit only
// ever breaks a false tie, as the exact tail would.
double rounded(std::uint64_t bits, long scale, bool negative) {
    const long width = 64 - __builtin_clzll(bits);
    const long top = width + scale;  // 2^(top-1) <= value < 2^top
    if (top > DBL_MAX_EXP) return with_sign(negative, std::numeric_limits<double>::infinity());
    if (top >= DBL_MIN_EXP) {
        // The conversion rounds to 53 bits; the scaling is exact, or
        // overflows to the infinity that rounding up past the largest double
        // must give.
        return with_sign(negative, std::ldexp(static_cast<double>(bits), static_cast<int>(scale)));
    }
    // Subnormal or zero: round to a whole multiple of the smallest subnormal.
    const long dropped = kSubnormalExponent - scale;  // > width - 53, so >= 3
    if (dropped > width) return with_sign(negative, 0.0);  // below half the smallest subnormal
    const unsigned __int128 wide = bits;
    const auto kept = static_cast<std::uint64_t>(wide >> dropped);
    const unsigned __int128 rest = wide & ((static_cast<unsigned __int128>(1) << dropped) - 1);
    const unsigned __int128 half = static_cast<unsigned __int128>(1) << (dropped - 1);
    const std::uint64_t steps = kept + ((rest > half || (rest == half && (kept & 1) != 0)) ? 1 : 0);
    return with_sign(negative, std::ldexp(static_cast<double>(steps), static_cast<int>(kSubnormalExponent)));
}

int bit_length(unsigned __int128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(x);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// A quotient of 66 or 67 bits keeps the rounding position well above the bit
// that the remainder folds into.
constexpr long kQuotientBits = 66;

}  // namespace integer_ratio

double wide_ratio_to_double(bool negative, unsigned __int128 numerator, long exponent, std::uint64_t denominator) {
    if (numerator == 0) return 0.0;
    const int numerator_bits = integer_ratio::bit_length(numerator);
    const int denominator_bits = 64 - __builtin_clzll(denominator);
    const int shift = 56 + denominator_bits - numerator_bits;
    if (shift >= 0) {
        // numerator * 2^shift / denominator: a quotient of 56 or 57 bits from
        // a dividend of at most 120 bits, the remainder folded into its last
        // bit.
        const unsigned __int128 dividend = numerator << shift;
        const unsigned __int128 quotient = dividend / denominator;
        auto bits = static_cast<std::uint64_t>(quotient);
        if (quotient * denominator != dividend) bits |= 1;
        return integer_ratio::rounded(bits, exponent - shift, negative);
    }
    // A whole quotient of at least 57 bits: its top 64 bits, with the bits
    // below and the remainder folded into the last one.
    const unsigned __int128 quotient = numerator / denominator;
    const bool inexact = quotient * denominator != numerator;
    const int dropped = std::max(0, integer_ratio::bit_length(quotient) - 64);
    auto bits = static_cast<std::uint64_t>(quotient >> dropped);
    const unsigned __int128 below = quotient & ((static_cast<unsigned __int128>(1) << dropped) - 1);
    if (inexact || below != 0) bits |= 1;
    return integer_ratio::rounded(bits, exponent + dropped, negative);
}

double word_ratio_to_double(bool negative, std::uint64_t numerator, long exponent, std::uint64_t denominator) {
    return wide_ratio_to_double(negative, numerator, exponent, denominator);
}

double integer_ratio_to_double(mpz_srcptr numerator, long exponent, mpz_srcptr denominator) {
    const int sign = mpz_sgn(numerator);
    if (sign == 0) return 0.0;
    if (mpz_size(numerator) == 1 && mpz_size(denominator) == 1)
        return word_ratio_to_double(sign < 0, mpz_getlimbn(numerator, 0), exponent, mpz_getlimbn(denominator, 0));
    // |numerator| * 2^shift / denominator as a whole quotient of 66 or 67
    // bits with the remainder folded into its last bit; then its top 64 bits
    // with the bits below folded in the same way.
    const long shift = integer_ratio::kQuotientBits + static_cast<long>(mpz_sizeinbase(denominator, 2)) -
                       static_cast<long>(mpz_sizeinbase(numerator, 2));
    mpz_t scaled;
    mpz_t divisor;
    mpz_t quotient;
    mpz_t remainder;
    mpz_init(scaled);
    mpz_init_set(divisor, denominator);
    mpz_init(quotient);
    mpz_init(remainder);
    mpz_abs(scaled, numerator);
    if (shift >= 0)
        mpz_mul_2exp(scaled, scaled, static_cast<mp_bitcnt_t>(shift));
    else
        mpz_mul_2exp(divisor, divisor, static_cast<mp_bitcnt_t>(-shift));
    mpz_tdiv_qr(quotient, remainder, scaled, divisor);
    const long dropped = static_cast<long>(mpz_sizeinbase(quotient, 2)) - 64;
    const bool sticky = mpz_sgn(remainder) != 0 || mpz_scan1(quotient, 0) < static_cast<mp_bitcnt_t>(dropped);
    mpz_tdiv_q_2exp(quotient, quotient, static_cast<mp_bitcnt_t>(dropped));
    std::uint64_t top = mpz_getlimbn(quotient, 0);
    if (sticky) top |= 1;
    mpz_clear(scaled);
    mpz_clear(divisor);
    mpz_clear(quotient);
    mpz_clear(remainder);
    return integer_ratio::rounded(top, exponent - shift + dropped, sign < 0);
}

}  // namespace zv
