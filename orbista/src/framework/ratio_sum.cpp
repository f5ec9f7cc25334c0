/*
 * Sums fractions exactly as pairs of big-integer numerator and denominator, held on a stack like a
 * binary counter so that each fold joins partials built from the same number of terms. to_double
 * folds what remains into one fraction and converts it, and that fraction stays as the only
 * partial.
 */
#include <orbista/framework/ratio_sum.hpp>

#include <zv/bignum/integer_ratio.hpp>

#include <gmp.h>

#include <utility>

namespace orbista {

void RatioSum::add(zv::BigInteger numerator, zv::BigInteger denominator) {
    partials_.push_back({std::move(numerator), std::move(denominator), 0});
    // terms_log2 falls strictly from bottom to top; e.g. a fourth add turns [1, 0, 0] into [1, 1]
    // and then into [2].
    while (partials_.size() >= 2 && partials_.back().terms_log2 == partials_[partials_.size() - 2].terms_log2) {
        fold_top();
        ++partials_.back().terms_log2;
    }
}

void RatioSum::fold_top() {
    Partial top = std::move(partials_.back());
    partials_.pop_back();
    Partial& below = partials_.back();
    // a/b + c/d = (a·d + c·b) / (b·d)
    mpz_mul(below.numerator.get_mpz_t(), below.numerator.get_mpz_t(), top.denominator.get_mpz_t());
    mpz_addmul(below.numerator.get_mpz_t(), top.numerator.get_mpz_t(), below.denominator.get_mpz_t());
    // No common factor is removed, so the denominator is the product of the two denominators.
    mpz_mul(below.denominator.get_mpz_t(), below.denominator.get_mpz_t(), top.denominator.get_mpz_t());
}

double RatioSum::to_double(long exponent, unsigned long divisor) {
    if (partials_.empty()) return 0.0;
    while (partials_.size() >= 2) fold_top();
    const Partial& sum = partials_.front();
    // scratch_ takes the denominator scaled by divisor, so the stored sum itself stays unscaled.
    mpz_mul_ui(scratch_.get_mpz_t(), sum.denominator.get_mpz_t(), divisor);
    return zv::integer_ratio_to_double(sum.numerator.get_mpz_t(), exponent, scratch_.get_mpz_t());
}

}  // namespace orbista
