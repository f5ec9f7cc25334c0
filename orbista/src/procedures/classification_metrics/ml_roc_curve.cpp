// ROC curve points: the cumulative counts of the score-threshold curve turned
// into exact rates behind the origin (0, 0), and the trapezoidal area under
// them. A run of tied scores becomes one diagonal segment, so a tied
// positive-negative pair counts one half, as in the pair-counting AUC.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classification_metrics/roc_points.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_roc_curve_impl {

// 0 < P, and only then 0 < N.
Result<bool> roc_curve_has_both_classes(const RuntimeValue& positives, const RuntimeValue& negatives) {
    if (!TRY(zv::value_lt(zv::int_value(0), positives))) return false;
    return zv::value_lt(zv::int_value(0), negatives);
}

// [Fraction(0)] followed by Fraction(count, total) for each cumulative count.
Result<std::vector<RuntimeValue>> roc_curve_rates(const RuntimeValue& counts, const RuntimeValue& total) {
    std::vector<RuntimeValue> rates{TRY(zv::value_fraction(zv::int_value(0)))};
    for (const RuntimeValue& count : shortcuts::items_of(counts)) {
        rates.push_back(TRY(zv::value_fraction(count, total)));
    }
    return rates;
}

}  // namespace ml_roc_curve_impl

// Inputs: y_true (0/1 labels), scores. Gives {"thresholds", "fpr", "tpr",
// "auc"}; needs at least one positive and one negative.
Result<RuntimeValue> ml_roc_curve(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue labels = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue scores = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(labels, scores, "y_true", "scores"));

    const RuntimeValue positives = TRY(zv::value_sum(labels));
    const RuntimeValue negatives = TRY(zv::value_sub(TRY(zv::value_len(labels)), positives));
    TRY_STATUS(ensure(TRY(ml_roc_curve_impl::roc_curve_has_both_classes(positives, negatives)),
                      "the ROC curve needs at least one positive and one negative sample"));

    const auto curve = shortcuts::items_of(TRY(roc_points(labels, scores)));
    const std::vector<RuntimeValue> fpr = TRY(ml_roc_curve_impl::roc_curve_rates(curve[2], negatives));
    const std::vector<RuntimeValue> tpr = TRY(ml_roc_curve_impl::roc_curve_rates(curve[1], positives));

    const RuntimeValue two = zv::int_value(2);
    std::vector<RuntimeValue> areas;
    areas.reserve(fpr.size());
    for (std::size_t i = 0; i + 1 < fpr.size() && i + 1 < tpr.size(); ++i) {
        const RuntimeValue width = TRY(zv::value_sub(fpr[i + 1], fpr[i]));
        const RuntimeValue heights = TRY(zv::value_add(tpr[i + 1], tpr[i]));
        areas.push_back(TRY(zv::value_truediv(TRY(zv::value_mul(width, heights)), two)));
    }
    const RuntimeValue auc = TRY(zv::value_sum(zv::list_value(std::move(areas))));

    return finalise_outputs(shortcuts::named_dict({{"thresholds", curve[0]},
                                                   {"fpr", zv::list_value(fpr)},
                                                   {"tpr", zv::list_value(tpr)},
                                                   {"auc", auc}}));
}

DispatchEntry ml_roc_curve_entry() {
    return {.key = "ml_roc_curve", .computation = &ml_roc_curve, .inputs = {"y_true", "scores"}};
}

}  // namespace orbista
