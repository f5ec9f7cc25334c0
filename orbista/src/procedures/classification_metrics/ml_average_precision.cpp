// Average precision and the trapezoidal precision-recall area from the
// cumulative counts of the score-threshold curve. Counts are Ints and every
// precision, recall and area an exact Fraction; only finishing the outputs
// rounds.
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

namespace ml_average_precision_impl {

// sum((R[k] - R[k-1]) * P[k]) with R[-1] = 0: one step per distinct score.
Result<RuntimeValue> average_precision_steps(const std::vector<RuntimeValue>& recall,
                                             const std::vector<RuntimeValue>& precision) {
    std::vector<RuntimeValue> terms;
    terms.reserve(recall.size());
    for (std::size_t k = 0; k < recall.size(); ++k) {
        const RuntimeValue previous = k > 0 ? recall[k - 1] : zv::int_value(0);
        terms.push_back(TRY(zv::value_mul(TRY(zv::value_sub(recall[k], previous)), precision[k])));
    }
    return zv::value_sum(zv::list_value(std::move(terms)));
}

// The trapezoids under the curve drawn from (recall 0, precision 1) through
// every curve point.
Result<RuntimeValue> average_precision_trapezoids(const RuntimeValue& recall, const RuntimeValue& precision) {
    const RuntimeValue start_recall = zv::list_value({TRY(zv::value_fraction(zv::int_value(0)))});
    const RuntimeValue start_precision = zv::list_value({TRY(zv::value_fraction(zv::int_value(1)))});
    const auto R = shortcuts::items_of(TRY(zv::value_add(start_recall, recall)));
    const auto P = shortcuts::items_of(TRY(zv::value_add(start_precision, precision)));
    const RuntimeValue two = zv::int_value(2);
    std::vector<RuntimeValue> terms;
    for (std::size_t k = 0; k + 1 < R.size(); ++k) {
        const RuntimeValue width = TRY(zv::value_sub(R[k + 1], R[k]));
        const RuntimeValue heights = TRY(zv::value_add(P[k + 1], P[k]));
        terms.push_back(TRY(zv::value_truediv(TRY(zv::value_mul(width, heights)), two)));
    }
    return zv::value_sum(zv::list_value(std::move(terms)));
}

}  // namespace ml_average_precision_impl

// Inputs: y_true (0/1 labels), scores. Gives {"average_precision",
// "pr_auc_trapezoid"}; needs at least one positive label.
Result<RuntimeValue> ml_average_precision(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue s = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(y, s, "y_true", "scores"));

    const RuntimeValue positives = TRY(zv::value_sum(y));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), positives)),
                      "average precision needs at least one positive sample"));

    const auto curve = shortcuts::items_of(TRY(roc_points(y, s)));
    const auto tps = shortcuts::items_of(curve[1]);
    const auto fps = shortcuts::items_of(curve[2]);
    std::vector<RuntimeValue> precision;
    std::vector<RuntimeValue> recall;
    precision.reserve(tps.size());
    recall.reserve(tps.size());
    // Every threshold covers at least one sample, so tp + fp is never 0.
    for (std::size_t k = 0; k < tps.size() && k < fps.size(); ++k) {
        precision.push_back(TRY(zv::value_fraction(tps[k], TRY(zv::value_add(tps[k], fps[k])))));
    }
    for (const RuntimeValue& tp : tps) recall.push_back(TRY(zv::value_fraction(tp, positives)));

    const RuntimeValue average = TRY(ml_average_precision_impl::average_precision_steps(recall, precision));
    const RuntimeValue trapezoid =
        TRY(ml_average_precision_impl::average_precision_trapezoids(zv::list_value(recall), zv::list_value(precision)));
    return finalise_outputs(shortcuts::named_dict({{"average_precision", average}, {"pr_auc_trapezoid", trapezoid}}));
}

DispatchEntry ml_average_precision_entry() {
    return {.key = "ml_average_precision", .computation = &ml_average_precision, .inputs = {"y_true", "scores"}};
}

}  // namespace orbista
