// Pieces the plain and the bounded evaluator share.
#pragma once

#include "zv/base/complex_parts.hpp"
#include "zv/formula/formula_eval.hpp"

namespace zv::formula {

// (a + bi)(c + di); when b and d are both 0 the result is (a·c, 0), so that a
// product of real factors stays exactly real.
inline ComplexParts multiply_complex(ComplexParts x, ComplexParts y) {
    if (x.im == 0.0 && y.im == 0.0) return {x.re * y.re, 0.0};
    return {x.re * y.re - x.im * y.im, y.re * x.im + x.re * y.im};
}

// The plain value of a call node (argument, then function; log of a power by
// its own rule). The bounded evaluator takes a call's value from here.
FormulaEval eval_call(const CallNode& call, const ValueMap& values);

}  // namespace zv::formula
