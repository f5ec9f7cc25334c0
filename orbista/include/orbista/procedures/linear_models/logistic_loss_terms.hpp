// The logistic loss on doubles, shared by the logistic fit's objective and
// the logistic loss gradient: the score sum of one row and the loss of one
// sample in the form whose exponential never sees a positive argument. Every
// operation is the IEEE operation the runtime's Floats make, so the doubles
// are the ones a computation on Floats gives.
#pragma once

#include <zv/base/result.hpp>

#include <span>
#include <vector>

namespace orbista {

// fsum(x_j·w_j for j below the shorter length): each product one IEEE
// multiplication, the sum exactly rounded, with the values and errors of the
// runtime's fsum. `products` is scratch space, reused across calls.
zv::Result<double> logistic_product_sum(std::span<const double> x, std::span<const double> w,
                                        std::vector<double>& products);

// The loss of one sample with score z and label y, log(1 + e^z) − y·z, as
// (max(z, 0.0) − z·y) + log1p(exp(−|z|)). The max is the runtime's: z unless
// z < 0.0, so a NaN score stays NaN. Fails for nothing; the runtime's max
// counts one comparison step, which the caller counts.
double logistic_loss_term(double z, double y);

}  // namespace orbista
