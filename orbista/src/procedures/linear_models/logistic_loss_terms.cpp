// The exponential is only taken of −|z|, which lies in (−inf, 0]: it never
// overflows, and log1p then sees a value in [0, 1] (or a NaN), so neither
// math function has an error to raise.
#include <orbista/procedures/linear_models/logistic_loss_terms.hpp>

#include <orbista/framework/exact_sum.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace orbista {

zv::Result<double> logistic_product_sum(std::span<const double> x, std::span<const double> w,
                                        std::vector<double>& products) {
    const std::size_t terms = std::min(x.size(), w.size());
    products.resize(terms);
    for (std::size_t j = 0; j < terms; ++j) products[j] = x[j] * w[j];
    return exact_sum(products);
}

double logistic_loss_term(double z, double y) {
    const double m = z < 0.0 ? 0.0 : z;
    // The C library's exp and log1p are the math module's functions.
    return (m - z * y) + std::log1p(std::exp(-std::fabs(z)));
}

}  // namespace orbista
