// The exact road of the ratio means: every term added to one balanced exact
// sum of ratios (the mean of means adds each term over its mean's count), the
// final ratio divided once to its nearest double.
#include <orbista/procedures/ranking_metrics/ratio_means.hpp>

#include <orbista/framework/ratio_sum.hpp>

#include <zv/bignum/bignum.hpp>

#include <cstdint>
#include <utility>

namespace orbista::ratio_means {

namespace ratio_means_exact_impl {

// Adds each term of the mean over count · `over`.
void add_terms(RatioSum& sum, const RatioMean& mean, std::uint64_t over) {
    for (const UnitRatio& term : mean.terms) {
        zv::BigInteger denominator = zv::bigint_from_u64(term.denominator);
        if (over != 1) denominator *= zv::bigint_from_u64(over);
        sum.add(zv::bigint_from_u64(term.numerator), std::move(denominator));
    }
}

}  // namespace ratio_means_exact_impl

double exact_mean(const RatioMean& mean) {
    RatioSum sum;
    ratio_means_exact_impl::add_terms(sum, mean, 1);
    return sum.to_double(0, mean.count);
}

double exact_mean_of_means(std::span<const RatioMean> means) {
    RatioSum sum;
    for (const RatioMean& mean : means) ratio_means_exact_impl::add_terms(sum, mean, mean.count);
    return sum.to_double(0, means.size());
}

}  // namespace orbista::ratio_means
