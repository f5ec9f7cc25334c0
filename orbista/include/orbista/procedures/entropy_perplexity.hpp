// Shannon entropy, perplexity, maximum and normalised entropy of one
// probability distribution.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: p, unit. Gives {"entropy", "perplexity", "max_entropy", "normalized_entropy"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_entropy(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_entropy_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_entropy_entry();

}  // namespace orbista
