// Mean unit deviance of the Tweedie family: normal (power 0), Poisson (1),
// gamma (2) and the general formula for every other power of at least 1.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs: y_true, y_pred, power. Gives {"deviance": float}.
zv::Result<zv::RuntimeValue> ml_tweedie_deviance(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_tweedie_deviance_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);

}  // namespace orbista
