// Doubles as big integers over a common power of two.
#include <orbista/framework/binary_scaled.hpp>

#include <zv/bignum/integer_ratio.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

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
    // Shifting out only zero bits divides exactly, so negative significands keep their value and
    // sign.
    return {significand >> zeros, power + zeros};
}

}  // namespace binary_scaled_impl

BinaryScaled binary_scaled(std::span<const double> xs) {
    // Zero entries keep {0, 0}, which the second loop recognises by odd == 0.
    std::vector<binary_scaled_impl::OddTimesPower> parts(xs.size(), {0, 0});
    BinaryScaled scaled;
    bool any = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] == 0.0) continue;
        parts[i] = binary_scaled_impl::odd_times_power(xs[i]);
        // The common exponent is the smallest power among the non-zero entries, so every shift
        // below is non-negative.
        if (!any || parts[i].power < scaled.exponent) scaled.exponent = parts[i].power;
        any = true;
    }
    scaled.digits.resize(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (parts[i].odd == 0) continue;
        zv::BigInteger& digit = scaled.digits[i];
        digit = static_cast<long>(parts[i].odd);
        // Example: {6.0, 0.5} are 3*2^1 and 1*2^-1, so the exponent is -1 and the digits are 12
        // and 1.
        mpz_mul_2exp(digit.get_mpz_t(), digit.get_mpz_t(), static_cast<mp_bitcnt_t>(parts[i].power - scaled.exponent));
    }
    return scaled;
}

// Gives numerator * 2^exponent / denominator exactly, for a non-zero denominator. The power goes
// onto the numerator or the denominator so that both stay integers.
zv::ExactRational scaled_ratio(const zv::BigInteger& numerator, long exponent, const zv::BigInteger& denominator) {
    zv::ExactRational q;
    mpz_set(mpq_numref(q.get_mpq_t()), numerator.get_mpz_t());
    mpz_set(mpq_denref(q.get_mpq_t()), denominator.get_mpz_t());
    if (exponent > 0) {
        mpz_mul_2exp(mpq_numref(q.get_mpq_t()), mpq_numref(q.get_mpq_t()), static_cast<mp_bitcnt_t>(exponent));
    } else if (exponent < 0) {
        mpz_mul_2exp(mpq_denref(q.get_mpq_t()), mpq_denref(q.get_mpq_t()), static_cast<mp_bitcnt_t>(-exponent));
    }
    // Reduces the fraction and moves any sign to the numerator, the form GMP requires before the
    // rational is used.
    q.canonicalize();
    return q;
}

double scaled_ratio_to_double(const zv::BigInteger& numerator, long exponent, const zv::BigInteger& denominator) {
    return zv::integer_ratio_to_double(numerator.get_mpz_t(), exponent, denominator.get_mpz_t());
}

}  // namespace orbista
