// The two label lists of the multi-class metrics.
#include "multiclass_labels.hpp"

#include <orbista/framework/shared_readers.hpp>

#include "classification_counting.hpp"

#include <zv/py/arith.hpp>

#include <utility>

namespace orbista::multiclass_labels {

using zv::Result;
using zv::RuntimeValue;

Result<std::pair<RuntimeValue, RuntimeValue>> multiclass_read_labels(const RuntimeValue& y_true,
                                                                     const RuntimeValue& y_pred) {
    // y_true is read first, so when both lists are faulty the error reported names y_true; TRY
    // returns on the first failure.
    RuntimeValue truth = TRY(read_label_vector("y_true", y_true, 1));
    RuntimeValue predicted = TRY(read_label_vector("y_pred", y_pred, 1));
    // The lengths are compared only after both reads succeed, so a mismatch is reported only for
    // two well-formed lists.
    TRY_STATUS(require_same_length(truth, predicted, "y_true", "y_pred"));
    // The truth comes first in the pair, the order in which callers unpack it into y_true and
    // y_pred.
    return std::pair{std::move(truth), std::move(predicted)};
}

}  // namespace orbista::multiclass_labels
