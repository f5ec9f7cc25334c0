// The neighbour search of the k-nearest-neighbour procedures.
#include "knn_search.hpp"

#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/knn_neighbours.hpp>

#include <vector>

namespace orbista::knn_search {

using zv::Result;
using zv::RuntimeValue;

// Passes the first five arguments to knn_neighbours in order; of its tuple, the index and distance
// lists are kept both whole and as items, and the targets only as items.
Result<KnnFound> knn_find(const std::vector<RuntimeValue>& args) {
    const std::vector<RuntimeValue> found =
        shortcuts::items_of(TRY(knn_neighbours(args[0], args[1], args[2], args[3], args[4])));
    KnnFound result;
    result.neighbours = found[0];
    result.neighbour_items = shortcuts::items_of(found[0]);
    result.distances = found[1];
    result.distance_items = shortcuts::items_of(found[1]);
    result.targets = shortcuts::items_of(found[2]);
    return result;
}

// knn_neighbours gives indices from 0 to n - 1 and checked that y has n values, so this index
// stays in range.
const RuntimeValue& knn_target_of(const KnnFound& found, const RuntimeValue& neighbour) {
    return found.targets[static_cast<std::size_t>(neighbour.as_int())];
}

}  // namespace orbista::knn_search
