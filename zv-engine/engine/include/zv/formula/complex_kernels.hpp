// The complex logarithm and power behind both formula evaluators. A real base
// with a real exponent stays on the real line where it can, so that ordinary
// formulas never pick up a stray imaginary part from a round trip through
// polar form.
#pragma once

#include "zv/base/complex_parts.hpp"

namespace zv {

// z^w on the principal branch; a real base with a real exponent stays real
// where it can (a positive base, or an integral exponent).
ComplexParts principal_power(ComplexParts z, ComplexParts w);

// The principal logarithm; log of 0 is (-inf, 0).
ComplexParts principal_log(ComplexParts z);

}  // namespace zv
