// The binary metrics of the four confusion counts. Every rate is an exact
// Fraction of the counts, so the only rounding is the final one of
// finalise_outputs.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "classification_counting.hpp"
#include "count_ratios.hpp"

#include <zv/py/arith.hpp>
#include <zv/pyfrac/fraction.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: TP, FP, FN, TN. Gives {"accuracy", "precision", "recall",
// "specificity", "f1", "npv", "balanced_accuracy", "fpr", "fnr",
// "jaccard"}, each a float; rejects counts that leave a ratio undefined.
Result<RuntimeValue> ml_binary_metrics_from_counts(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& tp = args[0];
    const RuntimeValue& fp = args[1];
    const RuntimeValue& fn = args[2];
    const RuntimeValue& tn = args[3];

    TRY_STATUS(read_confusion_counts(tp, fp, fn, tn));
    TRY_STATUS(ensure(TRY(count_ratios::binary_sum_positive(tp, fp)),
                      "precision is undefined: there are no predicted positives (TP + FP = 0)"));
    TRY_STATUS(ensure(TRY(count_ratios::binary_sum_positive(tp, fn)),
                      "recall is undefined: there are no actual positives (TP + FN = 0)"));
    TRY_STATUS(ensure(TRY(count_ratios::binary_sum_positive(tn, fp)),
                      "specificity is undefined: there are no actual negatives (TN + FP = 0)"));
    TRY_STATUS(ensure(TRY(count_ratios::binary_sum_positive(tn, fn)),
                      "the negative predictive value is undefined: there are no predicted negatives (TN + FN = 0)"));

    const RuntimeValue tp_fp = TRY(zv::value_add(tp, fp));
    const RuntimeValue n = TRY(zv::value_add(TRY(zv::value_add(tp_fp, fn)), tn));
    const RuntimeValue precision = TRY(zv::value_fraction(tp, tp_fp));
    const RuntimeValue recall = TRY(zv::value_fraction(tp, TRY(zv::value_add(tp, fn))));
    const RuntimeValue specificity = TRY(zv::value_fraction(tn, TRY(zv::value_add(tn, fp))));
    // From the counts, not from precision and recall.
    const RuntimeValue two_tp = TRY(zv::value_mul(zv::int_value(2), tp));
    const RuntimeValue f1 =
        TRY(zv::value_fraction(two_tp, TRY(zv::value_add(TRY(zv::value_add(two_tp, fp)), fn))));

    // Every output is computed before the dict is built: a failure (the work
    // limit) inside the entry list would leave its finished entries behind.
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue accuracy = TRY(zv::value_fraction(TRY(zv::value_add(tp, tn)), n));
    const RuntimeValue npv = TRY(zv::value_fraction(tn, TRY(zv::value_add(tn, fn))));
    const RuntimeValue balanced = TRY(zv::value_truediv(TRY(zv::value_add(recall, specificity)), zv::int_value(2)));
    const RuntimeValue fpr = TRY(zv::value_sub(one, specificity));
    const RuntimeValue fnr = TRY(zv::value_sub(one, recall));
    const RuntimeValue jaccard = TRY(zv::value_fraction(tp, TRY(zv::value_add(tp_fp, fn))));
    return finalise_outputs(shortcuts::named_dict({
        {"accuracy", accuracy},
        {"precision", precision},
        {"recall", recall},
        {"specificity", specificity},
        {"f1", f1},
        {"npv", npv},
        {"balanced_accuracy", balanced},
        {"fpr", fpr},
        {"fnr", fnr},
        {"jaccard", jaccard},
    }));
}

DispatchEntry ml_binary_metrics_from_counts_entry() {
    return {.key = "ml_binary_metrics_from_counts",
            .computation = &ml_binary_metrics_from_counts,
            .inputs = {"TP", "FP", "FN", "TN"}};
}

}  // namespace orbista
