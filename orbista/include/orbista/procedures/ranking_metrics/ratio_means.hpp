// The means of the ranking metrics without a Fraction per step: a mean of
// ratios of machine integers (the precisions hits/k of an average precision,
// the reciprocal ranks 1/rank) and a mean of such means, each rounded once to
// the double its exact Fraction gives. Exact sums of such ratios have
// denominators that grow with the number of terms, so adding Fractions one by
// one costs the square of the terms; here a fixed-point sum with an error
// bound settles almost every rounding in one pass, and the rest are summed
// exactly in a balanced tree, whose big products GMP multiplies in
// near-linear time.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbista::ratio_means {

// numerator / denominator with 0 <= numerator <= denominator and
// denominator > 0.
struct UnitRatio {
    std::uint64_t numerator = 0;
    std::uint64_t denominator = 1;
};

// The exact value (sum of terms) / count, for count > 0.
struct RatioMean {
    std::vector<UnitRatio> terms;
    std::uint64_t count = 1;
};

// Fraction bits of the fixed-point road: each term lies between two multiples
// of 2^-96, so the bound of a mean is a few such units wide, far inside a
// double's last bit; only a mean that close to the midpoint between two
// doubles is left to the exact road.
inline constexpr int kFractionBits = 96;

// The double nearest to the mean (ties to even), as its exact Fraction
// rounds: the fixed-point road when its bound settles the rounding, else the
// exact road.
double rounded_mean(const RatioMean& mean);

// The double nearest to (sum of the means) / means.size(), for at least one
// mean, as the exact Fraction of that mean of means rounds.
double rounded_mean_of_means(std::span<const RatioMean> means);

// The fixed-point road with fraction_bits (1 to 96) bits below the point:
// the mean lies in a closed interval whose ends are rounded; nullopt unless
// both ends round to the same double (the exact value between them then
// rounds to it too), and nullopt when a term is outside
// 0 <= numerator <= denominator < 2^32 or a sum would pass 128 bits.
std::optional<double> bounded_mean(const RatioMean& mean, int fraction_bits);
std::optional<double> bounded_mean_of_means(std::span<const RatioMean> means, int fraction_bits);

// The exact road: the ratios in one balanced exact sum (RatioSum), divided
// once to the nearest double.
double exact_mean(const RatioMean& mean);
double exact_mean_of_means(std::span<const RatioMean> means);

}  // namespace orbista::ratio_means
