// Average precision and the trapezoidal precision-recall area from the
// cumulative counts of the score-threshold curve. With P positives, recall
// steps are Δtp_k / P and precisions tp_k / (tp_k + fp_k), so both areas are
// exact sums of fractions of counts over P, rounded once.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classification_metrics/roc_points.hpp>

#include "count_fractions.hpp"
#include "native_columns.hpp"

#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true (0/1 labels), scores. Gives {"average_precision",
// "pr_auc_trapezoid"}; needs at least one positive label.
Result<RuntimeValue> ml_average_precision(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue s = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(y, s, "y_true", "scores"));
    const auto labels = native_columns::int_column(y);
    const auto scores = native_columns::float_column(s);
    if (!labels || !scores) return zv::type_error("average precision takes Int labels and Float scores");

    // The steps counted are those of the same work on runtime values: the
    // sum of the labels and its test, then the curve, per point the
    // precision's denominator, two steps of the step sum and four of the
    // trapezoids, each of the two sums, and the two list concatenations.
    const std::size_t n = labels->size();
    TRY_STATUS(zv::work_steps(n + 1));
    const std::int64_t positives = std::accumulate(labels->begin(), labels->end(), std::int64_t{0});
    TRY_STATUS(ensure(0 < positives, "average precision needs at least one positive sample"));

    const ScoreCurve curve = score_curve(*labels, *scores);
    const std::size_t points = curve.tps.size();
    TRY_STATUS(zv::work_steps(score_curve_steps(n, points) + 9 * static_cast<std::uint64_t>(points) + 2));

    // P·AP = Σ Δtp_k · tp_k / c_k and 2P·trapezoid = Σ Δtp_k · (tp_k / c_k +
    // tp_{k-1} / c_{k-1}), with c_k = tp_k + fp_k > 0 and the curve starting
    // at precision 1 (tp_{-1} / c_{-1} = 1/1).
    count_fractions::CountFractionSum steps;
    count_fractions::CountFractionSum trapezoids;
    std::int64_t previous_tp = 0;
    std::int64_t previous_hits = 1;  // the precision before the first point: 1/1
    std::int64_t previous_count = 1;
    for (std::size_t k = 0; k < points; ++k) {
        const std::int64_t tp = curve.tps[k];
        const std::int64_t count = tp + curve.fps[k];
        const std::int64_t rise = tp - previous_tp;
        steps.add(rise * tp, count);
        trapezoids.add(rise * tp, count);
        trapezoids.add(rise * previous_hits, previous_count);
        previous_tp = tp;
        previous_hits = tp;
        previous_count = count;
    }
    const RuntimeValue average = zv::float_value(steps.divided_to_double(positives));
    const RuntimeValue trapezoid = zv::float_value(trapezoids.divided_to_double(2 * positives));
    return finalise_outputs(shortcuts::named_dict({{"average_precision", average}, {"pr_auc_trapezoid", trapezoid}}));
}

DispatchEntry ml_average_precision_entry() {
    return {.key = "ml_average_precision", .computation = &ml_average_precision, .inputs = {"y_true", "scores"}};
}

}  // namespace orbista
