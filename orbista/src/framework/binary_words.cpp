// Doubles as 64-bit integers over a common power of two.
#include <orbista/framework/binary_words.hpp>

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <limits>

namespace orbista {

namespace binary_words_impl {

// A non-zero finite double as an odd integer times a power of two.
struct OddPower {
    std::int64_t odd;
    long power;
};

OddPower odd_power_of(double x) {
    int e = 0;
    const double f = std::frexp(x, &e);  // x = f * 2^e, 0.5 <= |f| < 1
    const std::int64_t significand = static_cast<std::int64_t>(std::ldexp(f, std::numeric_limits<double>::digits));
    const long power = static_cast<long>(e) - std::numeric_limits<double>::digits;
    const int zeros = __builtin_ctzll(static_cast<unsigned long long>(significand < 0 ? -significand : significand));
    return {significand >> zeros, power + zeros};
}

int bit_length(unsigned __int128 x) {
    const auto high = static_cast<std::uint64_t>(x >> 64);
    if (high != 0) return 128 - __builtin_clzll(high);
    const auto low = static_cast<std::uint64_t>(x);
    return low == 0 ? 0 : 64 - __builtin_clzll(low);
}

// The quotient is carried to at least this many bits before it is cut to 64
// with the rest folded into its last bit: the rounding position of a double
// lies far above that bit, so the one conversion rounds correctly.
constexpr int kQuotientBits = 66;

}  // namespace binary_words_impl

std::optional<BinaryWords> binary_words(std::span<const double> xs, int max_bits) {
    std::vector<binary_words_impl::OddPower> parts(xs.size(), {0, 0});
    BinaryWords words;
    bool any = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] == 0.0) continue;
        parts[i] = binary_words_impl::odd_power_of(xs[i]);
        if (!any || parts[i].power < words.exponent) words.exponent = parts[i].power;
        any = true;
    }
    words.digits.resize(xs.size());
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const binary_words_impl::OddPower part = parts[i];
        if (part.odd == 0) continue;
        const long shift = part.power - words.exponent;
        const auto magnitude = static_cast<std::uint64_t>(part.odd < 0 ? -part.odd : part.odd);
        if (shift + (64 - __builtin_clzll(magnitude)) > max_bits) return std::nullopt;
        words.digits[i] = part.odd * (std::int64_t{1} << shift);
    }
    return words;
}

std::optional<double> word_ratio_to_double(__int128 numerator, long exponent, std::uint64_t denominator) {
    if (numerator == 0) return 0.0;
    const bool negative = numerator < 0;
    const unsigned __int128 magnitude =
        negative ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(numerator)
                 : static_cast<unsigned __int128>(numerator);
    // Whole quotient first, then 60 more bits at a time from the remainder
    // (below 2^64, so shifting it stays within 128 bits) until it is long
    // enough.
    unsigned __int128 quotient = magnitude / denominator;
    unsigned __int128 remainder = magnitude % denominator;
    long scale = exponent;
    while (binary_words_impl::bit_length(quotient) < binary_words_impl::kQuotientBits) {
        const int more = 60;
        const unsigned __int128 widened = remainder << more;
        quotient = (quotient << more) | (widened / denominator);
        remainder = widened % denominator;
        scale -= more;
    }
    const int dropped = binary_words_impl::bit_length(quotient) - 64;
    const unsigned __int128 dropped_mask = (static_cast<unsigned __int128>(1) << dropped) - 1;
    auto top = static_cast<std::uint64_t>(quotient >> dropped);
    if (remainder != 0 || (quotient & dropped_mask) != 0) top |= 1;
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
