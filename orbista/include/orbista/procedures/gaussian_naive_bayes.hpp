// Gaussian naive Bayes: class frequencies as priors, per class and feature a
// normal density with the exact mean and population variance of the training
// values, one query classified.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y, x. Gives {"prediction", "classes",
// "posteriors"} finished, or a rejection (the naive Bayes input checks, "a
// feature has zero variance within a class (the Gaussian likelihood is
// undefined)", the tie of the posterior step).
zv::Result<zv::RuntimeValue> ml_gaussian_naive_bayes(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_gaussian_naive_bayes_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_gaussian_naive_bayes_entry();

}  // namespace orbista
