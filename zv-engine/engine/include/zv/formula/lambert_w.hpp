// Real Lambert W on its two real branches.
#pragma once

#include "zv/base/text_failure.hpp"

namespace zv {

// Real Lambert W of x on branch 0 (lower false) or branch -1 (lower true).
// Failures: "LambertW of NaN", "LambertW below -1/e has no real value", "the
// lower branch of LambertW is real only for -1/e <= x < 0", "LambertW did not
// converge".
TextResult<double> lambert_w(double x, bool lower);

}  // namespace zv
