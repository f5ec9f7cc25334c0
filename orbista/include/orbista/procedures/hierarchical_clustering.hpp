// Agglomerative hierarchical clustering of up to 40 points with single,
// complete, average or Ward linkage over Euclidean distances, merged by the
// Lance-Williams updates; the merge heights in merge order.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs X, method. Gives {"heights": [...], "final_height": h} finished, or
// a rejection; a tie between the two closest candidate merges is rejected
// for every linkage but "single", which takes the first in (distance, ids)
// order.
zv::Result<zv::RuntimeValue> ml_hierarchical_clustering(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_hierarchical_clustering_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_hierarchical_clustering_entry();

}  // namespace orbista
