// The score-threshold curve kernel: (score, label) pairs sorted stably by
// descending score, then one point per run of equal scores with the running
// counts of positives and negatives. A run is counted as a whole, so the
// order inside a run only decides which of several equal score values (0.0
// and -0.0) stands as its threshold.
#include <orbista/procedures/classification_metrics/roc_points.hpp>

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>

#include <array>
#include <cstddef>
#include <span>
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

Result<RuntimeValue> roc_points(const RuntimeValue& labels, const RuntimeValue& scores) {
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
