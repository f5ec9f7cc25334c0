// Doubles as machine integers over a common power of two, and the correctly
// rounded quotient of a 128-bit numerator by a 64-bit denominator.
#include <orbista/framework/binary_scaled_words.hpp>

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

namespace orbista {

namespace binary_scaled_words_impl {

// Digits stay below 2^62, so that sums of many of them and their products
// with counts stay far inside 128 bits.
constexpr long kDigitBits = 62;

// The quotient is formed to at least this many bits, its last bit or'ed with
// the sticky bit of the remainder: the rounding position of a double lies far
// above it.
constexpr int kQuotientBits = 66;

int bit_length(unsigned __int128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - std::countl_zero(high);
    return 64 - std::countl_zero(static_cast<std::uint64_t>(x));
}

}  // namespace binary_scaled_words_impl

std::optional<WordScaled> word_scaled(std::span<const double> xs) {
    using binary_scaled_words_impl::kDigitBits;
    long lowest = 0;
    long highest = 0;
    bool any = false;
    for (const double x : xs) {
        if (x == 0.0) continue;
        int e = 0;
        const double f = std::frexp(x, &e);  // |x| = |f| 2^e, 0.5 <= |f| < 1
        const auto significand = static_cast<std::uint64_t>(std::fabs(std::ldexp(f, std::numeric_limits<double>::digits)));
        const long low = static_cast<long>(e) - std::numeric_limits<double>::digits + std::countr_zero(significand);
        if (!any || low < lowest) lowest = low;
        if (!any || e > highest) highest = e;
        any = true;
    }
    if (any && highest - lowest > kDigitBits) return std::nullopt;
    WordScaled scaled;
    scaled.exponent = lowest;
    scaled.digits.reserve(xs.size());
    // Exact: each value is a whole multiple of 2^lowest below 2^62 of them.
    for (const double x : xs) scaled.digits.push_back(static_cast<std::int64_t>(std::ldexp(x, static_cast<int>(-lowest))));
    return scaled;
}

std::optional<double> wide_ratio_to_double(__int128 numerator, long exponent, std::uint64_t denominator) {
    using binary_scaled_words_impl::bit_length;
    using binary_scaled_words_impl::kQuotientBits;
    if (numerator == 0) return 0.0;
    const bool negative = numerator < 0;
    const unsigned __int128 magnitude =
        negative ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(numerator)
                 : static_cast<unsigned __int128>(numerator);
    unsigned __int128 quotient = magnitude / denominator;
    unsigned __int128 remainder = magnitude % denominator;
    // Extend the quotient below its units by whole divisions of the
    // remainder (below 2^64, so 63 more bits at a time fit).
    long scale = exponent;
    while (bit_length(quotient) < kQuotientBits) {
        const int more = std::min(63, kQuotientBits - bit_length(quotient));
        const unsigned __int128 widened = remainder << more;
        quotient = (quotient << more) | (widened / denominator);
        remainder = widened % denominator;
        scale -= more;
    }
    // The top 64 bits, everything below folded into the last one.
    const int dropped = bit_length(quotient) - 64;
    const unsigned __int128 low_mask = (static_cast<unsigned __int128>(1) << dropped) - 1;
    auto top = static_cast<std::uint64_t>(quotient >> dropped);
    if (remainder != 0 || (quotient & low_mask) != 0) top |= 1;
    scale += dropped;
    const double rounded = static_cast<double>(top);
    int binary_exponent = 0;
    std::frexp(rounded, &binary_exponent);
    const long result_exponent = static_cast<long>(binary_exponent) + scale;
    if (result_exponent <= DBL_MIN_EXP || result_exponent > DBL_MAX_EXP) return std::nullopt;
    const double value = std::ldexp(rounded, static_cast<int>(scale));
    return negative ? -value : value;
}

}  // namespace orbista
