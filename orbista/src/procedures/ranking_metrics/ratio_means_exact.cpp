// The exact road of the ratio means: a sum of ratios taken by halves,
// a/b + c/d = (a·d + c·b) / (b·d) without reducing, so that the operands of
// each level together hold about as many bits as the terms and the work is
// that of a few big products per level; the final ratio is divided once to
// its nearest double.
#include <orbista/procedures/ranking_metrics/ratio_means.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/bignum/integer_ratio.hpp>

#include <cstddef>

namespace orbista::ratio_means {

namespace ratio_means_exact_impl {

// numerator / denominator, not reduced; denominator > 0.
struct BigRatio {
    zv::BigInteger numerator;
    zv::BigInteger denominator;
};

// The sum of ratio_at(i) for i in [begin, end).
template <class RatioAt>
BigRatio sum_by_halves(std::size_t begin, std::size_t end, const RatioAt& ratio_at) {
    if (begin == end) return {zv::BigInteger(0), zv::BigInteger(1)};
    if (end - begin == 1) return ratio_at(begin);
    const std::size_t middle = begin + (end - begin) / 2;
    BigRatio left = sum_by_halves(begin, middle, ratio_at);
    const BigRatio right = sum_by_halves(middle, end, ratio_at);
    left.numerator *= right.denominator;
    mpz_addmul(left.numerator.get_mpz_t(), right.numerator.get_mpz_t(), left.denominator.get_mpz_t());
    left.denominator *= right.denominator;
    return left;
}

// The exact mean as one unreduced ratio.
BigRatio exact_ratio(const RatioMean& mean) {
    BigRatio sum = sum_by_halves(0, mean.terms.size(), [&](std::size_t i) {
        return BigRatio{zv::bigint_from_u64(mean.terms[i].numerator), zv::bigint_from_u64(mean.terms[i].denominator)};
    });
    sum.denominator *= zv::bigint_from_u64(mean.count);
    return sum;
}

double nearest_double(const BigRatio& ratio) {
    return zv::integer_ratio_to_double(ratio.numerator.get_mpz_t(), 0, ratio.denominator.get_mpz_t());
}

}  // namespace ratio_means_exact_impl

double exact_mean(const RatioMean& mean) {
    return ratio_means_exact_impl::nearest_double(ratio_means_exact_impl::exact_ratio(mean));
}

double exact_mean_of_means(std::span<const RatioMean> means) {
    ratio_means_exact_impl::BigRatio sum = ratio_means_exact_impl::sum_by_halves(
        0, means.size(), [&](std::size_t i) { return ratio_means_exact_impl::exact_ratio(means[i]); });
    sum.denominator *= zv::bigint_from_u64(means.size());
    return ratio_means_exact_impl::nearest_double(sum);
}

}  // namespace orbista::ratio_means
