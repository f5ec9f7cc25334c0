// The two labellings a clustering comparison reads, checked in the order
// their messages are documented.
#include "labellings.hpp"

#include <orbista/framework/shared_readers.hpp>

namespace orbista::labellings {

using zv::Result;
using zv::RuntimeValue;

Result<std::pair<RuntimeValue, RuntimeValue>> read_labellings(const RuntimeValue& labels_true,
                                                              const RuntimeValue& labels_pred) {
    RuntimeValue truth = TRY(read_label_vector("labels_true", labels_true, 1));
    RuntimeValue predicted = TRY(read_label_vector("labels_pred", labels_pred, 1));
    TRY_STATUS(require_same_length(truth, predicted, "labels_true", "labels_pred"));
    TRY_STATUS(require_two_clusters(truth, predicted));
    return std::pair{std::move(truth), std::move(predicted)};
}

}  // namespace orbista::labellings
