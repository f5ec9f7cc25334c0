// Euclidean, Manhattan and Chebyshev distances, cosine similarity and cosine
// distance between two vectors, in floats with correctly rounded sums.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: x, z. Gives {"euclidean", "manhattan",
// "chebyshev", "cosine_similarity", "cosine_distance"} finished, or a
// rejection: the vector readers for "x" and "z", "x and z must have the same
// length", "cosine similarity needs two non-zero vectors".
zv::Result<zv::RuntimeValue> ml_distance_metrics(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_distance_metrics_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_distance_metrics_entry();

}  // namespace orbista
