// Doubles as machine integers over one common power of two, for the usual
// data whose values span few binary digits: the word-sized counterpart of
// binary_scaled, with the correctly rounded quotient of a 128-bit numerator.
// Callers keep the big-integer road for what does not fit.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbista {

// Finite doubles x_i as digits[i] * 2^exponent, the exponent that of the
// lowest set bit among the non-zero doubles (0 when all are zero): the same
// digits as binary_scaled, when every digit stays below 2^62.
struct WordScaled {
    std::vector<std::int64_t> digits;
    long exponent = 0;
};
std::optional<WordScaled> word_scaled(std::span<const double> xs);

// The double nearest to numerator * 2^exponent / denominator (ties to even),
// as scaled_ratio_to_double gives it; denominator > 0. Nothing when the
// result is not a normal double (or zero), for the big-integer road.
std::optional<double> wide_ratio_to_double(__int128 numerator, long exponent, std::uint64_t denominator);

}  // namespace orbista
