// Doubles as 64-bit integers over a common power of two.
#include <orbista/framework/word_scaled.hpp>

#include <zv/bignum/integer_ratio.hpp>
#include <zv/bignum/small_rational.hpp>

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <optional>

namespace orbista {

namespace word_scaled_impl {

// A non-zero finite double as an odd integer times a power of two: the exact
// fraction of the double has an odd numerator over a power of two, or is an
// integer. nullopt when that fraction does not fit machine words.
struct OddTimesPower {
    std::int64_t odd = 0;
    long power = 0;
};

std::optional<OddTimesPower> odd_times_power(double x) {
    const std::optional<zv::SmallRational> q = zv::small_rational_from_double(x);
    if (!q) return std::nullopt;
    if (q->denominator != 1)
        return OddTimesPower{q->numerator, -static_cast<long>(__builtin_ctzll(static_cast<std::uint64_t>(q->denominator)))};
    // The trailing zeros of a two's complement are those of its magnitude.
    const int zeros = __builtin_ctzll(static_cast<std::uint64_t>(q->numerator));
    return OddTimesPower{q->numerator >> zeros, zeros};
}

int bit_length(std::uint64_t x) { return x == 0 ? 0 : 64 - __builtin_clzll(x); }

}  // namespace word_scaled_impl

std::optional<WordScaled> word_scaled(std::span<const double> xs, int digit_bits) {
    std::vector<word_scaled_impl::OddTimesPower> parts(xs.size());
    WordScaled scaled;
    bool any = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] == 0.0) continue;
        const std::optional<word_scaled_impl::OddTimesPower> part = word_scaled_impl::odd_times_power(xs[i]);
        if (!part) return std::nullopt;
        parts[i] = *part;
        if (!any || part->power < scaled.exponent) scaled.exponent = part->power;
        any = true;
    }
    scaled.digits.resize(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (parts[i].odd == 0) continue;
        const std::int64_t odd = parts[i].odd;
        const long shift = parts[i].power - scaled.exponent;
        const auto magnitude = static_cast<std::uint64_t>(odd < 0 ? -odd : odd);
        if (word_scaled_impl::bit_length(magnitude) + shift > digit_bits) return std::nullopt;
        scaled.digits[i] = odd * (std::int64_t{1} << shift);
    }
    return scaled;
}

double word_scaled_ratio_to_double(__int128 numerator, long exponent, unsigned __int128 denominator) {
    const bool negative = numerator < 0;
    const unsigned __int128 magnitude =
        negative ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(numerator)
                 : static_cast<unsigned __int128>(numerator);
    if ((denominator >> 64) == 0)
        return zv::wide_ratio_to_double(negative, magnitude, exponent, static_cast<std::uint64_t>(denominator));
    // Two-word denominators: read-only GMP views of the words, no copies.
    const mp_limb_t numerator_limbs[2] = {static_cast<mp_limb_t>(magnitude), static_cast<mp_limb_t>(magnitude >> 64)};
    const mp_limb_t denominator_limbs[2] = {static_cast<mp_limb_t>(denominator), static_cast<mp_limb_t>(denominator >> 64)};
    mpz_t n;
    mpz_t d;
    const mp_size_t numerator_size = (magnitude >> 64) != 0 ? 2 : (magnitude != 0 ? 1 : 0);
    mpz_roinit_n(n, numerator_limbs, negative ? -numerator_size : numerator_size);
    mpz_roinit_n(d, denominator_limbs, 2);
    return zv::integer_ratio_to_double(n, exponent, d);
}

}  // namespace orbista
