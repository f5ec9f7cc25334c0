// Homogeneity, completeness and their weighted harmonic mean, the V-measure,
// of a clustering against reference classes.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: labels_true, labels_pred, beta. Gives {"homogeneity", "completeness", "v_measure"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_homogeneity_completeness_v_measure(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_homogeneity_completeness_v_measure_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_homogeneity_completeness_v_measure_entry();

}  // namespace orbista
