// The inputs of the linear decision functions, read and checked in the order
// their messages are documented.
#include "decision_inputs.hpp"

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

namespace orbista::decision_inputs {

using zv::Result;
using zv::RuntimeValue;

Result<DecisionInputs> read_decision_inputs(const RuntimeValue& w, const RuntimeValue& b, const RuntimeValue& X) {
    DecisionInputs inputs;
    inputs.weights = TRY(read_number_vector("w", w, 1));
    TRY_STATUS(require_finite("b", b));
    inputs.rows = TRY(read_matrix("X", X, 1, 1));
    const RuntimeValue first_row = TRY(zv::value_getitem(inputs.rows, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(first_row)), TRY(zv::value_len(inputs.weights))),
                      "w needs one weight per column of X"));
    return inputs;
}

}  // namespace orbista::decision_inputs
