// The silhouette of every sample of a clustering (Euclidean distances) and
// their mean.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, labels. Gives {"silhouette", "samples"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_silhouette_score(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_silhouette_score_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_silhouette_score_entry();

}  // namespace orbista
