// Doubles as big integers over a common power of two.
#include <orbista/framework/binary_scaled.hpp>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

namespace orbista {

namespace binary_scaled_impl {

// A non-zero finite double as an odd integer times a power of two.
struct OddTimesPower {
    std::int64_t odd;
    long power;
};

OddTimesPower odd_times_power(double x) {
    int e = 0;
    const double f = std::frexp(x, &e);  // x = f * 2^e, 0.5 <= |f| < 1
    std::int64_t significand = static_cast<std::int64_t>(std::ldexp(f, std::numeric_limits<double>::digits));
    long power = static_cast<long>(e) - std::numeric_limits<double>::digits;
    const int zeros = __builtin_ctzll(static_cast<unsigned long long>(significand < 0 ? -significand : significand));
    return {significand >> zeros, power + zeros};
}

// A quotient of more than 64 bits, its last bit or'ed with the sticky bit
// of what lies below it, still rounds to the double the exact value rounds
// to: the rounding position is far above that bit.
constexpr long kQuotientBits = 66;

// |numerator| * 2^exponent / denominator for two one-word magnitudes: a
// quotient of 56 or 57 bits in 128-bit arithmetic, the remainder folded into
// its last bit, converted once. Nothing when the result is not a normal
// double.
std::optional<double> word_ratio_to_double(std::uint64_t numerator, long exponent, std::uint64_t denominator) {
    const int numerator_bits = 64 - __builtin_clzll(numerator);
    const int denominator_bits = 64 - __builtin_clzll(denominator);
    const int shift = 56 + denominator_bits - numerator_bits;
    unsigned __int128 dividend = numerator;
    unsigned __int128 divisor = denominator;
    if (shift >= 0)
        dividend <<= shift;
    else
        divisor <<= -shift;
    const unsigned __int128 quotient = dividend / divisor;
    std::uint64_t bits = static_cast<std::uint64_t>(quotient);
    if (quotient * divisor != dividend) bits |= 1;
    const double rounded = static_cast<double>(bits);
    int binary_exponent = 0;
    std::frexp(rounded, &binary_exponent);
    const long scale = exponent - shift;
    const long result_exponent = static_cast<long>(binary_exponent) + scale;
    if (result_exponent <= DBL_MIN_EXP || result_exponent > DBL_MAX_EXP) return std::nullopt;
    return std::ldexp(rounded, static_cast<int>(scale));
}

}  // namespace binary_scaled_impl

BinaryScaled binary_scaled(std::span<const double> xs) {
    std::vector<binary_scaled_impl::OddTimesPower> parts(xs.size(), {0, 0});
    BinaryScaled scaled;
    bool any = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] == 0.0) continue;
        parts[i] = binary_scaled_impl::odd_times_power(xs[i]);
        if (!any || parts[i].power < scaled.exponent) scaled.exponent = parts[i].power;
        any = true;
    }
    scaled.digits.resize(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (parts[i].odd == 0) continue;
        zv::BigInteger& digit = scaled.digits[i];
        digit = static_cast<long>(parts[i].odd);
        mpz_mul_2exp(digit.get_mpz_t(), digit.get_mpz_t(), static_cast<mp_bitcnt_t>(parts[i].power - scaled.exponent));
    }
    return scaled;
}

zv::ExactRational scaled_ratio(const zv::BigInteger& numerator, long exponent, const zv::BigInteger& denominator) {
    zv::ExactRational q;
    mpz_set(mpq_numref(q.get_mpq_t()), numerator.get_mpz_t());
    mpz_set(mpq_denref(q.get_mpq_t()), denominator.get_mpz_t());
    if (exponent > 0) {
        mpz_mul_2exp(mpq_numref(q.get_mpq_t()), mpq_numref(q.get_mpq_t()), static_cast<mp_bitcnt_t>(exponent));
    } else if (exponent < 0) {
        mpz_mul_2exp(mpq_denref(q.get_mpq_t()), mpq_denref(q.get_mpq_t()), static_cast<mp_bitcnt_t>(-exponent));
    }
    q.canonicalize();
    return q;
}

double scaled_ratio_to_double(const zv::BigInteger& numerator, long exponent, const zv::BigInteger& denominator) {
    const int sign = mpz_sgn(numerator.get_mpz_t());
    if (sign == 0) return 0.0;
    if (mpz_size(numerator.get_mpz_t()) == 1 && mpz_size(denominator.get_mpz_t()) == 1) {
        if (const std::optional<double> quick = binary_scaled_impl::word_ratio_to_double(
                mpz_getlimbn(numerator.get_mpz_t(), 0), exponent, mpz_getlimbn(denominator.get_mpz_t(), 0)))
            return sign < 0 ? -*quick : *quick;
    }
    // |numerator| * 2^shift / denominator as a whole quotient of 66 or 67
    // bits with the remainder folded into its last bit; then 64 bits of it
    // with the bits below folded in the same way, which the conversion to
    // double rounds once, correctly.
    const long shift = binary_scaled_impl::kQuotientBits + static_cast<long>(mpz_sizeinbase(denominator.get_mpz_t(), 2)) -
                       static_cast<long>(mpz_sizeinbase(numerator.get_mpz_t(), 2));
    zv::BigInteger scaled;
    mpz_abs(scaled.get_mpz_t(), numerator.get_mpz_t());
    zv::BigInteger divisor = denominator;
    if (shift >= 0)
        mpz_mul_2exp(scaled.get_mpz_t(), scaled.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
    else
        mpz_mul_2exp(divisor.get_mpz_t(), divisor.get_mpz_t(), static_cast<mp_bitcnt_t>(-shift));
    zv::BigInteger quotient;
    zv::BigInteger remainder;
    mpz_tdiv_qr(quotient.get_mpz_t(), remainder.get_mpz_t(), scaled.get_mpz_t(), divisor.get_mpz_t());
    const long dropped = static_cast<long>(mpz_sizeinbase(quotient.get_mpz_t(), 2)) - 64;
    bool sticky = mpz_sgn(remainder.get_mpz_t()) != 0 || mpz_scan1(quotient.get_mpz_t(), 0) < static_cast<mp_bitcnt_t>(dropped);
    mpz_tdiv_q_2exp(quotient.get_mpz_t(), quotient.get_mpz_t(), static_cast<mp_bitcnt_t>(dropped));
    std::uint64_t top = 0;
    mpz_export(&top, nullptr, -1, sizeof top, 0, 0, quotient.get_mpz_t());
    if (sticky) top |= 1;
    const long scale = exponent - shift + dropped;
    // Exact scaling unless the result leaves the normal doubles: those few
    // take the general rounding.
    const double rounded = static_cast<double>(top);
    int binary_exponent = 0;
    std::frexp(rounded, &binary_exponent);
    const long result_exponent = static_cast<long>(binary_exponent) + scale;
    if (result_exponent <= DBL_MIN_EXP || result_exponent > DBL_MAX_EXP)
        return zv::rational_to_double(scaled_ratio(numerator, exponent, denominator));
    const double magnitude = std::ldexp(rounded, static_cast<int>(scale));
    return sign < 0 ? -magnitude : magnitude;
}

}  // namespace orbista
