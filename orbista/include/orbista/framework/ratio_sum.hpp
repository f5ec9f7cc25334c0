// An exact sum of integer ratios held as numerators over products of their
// denominators (no reduction per term), rounded once at the end: the value of
// the sum of the reduced Fractions, without their gcds.
#pragma once

#include <zv/bignum/bignum.hpp>

#include <vector>

namespace orbista {

// Terms are combined in pairs of equal standing, like the carries of a binary
// counter, so that the products grow in a balanced tree: n terms of b bits
// cost about n·b·log n word steps, not the n²·b of one running product.
class RatioSum {
public:
    // numerator / denominator, denominator > 0 (taken over, not copied, when
    // the caller passes temporaries).
    void add(zv::BigInteger numerator, zv::BigInteger denominator);
    // The double nearest to the sum · 2^exponent / divisor (0.0 for no
    // terms); divisor > 0.
    double to_double(long exponent, unsigned long divisor);

private:
    struct Partial {
        zv::BigInteger numerator;
        zv::BigInteger denominator;
        unsigned terms_log2 = 0;  // the partial holds 2^terms_log2 terms
    };
    // Folds the top partial into the one below it.
    void fold_top();

    std::vector<Partial> partials_;  // terms_log2 strictly decreasing
    zv::BigInteger scratch_;
};

}  // namespace orbista
