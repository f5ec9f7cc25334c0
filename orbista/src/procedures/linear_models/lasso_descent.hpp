// The float phase of the lasso (private to the linear models): a coordinate
// descent on the centred data whose only use is the active set and the signs
// it ends with; the exact phase works out the values.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace orbista::lasso_descent {

// Finite inputs of extreme size can make a float square or sum of the
// descent leave the double range; they are refused rather than answered as a
// defect.
inline constexpr std::string_view kRangeMessage = "the inputs are too large: a square or a sum leaves the range of doubles";

// The active columns in increasing order and whether each coefficient is
// positive (else negative).
struct ActiveSet {
    std::vector<std::size_t> columns;
    std::vector<bool> positive;
};

// xs: X's n × p Floats row by row; ys: y's n Floats; alpha as given. The
// descent counts the work steps of the same computation on the runtime's
// values, and fails where that fails: "a feature is constant", the range
// message, the unsettled descent on a large X, or the work limit.
zv::Result<ActiveSet> active_set(std::span<const double> xs, std::span<const double> ys, std::size_t p,
                                 const zv::RuntimeValue& alpha);

}  // namespace orbista::lasso_descent
