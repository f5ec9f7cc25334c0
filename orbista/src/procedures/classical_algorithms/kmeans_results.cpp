// The results of the k-means kernels as the k-means procedures answer them.
#include "kmeans_results.hpp"

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/convert.hpp>

#include <utility>
#include <vector>

namespace orbista::kmeans_results {

using zv::Result;
using zv::RuntimeValue;

// Reads items 0 and 1 of a tuple by index with no length check, so the value must be a tuple of at
// least two items, as the kernels' pairs are.
std::pair<RuntimeValue, RuntimeValue> kmeans_unpack_pair(const RuntimeValue& pair) {
    const std::vector<RuntimeValue>& items = pair.tuple_cell().items;
    return {items[0], items[1]};
}

// Each entry goes through value_float; the first entry that fails returns its error, and no rows
// are returned.
Result<RuntimeValue> kmeans_float_rows(const RuntimeValue& rows) {
    std::vector<RuntimeValue> out;
    for (const RuntimeValue& row : shortcuts::items_of(rows)) {
        std::vector<RuntimeValue> converted;
        for (const RuntimeValue& x : shortcuts::items_of(row)) converted.push_back(TRY(zv::value_float(x)));
        out.push_back(zv::list_value(std::move(converted)));
    }
    return zv::list_value(std::move(out));
}

}  // namespace orbista::kmeans_results
