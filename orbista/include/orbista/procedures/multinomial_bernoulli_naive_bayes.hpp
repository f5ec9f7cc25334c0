// Naive Bayes over count features (multinomial) and over presence features
// (Bernoulli), both with additive smoothing alpha, one query classified.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: X, y, x, alpha. Each gives {"prediction",
// "classes", "posteriors"} finished, or a rejection: the naive Bayes input
// checks, "alpha must be a finite number", "alpha (additive smoothing) must be
// positive", then "counts must be >= 0" (multinomial) or "features must be 0
// or 1" (Bernoulli), then the tie of the posterior step.
zv::Result<zv::RuntimeValue> ml_multinomial_naive_bayes(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_multinomial_naive_bayes_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_multinomial_naive_bayes_entry();

zv::Result<zv::RuntimeValue> ml_bernoulli_naive_bayes(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_bernoulli_naive_bayes_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_bernoulli_naive_bayes_entry();

}  // namespace orbista
