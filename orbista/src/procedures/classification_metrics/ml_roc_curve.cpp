// ROC curve points: the cumulative counts of the score-threshold curve turned
// into exact rates behind the origin (0, 0), and the trapezoidal area under
// them. A run of tied scores becomes one diagonal segment, so a tied
// positive-negative pair counts one half, as in the pair-counting AUC. Each
// rate is a ratio of two counts and the area the integer
// Σ Δfp_i · (tp_i + tp_{i+1}) over 2·P·N, each rounded once.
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
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_roc_curve_impl {

// [0.0] followed by count / total for each cumulative count.
RuntimeValue roc_curve_rates(std::span<const std::int64_t> counts, std::int64_t total) {
    std::vector<RuntimeValue> rates;
    rates.reserve(counts.size() + 1);
    rates.push_back(zv::float_value(0.0));
    for (const std::int64_t count : counts) {
        rates.push_back(zv::float_value(count_fractions::count_ratio_to_double(count, total)));
    }
    return zv::list_value(std::move(rates));
}

}  // namespace ml_roc_curve_impl

// Inputs: y_true (0/1 labels), scores. Gives {"thresholds", "fpr", "tpr",
// "auc"}; needs at least one positive and one negative.
Result<RuntimeValue> ml_roc_curve(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue s = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(y, s, "y_true", "scores"));
    const auto labels = native_columns::int_column(y);
    const auto scores = native_columns::float_column(s);
    if (!labels || !scores) return zv::type_error("the ROC curve takes Int labels and Float scores");

    // The steps counted are those of the same work on runtime values: the
    // sum of the labels, N = n - P, the test 0 < P and, only when it holds,
    // the test 0 < N; after the curve four per segment and the area's sum.
    const std::size_t n = labels->size();
    const std::int64_t positives = std::accumulate(labels->begin(), labels->end(), std::int64_t{0});
    const std::int64_t negatives = static_cast<std::int64_t>(n) - positives;
    TRY_STATUS(zv::work_steps(n + 2 + (0 < positives ? 1 : 0)));
    TRY_STATUS(ensure(0 < positives && 0 < negatives,
                      "the ROC curve needs at least one positive and one negative sample"));

    const ScoreCurve curve = score_curve(*labels, *scores);
    const std::size_t points = curve.tps.size();
    TRY_STATUS(zv::work_steps(score_curve_steps(n, points) + 5 * static_cast<std::uint64_t>(points)));

    __int128 twice_area = 0;
    std::int64_t previous_tp = 0;
    std::int64_t previous_fp = 0;
    for (std::size_t k = 0; k < points; ++k) {
        twice_area += static_cast<__int128>(curve.fps[k] - previous_fp) * (curve.tps[k] + previous_tp);
        previous_tp = curve.tps[k];
        previous_fp = curve.fps[k];
    }
    const double auc = count_fractions::count_ratio_to_double(twice_area, static_cast<__int128>(2) * positives * negatives);

    std::vector<RuntimeValue> thresholds;
    thresholds.reserve(points);
    for (const double t : curve.thresholds) thresholds.push_back(zv::float_value(t));
    return finalise_outputs(shortcuts::named_dict({{"thresholds", zv::list_value(std::move(thresholds))},
                                                   {"fpr", ml_roc_curve_impl::roc_curve_rates(curve.fps, negatives)},
                                                   {"tpr", ml_roc_curve_impl::roc_curve_rates(curve.tps, positives)},
                                                   {"auc", zv::float_value(auc)}}));
}

DispatchEntry ml_roc_curve_entry() {
    return {.key = "ml_roc_curve", .computation = &ml_roc_curve, .inputs = {"y_true", "scores"}};
}

}  // namespace orbista
