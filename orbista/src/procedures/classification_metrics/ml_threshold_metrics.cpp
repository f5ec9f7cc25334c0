// The binary metrics of scores cut at a threshold: the labels predicted at
// the threshold, their confusion counts and the exact rates of them.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classification_metrics/binary_counts.hpp>

#include "classification_counting.hpp"
#include "count_ratios.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true (0/1 labels), scores, threshold (a score at or above it is
// positive). Gives {"TP", "FP", "FN", "TN": ints, "precision", "recall",
// "accuracy": floats}.
Result<RuntimeValue> ml_threshold_metrics(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& threshold = args[2];
    const RuntimeValue y_true = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue scores = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(y_true, scores, "y_true", "scores"));
    TRY_STATUS(require_finite("threshold", threshold));

    // A score equal to the threshold is a positive prediction; no tolerance.
    std::vector<RuntimeValue> predictions;
    for (const RuntimeValue& score : shortcuts::items_of(scores)) {
        predictions.push_back(zv::int_value(TRY(zv::value_le(threshold, score)) ? 1 : 0));
    }
    const auto counts =
        TRY(classification_counting::unpack_exactly(TRY(binary_counts(y_true, zv::list_value(std::move(predictions)))), 4));
    const RuntimeValue& tp = counts[0];
    const RuntimeValue& fp = counts[1];
    const RuntimeValue& fn = counts[2];
    const RuntimeValue& tn = counts[3];
    TRY_STATUS(ensure(TRY(count_ratios::binary_sum_positive(tp, fp)),
                      "no sample reaches the threshold: precision is undefined"));
    TRY_STATUS(
        ensure(TRY(count_ratios::binary_sum_positive(tp, fn)), "there are no actual positives: recall is undefined"));

    // The rates are computed before the dict: a failure (the work limit)
    // inside its entry list would leave the finished entries behind.
    const RuntimeValue precision = TRY(zv::value_fraction(tp, TRY(zv::value_add(tp, fp))));
    const RuntimeValue recall = TRY(zv::value_fraction(tp, TRY(zv::value_add(tp, fn))));
    const RuntimeValue accuracy = TRY(zv::value_fraction(TRY(zv::value_add(tp, tn)), TRY(zv::value_len(y_true))));
    return finalise_outputs(shortcuts::named_dict({
        {"TP", tp},
        {"FP", fp},
        {"FN", fn},
        {"TN", tn},
        {"precision", precision},
        {"recall", recall},
        {"accuracy", accuracy},
    }));
}

DispatchEntry ml_threshold_metrics_entry() {
    return {.key = "ml_threshold_metrics",
            .computation = &ml_threshold_metrics,
            .inputs = {"y_true", "scores", "threshold"}};
}

}  // namespace orbista
