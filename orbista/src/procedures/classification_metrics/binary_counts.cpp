// The four confusion counts, each by its own pass over the pairs of the two
// label sequences, tested by the runtime's equality against the Ints 0 and 1.
#include <orbista/procedures/classification_metrics/binary_counts.hpp>

#include "classification_counting.hpp"

#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> binary_counts(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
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
