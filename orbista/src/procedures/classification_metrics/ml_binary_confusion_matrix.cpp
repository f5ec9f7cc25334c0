// The four confusion counts of binary labels with the accuracy and the
// error rate. Counts are exact Ints and every rate an exact Fraction of them,
// so the only rounding is the final one of finalise_outputs.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classification_metrics/binary_counts.hpp>

#include "classification_counting.hpp"

#include <zv/py/arith.hpp>
#include <zv/pyfrac/fraction.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred (0/1 labels). Gives {"TP", "FP", "FN", "TN":
// ints, "accuracy", "error_rate": floats}.
Result<RuntimeValue> ml_binary_confusion_matrix(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y_true = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue y_pred = TRY(read_binary_labels("y_pred", args[1], 1));
    TRY_STATUS(require_same_length(y_true, y_pred, "y_true", "y_pred"));

    const auto counts = TRY(classification_counting::unpack_exactly(TRY(binary_counts(y_true, y_pred)), 4));
    const RuntimeValue& tp = counts[0];
    const RuntimeValue& fp = counts[1];
    const RuntimeValue& fn = counts[2];
    const RuntimeValue& tn = counts[3];
    const RuntimeValue n = TRY(zv::value_len(y_true));
    const RuntimeValue accuracy = TRY(zv::value_fraction(TRY(zv::value_add(tp, tn)), n));
    const RuntimeValue error_rate = TRY(zv::value_fraction(TRY(zv::value_add(fp, fn)), n));

    return finalise_outputs(shortcuts::named_dict(
        {{"TP", tp}, {"FP", fp}, {"FN", fn}, {"TN", tn}, {"accuracy", accuracy}, {"error_rate", error_rate}}));
}

DispatchEntry ml_binary_confusion_matrix_entry() {
    return {.key = "ml_binary_confusion_matrix",
            .computation = &ml_binary_confusion_matrix,
            .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
