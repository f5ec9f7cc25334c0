// k-nearest-neighbour classification (majority vote) and regression (plain or
// inverse-distance-weighted mean) of one query point.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y, x, k, metric. Gives {"prediction", "votes",
// "neighbors", "neighbor_distances"} finished, or a rejection (the neighbour
// search's, "every label in y must be a whole number", "the vote among the k
// neighbours is tied").
zv::Result<zv::RuntimeValue> ml_knn_classify(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_knn_classify_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_knn_classify_entry();

// Inputs in declared order: X, y, x, k, metric, weights. Gives {"prediction",
// "neighbors", "neighbor_distances"} finished, or a rejection (the neighbour
// search's, then for distance weights "distance weighting is undefined: the
// query coincides with a training point").
zv::Result<zv::RuntimeValue> ml_knn_regress(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_knn_regress_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_knn_regress_entry();

}  // namespace orbista
