// The fixed-point road of the ratio means and the choice between the roads.
// Bounds low <= value · 2^F <= high are kept in 128-bit words: each term n/d
// lies between floor(n · 2^F / d) and the ceiling of the same, and a division
// by a count c keeps low rounded down and high rounded up.
#include <orbista/procedures/ranking_metrics/ratio_means.hpp>

#include <zv/bignum/integer_ratio.hpp>

namespace orbista::ratio_means {

namespace ratio_means_impl {

using Word = unsigned __int128;

// low <= value · 2^F <= high.
struct FixedBound {
    Word low = 0;
    Word high = 0;
};

Word divided_up(Word x, std::uint64_t divisor) { return x / divisor + (x % divisor != 0 ? 1 : 0); }

// The bound of a sum of terms; nullopt for a term outside
// 0 <= n <= d < 2^32 (its n · 2^F might not fit) or a sum past 128 bits.
std::optional<FixedBound> bounded_sum(std::span<const UnitRatio> terms, int fraction_bits) {
    FixedBound sum;
    for (const UnitRatio& term : terms) {
        if (term.denominator == 0 || (term.denominator >> 32) != 0 || term.numerator > term.denominator)
            return std::nullopt;
        const Word scaled = static_cast<Word>(term.numerator) << fraction_bits;
        if (__builtin_add_overflow(sum.low, scaled / term.denominator, &sum.low) ||
            __builtin_add_overflow(sum.high, divided_up(scaled, term.denominator), &sum.high)) {
            return std::nullopt;
        }
    }
    return sum;
}

// The double that every value in [low, high] / (count · 2^F) rounds to, when
// both ends round to the same one: rounding is monotone, so the exact value
// between them rounds to it too.
std::optional<double> settled_rounding(FixedBound bound, std::uint64_t count, int fraction_bits) {
    const double lower = zv::wide_ratio_to_double(false, bound.low, -fraction_bits, count);
    const double upper = zv::wide_ratio_to_double(false, bound.high, -fraction_bits, count);
    if (lower != upper) return std::nullopt;
    return lower;
}

}  // namespace ratio_means_impl

std::optional<double> bounded_mean(const RatioMean& mean, int fraction_bits) {
    const std::optional<ratio_means_impl::FixedBound> sum = ratio_means_impl::bounded_sum(mean.terms, fraction_bits);
    if (!sum) return std::nullopt;
    return ratio_means_impl::settled_rounding(*sum, mean.count, fraction_bits);
}

std::optional<double> bounded_mean_of_means(std::span<const RatioMean> means, int fraction_bits) {
    ratio_means_impl::FixedBound total;
    for (const RatioMean& mean : means) {
        const std::optional<ratio_means_impl::FixedBound> sum = ratio_means_impl::bounded_sum(mean.terms, fraction_bits);
        if (!sum) return std::nullopt;
        if (__builtin_add_overflow(total.low, sum->low / mean.count, &total.low) ||
            __builtin_add_overflow(total.high, ratio_means_impl::divided_up(sum->high, mean.count), &total.high)) {
            return std::nullopt;
        }
    }
    return ratio_means_impl::settled_rounding(total, means.size(), fraction_bits);
}

double rounded_mean(const RatioMean& mean) {
    if (const std::optional<double> settled = bounded_mean(mean, kFractionBits)) return *settled;
    return exact_mean(mean);
}

double rounded_mean_of_means(std::span<const RatioMean> means) {
    if (const std::optional<double> settled = bounded_mean_of_means(means, kFractionBits)) return *settled;
    return exact_mean_of_means(means);
}

}  // namespace orbista::ratio_means
