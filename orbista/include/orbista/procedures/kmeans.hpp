// The two k-means capabilities: one Lloyd iteration from given centroids, and
// Lloyd's algorithm run until no label changes (at most 100 iterations), both
// on exact rationals with outputs made floats at the end.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs X, C. Gives {"labels", "new_centroids", "inertia"} finished: the
// labels against C, the means of the assigned points, the inertia against C.
zv::Result<zv::RuntimeValue> ml_kmeans_step(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_kmeans_step_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_kmeans_step_entry();

// Inputs X, C. Gives {"centroids", "labels", "inertia"} finished, at the
// first iteration whose assignment repeats the labels before it; "k-means did
// not converge in 100 iterations" otherwise.
zv::Result<zv::RuntimeValue> ml_kmeans(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_kmeans_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_kmeans_entry();

}  // namespace orbista
