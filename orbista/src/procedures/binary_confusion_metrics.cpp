// The binary metrics of the four confusion counts. Counts are exact Ints and
// every rate an exact Fraction of them, so the only rounding is the final
// one of finalise_outputs.
#include <orbista/procedures/binary_confusion_metrics.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/binary_counts.hpp>

#include "classification_counting.hpp"
#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// 0 < a + b, the test that a ratio over a + b is defined.
Result<bool> binary_sum_positive(const RuntimeValue& a, const RuntimeValue& b) {
    // Returns false for a zero sum, for example TP = FP = 0. Callers reject on that before any
    // fraction over the sum is formed.
    return zv::value_lt(zv::int_value(0), TRY(zv::value_add(a, b)));
}

}  // namespace

// Counts from two label lists of equal length, plus accuracy and error rate over n, the label
// count.
Result<RuntimeValue> ml_binary_confusion_matrix(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y_true = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue y_pred = TRY(read_binary_labels("y_pred", args[1], 1));
    TRY_STATUS(require_same_length(y_true, y_pred, "y_true", "y_pred"));

    // unpack_exactly needs binary_counts to yield exactly four values, which are taken in the
    // order TP, FP, FN, TN.
    const auto counts = TRY(classification_counting::unpack_exactly(TRY(binary_counts(y_true, y_pred)), 4));
    const RuntimeValue& tp = counts[0];
    const RuntimeValue& fp = counts[1];
    const RuntimeValue& fn = counts[2];
    const RuntimeValue& tn = counts[3];
    const RuntimeValue n = TRY(zv::value_len(y_true));
    // For example, TP 3, TN 4 and n 10 give an accuracy of 7/10. With FP + FN = 3, the error rate
    // is 3/10.
    const RuntimeValue accuracy = TRY(zv::value_fraction(TRY(zv::value_add(tp, tn)), n));
    const RuntimeValue error_rate = TRY(zv::value_fraction(TRY(zv::value_add(fp, fn)), n));

    return finalise_outputs(shortcuts::named_dict(
        {{"TP", tp}, {"FP", fp}, {"FN", fn}, {"TN", tn}, {"accuracy", accuracy}, {"error_rate", error_rate}}));
}

// Every metric is an exact fraction of the four counts. The four guards require TP+FP, TP+FN,
// TN+FP and TN+FN all to be positive, so no denominator below can be zero.
Result<RuntimeValue> ml_binary_metrics_from_counts(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& tp = args[0];
    const RuntimeValue& fp = args[1];
    const RuntimeValue& fn = args[2];
    const RuntimeValue& tn = args[3];

    // read_confusion_counts runs first, so the positivity tests and sums only see counts it
    // accepted.
    TRY_STATUS(read_confusion_counts(tp, fp, fn, tn));
    TRY_STATUS(ensure(TRY(binary_sum_positive(tp, fp)),
                      "precision is undefined: there are no predicted positives (TP + FP = 0)"));
    TRY_STATUS(ensure(TRY(binary_sum_positive(tp, fn)),
                      "recall is undefined: there are no actual positives (TP + FN = 0)"));
    TRY_STATUS(ensure(TRY(binary_sum_positive(tn, fp)),
                      "specificity is undefined: there are no actual negatives (TN + FP = 0)"));
    TRY_STATUS(ensure(TRY(binary_sum_positive(tn, fn)),
                      "the negative predictive value is undefined: there are no predicted negatives (TN + FN = 0)"));

    // TP + FP is reused for precision, n and jaccard.
    const RuntimeValue tp_fp = TRY(zv::value_add(tp, fp));
    const RuntimeValue n = TRY(zv::value_add(TRY(zv::value_add(tp_fp, fn)), tn));
    const RuntimeValue precision = TRY(zv::value_fraction(tp, tp_fp));
    const RuntimeValue recall = TRY(zv::value_fraction(tp, TRY(zv::value_add(tp, fn))));
    const RuntimeValue specificity = TRY(zv::value_fraction(tn, TRY(zv::value_add(tn, fp))));
    // From the counts, not from precision and recall.
    const RuntimeValue two_tp = TRY(zv::value_mul(zv::int_value(2), tp));
    // For example, TP 6, FP 2 and FN 4 give 12/18 = 2/3, the harmonic mean of precision 3/4 and
    // recall 3/5. The denominator is positive because TP + FP already is.
    const RuntimeValue f1 =
        TRY(zv::value_fraction(two_tp, TRY(zv::value_add(TRY(zv::value_add(two_tp, fp)), fn))));

    // fpr and fnr are 1 minus specificity and 1 minus recall. balanced_accuracy is half the sum of
    // recall and specificity.
    const RuntimeValue one = zv::int_value(1);
    return finalise_outputs(shortcuts::named_dict({
        {"accuracy", TRY(zv::value_fraction(TRY(zv::value_add(tp, tn)), n))},
        {"precision", precision},
        {"recall", recall},
        {"specificity", specificity},
        {"f1", f1},
        {"npv", TRY(zv::value_fraction(tn, TRY(zv::value_add(tn, fn))))},
        {"balanced_accuracy", TRY(zv::value_truediv(TRY(zv::value_add(recall, specificity)), zv::int_value(2)))},
        {"fpr", TRY(zv::value_sub(one, specificity))},
        {"fnr", TRY(zv::value_sub(one, recall))},
        {"jaccard", TRY(zv::value_fraction(tp, TRY(zv::value_add(tp_fp, fn))))},
    }));
}

