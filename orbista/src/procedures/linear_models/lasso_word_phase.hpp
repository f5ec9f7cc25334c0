// The lasso's exact phase on 128-bit integers (private to the linear models):
// the same integers as on big integers whenever they fit, which they do for
// inputs of ordinary size, so the common answer needs no GMP arithmetic.
#pragma once

#include "lasso_descent.hpp"

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <optional>
#include <span>
#include <vector>

namespace orbista::lasso_word_phase {

// The coefficients (Fractions, zero where inactive) and the intercept.
struct LassoFit {
    std::vector<zv::RuntimeValue> w;
    zv::RuntimeValue b;
};

// The exact phase for X's n × p Floats row by row, y's n Floats, alpha (an
// Int or a Float) and the descent's active set: the fit, or the rejection
// or work-limit error, with the work steps counted where the phase on big
// integers counts them. nullopt, with no step counted, when a number would
// not fit in 128 bits.
std::optional<zv::Result<LassoFit>> exact_fit(std::span<const double> xs, std::span<const double> ys, std::size_t p,
                                              const zv::RuntimeValue& alpha, const lasso_descent::ActiveSet& active);

}  // namespace orbista::lasso_word_phase
