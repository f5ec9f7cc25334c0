// The four cells of a binary confusion matrix counted from true and predicted
// 0/1 labels: the counting kernel of the binary confusion matrix and of the
// metrics at a score threshold.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// The Tuple of four Ints (TP, FP, FN, TN) over the pairs of zip(y_true,
// y_pred): TP true 1 and predicted 1, FP true 0 and predicted 1, FN true 1 and
// predicted 0, TN true 0 and predicted 0, labels compared by the runtime's
// equality (1.0 counts as 1). A pair holding any other label counts nowhere,
// the pairing stops at the shorter sequence, and empty inputs give four
// zeros. Checks no label and no length (the callers' readers do); the only
// errors are those of iterating a value that is not iterable.
zv::Result<zv::RuntimeValue> binary_counts(const zv::RuntimeValue& y_true, const zv::RuntimeValue& y_pred);

}  // namespace orbista
