// Adjusted mutual information of two clusterings: the observed mutual
// information corrected by its expectation under the hypergeometric model of
// each contingency cell (log-gamma form).
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: labels_true, labels_pred, method. Gives {"ami", "expected_mi", "mutual_information"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_adjusted_mutual_information(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_adjusted_mutual_information_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_adjusted_mutual_information_entry();

}  // namespace orbista
