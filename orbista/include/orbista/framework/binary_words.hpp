// Exact arithmetic on read doubles in machine words: a column of finite
// doubles whose digits over one common power of two fit in 64 bits is summed
// and multiplied in 128-bit integers, and a ratio of such integers is rounded
// once to the nearest double. Callers whose values do not fit take the
// general path of binary_scaled or of Fractions; both give the same doubles.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbista {

// Finite doubles x_i as digits[i] * 2^exponent: the exponent is that of the
// lowest set bit among the non-zero doubles (0 when every double is zero).
struct BinaryWords {
    std::vector<std::int64_t> digits;
    long exponent = 0;
};

// Nothing when a digit would need more than `max_bits` bits besides its sign
// (at most 62). The caller passes finite doubles only.
std::optional<BinaryWords> binary_words(std::span<const double> xs, int max_bits);

// The double nearest to numerator * 2^exponent / denominator (ties to even),
// denominator > 0; 0.0 for a zero numerator. Nothing when the result is not
// a normal double (it would overflow, or be subnormal and need the general
// rounding).
std::optional<double> word_ratio_to_double(__int128 numerator, long exponent, std::uint64_t denominator);

}  // namespace orbista
