// The four confusion counts of the pairs of the two label sequences, tested
// by the runtime's equality against the Ints 0 and 1: in one pass over
// machine integers when both sequences hold Ints only.
#include <orbista/procedures/classification_metrics/binary_counts.hpp>

#include "classification_counting.hpp"
#include "native_columns.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> binary_counts(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
    const auto truth = native_columns::int_column(y_true);
    const auto predicted = native_columns::int_column(y_pred);
    if (truth && predicted) {
        // Cell 2·(1 - predicted) + (1 - true) holds TP, FP, FN, TN in this order.
        std::array<std::size_t, 4> hits{};
        const std::size_t n = std::min(truth->size(), predicted->size());
        for (std::size_t i = 0; i < n; ++i) {
            const std::int64_t t = (*truth)[i];
            const std::int64_t p = (*predicted)[i];
            if ((t == 0 || t == 1) && (p == 0 || p == 1)) ++hits[static_cast<std::size_t>(2 * (1 - p) + (1 - t))];
        }
        std::vector<RuntimeValue> counts;
        counts.reserve(hits.size());
        for (const std::size_t count : hits) counts.push_back(TRY(classification_counting::tally(count)));
        return zv::tuple_value(std::move(counts));
    }
    const std::array<RuntimeValue, 2> columns{y_true, y_pred};
    const std::vector<RuntimeValue> pairs = TRY(zv::iterate_value(TRY(zv::value_zip(columns))));
    const RuntimeValue zero = zv::int_value(0);
    const RuntimeValue one = zv::int_value(1);
    // (true label, predicted label) of TP, FP, FN and TN, in this order.
    const std::array<std::pair<const RuntimeValue*, const RuntimeValue*>, 4> cells{
        {{&one, &one}, {&zero, &one}, {&one, &zero}, {&zero, &zero}}};
    std::vector<RuntimeValue> counts;
    counts.reserve(cells.size());
    for (const auto& [wanted_true, wanted_pred] : cells) {
        std::size_t hits = 0;
        for (const RuntimeValue& pair : pairs) {
            const auto& labels = pair.tuple_cell().items;
            // The predicted label is looked at only when the true label matches.
            if (zv::values_equal(labels[0], *wanted_true) && zv::values_equal(labels[1], *wanted_pred)) ++hits;
        }
        counts.push_back(TRY(classification_counting::tally(hits)));
    }
    return zv::tuple_value(std::move(counts));
}

}  // namespace orbista
