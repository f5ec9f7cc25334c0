// The inputs of the linear decision functions w·x + b (private to the linear
// models).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::decision_inputs {

struct DecisionInputs {
    zv::RuntimeValue weights;  // w as a new list of Floats
    zv::RuntimeValue rows;     // X as a new list of new lists of Floats
};

// read_number_vector of "w", then b finite, then read_matrix of "X", then "w
// needs one weight per column of X".
zv::Result<DecisionInputs> read_decision_inputs(const zv::RuntimeValue& w, const zv::RuntimeValue& b,
                                                const zv::RuntimeValue& X);

}  // namespace orbista::decision_inputs
