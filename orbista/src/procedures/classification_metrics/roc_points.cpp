// The score-threshold curve kernel: (score, label) pairs sorted stably by
// descending score, then one point per run of equal scores with the running
// counts of positives and negatives. A run is counted as a whole, so the
// order inside a run only decides which of several equal score values (0.0
// and -0.0) stands as its threshold.
#include <orbista/procedures/classification_metrics/roc_points.hpp>

#include <orbista/framework/value_shortcuts.hpp>

#include "native_columns.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <array>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

RuntimeValue score_sort_key() {
    return zv::function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        const RuntimeValue pair = args.empty() ? zv::none_value() : args[0];
        return zv::value_neg(TRY(zv::value_getitem(pair, zv::int_value(0))));
    });
}

ScoreCurve score_curve(std::span<const std::int64_t> labels, std::span<const double> scores) {
    const std::size_t n = std::min(labels.size(), scores.size());
    // Any stable sort gives the one order of the keyed sort on the negated
    // scores: descending, equal scores (0.0 and -0.0 too) in input order.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    zv::stable_sort_by(order, [&](std::size_t a, std::size_t b) { return scores[a] > scores[b]; });
    ScoreCurve curve;
    std::int64_t tp = 0;
    std::int64_t fp = 0;
    for (std::size_t i = 0; i < n;) {
        const double t = scores[order[i]];
        for (; i < n && scores[order[i]] == t; ++i) {
            tp += labels[order[i]];
            fp += 1 - labels[order[i]];
        }
        curve.thresholds.push_back(t);
        curve.tps.push_back(tp);
        curve.fps.push_back(fp);
    }
    return curve;
}

Result<RuntimeValue> roc_points(const RuntimeValue& labels, const RuntimeValue& scores) {
    const auto native_labels = native_columns::int_column(labels);
    const auto native_scores = native_columns::float_column(scores);
    if (native_labels && native_scores) {
        const ScoreCurve curve = score_curve(*native_labels, *native_scores);
        TRY_STATUS(zv::work_steps(score_curve_steps(std::min(native_labels->size(), native_scores->size()),
                                                    curve.thresholds.size())));
        std::vector<RuntimeValue> thresholds, tps, fps;
        for (std::size_t k = 0; k < curve.thresholds.size(); ++k) {
            thresholds.push_back(zv::float_value(curve.thresholds[k]));
            tps.push_back(zv::int_value(curve.tps[k]));
            fps.push_back(zv::int_value(curve.fps[k]));
        }
        return zv::tuple_value({zv::list_value(std::move(thresholds)), zv::list_value(std::move(tps)),
                                zv::list_value(std::move(fps))});
    }
    const std::array<RuntimeValue, 2> columns{scores, labels};
    const RuntimeValue pairs = TRY(zv::value_zip(columns));
    const RuntimeValue sorted = TRY(zv::value_sorted_by_key(pairs, score_sort_key(), false));
    // The sorted list is ours alone: a snapshot of its pairs reads the same.
    const std::vector<RuntimeValue> items = shortcuts::items_of(sorted);
    const RuntimeValue count = TRY(zv::value_len(sorted));

    const RuntimeValue one = zv::int_value(1);
    RuntimeValue i = zv::int_value(0);
    RuntimeValue tp = zv::int_value(0);
    RuntimeValue fp = zv::int_value(0);
    const RuntimeValue thresholds = zv::list_value({});
    const RuntimeValue tps = zv::list_value({});
    const RuntimeValue fps = zv::list_value({});

    const auto pair_at = [&](const RuntimeValue& index) -> const std::vector<RuntimeValue>& {
        return items[static_cast<std::size_t>(index.as_int())].tuple_cell().items;
    };
    while (TRY(zv::value_lt(i, count))) {
        const RuntimeValue t = pair_at(i)[0];
        while (TRY(zv::value_lt(i, count)) && zv::values_equal(pair_at(i)[0], t)) {
            const RuntimeValue label = pair_at(i)[1];
            tp = TRY(zv::value_iadd(tp, label));
            fp = TRY(zv::value_iadd(fp, TRY(zv::value_sub(one, label))));
            i = TRY(zv::value_iadd(i, one));
        }
        TRY(zv::call_method(thresholds, "append", {t}));
        TRY(zv::call_method(tps, "append", {tp}));
        TRY(zv::call_method(fps, "append", {fp}));
    }
    return zv::tuple_value({thresholds, tps, fps});
}

}  // namespace orbista
