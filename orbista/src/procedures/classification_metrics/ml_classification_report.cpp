// The classification report: the exact per-class scores of the shared
// kernel and their macro-averaged F1, averaged as exact fractions so that it
// is rounded once, not computed from the rounded per-class values.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classification_metrics/per_class_scores.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>

#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred (whole-number labels of equal length). Gives
// {"classes", "precision", "recall", "f1", "support", "macro_f1"}; an
// undefined ratio counts as 0.
Result<RuntimeValue> ml_classification_report(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y_true = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue y_pred = TRY(read_label_vector("y_pred", args[1], 1));
    TRY_STATUS(require_same_length(y_true, y_pred, "y_true", "y_pred"));

    const auto scores = shortcuts::items_of(TRY(per_class_scores(y_true, y_pred)));
    if (scores.size() != 5) return zv::other_error("unpack");
    const RuntimeValue& f1 = scores[3];
    // There is at least one class, so the mean is defined; a class met only
    // among the predictions counts with F1 0.
    const RuntimeValue macro_f1 = TRY(zv::value_truediv(TRY(zv::value_sum(f1)), TRY(zv::value_len(f1))));
    return finalise_outputs(shortcuts::named_dict({{"classes", scores[0]},
                                                   {"precision", scores[1]},
                                                   {"recall", scores[2]},
                                                   {"f1", f1},
                                                   {"support", scores[4]},
                                                   {"macro_f1", macro_f1}}));
}

DispatchEntry ml_classification_report_entry() {
    return {.key = "ml_classification_report", .computation = &ml_classification_report, .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
