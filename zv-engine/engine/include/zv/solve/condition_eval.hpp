// The test of a procedure's condition: its diff formula, evaluated over the
// request's SI values, compared with zero.
#pragma once

#include "zv/solve/solve_maps.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// Whether the condition's diff stands in its op (">", "<", ">=", "<=", "!=")
// to zero. The real part counts only when evaluation succeeds and the
// imaginary part is at most 1e-12 * max(1, |re|); "!=" needs |x| > 1e-12; any
// other op, and NaN, never hold.
bool condition_holds(const Condition& condition, const ValueMap& values);

}  // namespace zv