// Turns scores into 0/1 predictions at the threshold and counts them as the confusion matrix does.
// Only precision and recall are guarded, because only their sums are used as denominators besides
// n.
Result<RuntimeValue> ml_threshold_metrics(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& threshold = args[2];
    const RuntimeValue y_true = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue scores = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(y_true, scores, "y_true", "scores"));
    TRY_STATUS(require_finite("threshold", threshold));

    // A score equal to the threshold is a positive prediction; no tolerance.
    std::vector<RuntimeValue> predictions;
    // With threshold 0.5, scores 0.5 and 0.7 become 1 and 0.49 becomes 0.
    for (const RuntimeValue& score : shortcuts::items_of(scores)) {
        predictions.push_back(zv::int_value(TRY(zv::value_le(threshold, score)) ? 1 : 0));
    }
    const auto counts =
        TRY(classification_counting::unpack_exactly(TRY(binary_counts(y_true, zv::list_value(std::move(predictions)))), 4));
    const RuntimeValue& tp = counts[0];
    const RuntimeValue& fp = counts[1];
    const RuntimeValue& fn = counts[2];
    const RuntimeValue& tn = counts[3];
    // Rejects the case where no score reaches the threshold, which leaves TP + FP = 0.
    TRY_STATUS(ensure(TRY(binary_sum_positive(tp, fp)), "no sample reaches the threshold: precision is undefined"));
    TRY_STATUS(ensure(TRY(binary_sum_positive(tp, fn)), "there are no actual positives: recall is undefined"));

    return finalise_outputs(shortcuts::named_dict({
        {"TP", tp},
        {"FP", fp},
        {"FN", fn},
        {"TN", tn},
        {"precision", TRY(zv::value_fraction(tp, TRY(zv::value_add(tp, fp))))},
        {"recall", TRY(zv::value_fraction(tp, TRY(zv::value_add(tp, fn))))},
        {"accuracy", TRY(zv::value_fraction(TRY(zv::value_add(tp, tn)), TRY(zv::value_len(y_true))))},
    }));
}

// The input names follow args order.
DispatchEntry ml_binary_confusion_matrix_entry() {
    return {.key = "ml_binary_confusion_matrix",
            .computation = &ml_binary_confusion_matrix,
            .inputs = {"y_true", "y_pred"}};
}

// The input names follow args order: TP, FP, FN, TN.
DispatchEntry ml_binary_metrics_from_counts_entry() {
    return {.key = "ml_binary_metrics_from_counts",
            .computation = &ml_binary_metrics_from_counts,
            .inputs = {"TP", "FP", "FN", "TN"}};
}

// threshold is third, matching args[2].
DispatchEntry ml_threshold_metrics_entry() {
    return {.key = "ml_threshold_metrics",
            .computation = &ml_threshold_metrics,
            .inputs = {"y_true", "scores", "threshold"}};
}

// Each checked wrapper hands its entry, the first result and the argument map to run_checked.
zv::NativeResult ml_binary_confusion_matrix_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_binary_confusion_matrix_entry(), std::move(first), args);
}

zv::NativeResult ml_binary_metrics_from_counts_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_binary_metrics_from_counts_entry(), std::move(first), args);
}

zv::NativeResult ml_threshold_metrics_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_threshold_metrics_entry(), std::move(first), args);
}

}  // namespace orbista
