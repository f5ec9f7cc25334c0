// The machine-word form of binary_scaled: finite doubles as 64-bit integers
// over one common power of two when every such integer is short enough, so
// that the exact sums, products and ratios of a small computation run in
// 128-bit arithmetic without GMP.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbista {

// Finite doubles x_i as digits[i] * 2^exponent, the exponent that of the
// lowest set bit among the non-zero doubles (0 when every double is zero).
struct WordScaled {
    std::vector<std::int64_t> digits;
    long exponent = 0;
};

// The caller passes finite doubles only. nullopt when a digit would need
// more than digit_bits bits of magnitude (digit_bits <= 62).
std::optional<WordScaled> word_scaled(std::span<const double> xs, int digit_bits);

// The double nearest to numerator * 2^exponent / denominator (ties to even),
// as scaled_ratio_to_double gives it; denominator > 0.
double word_scaled_ratio_to_double(__int128 numerator, long exponent, unsigned __int128 denominator);

}  // namespace orbista
