// The neighbour search of the k-nearest-neighbour procedures, its result
// unpacked (private to the classical algorithms).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista::knn_search {

// The three values the neighbour search returns.
struct KnnFound {
    zv::RuntimeValue neighbours;
    std::vector<zv::RuntimeValue> neighbour_items;
    zv::RuntimeValue distances;
    std::vector<zv::RuntimeValue> distance_items;
    std::vector<zv::RuntimeValue> targets;
};

// knn_neighbours of the first five arguments (X, y, x, k, metric), its
// results unpacked.
zv::Result<KnnFound> knn_find(const std::vector<zv::RuntimeValue>& args);

// The target of the training row a neighbour index names.
const zv::RuntimeValue& knn_target_of(const KnnFound& found, const zv::RuntimeValue& neighbour);

}  // namespace orbista::knn_search
