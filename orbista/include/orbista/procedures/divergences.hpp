// Divergences of two discrete distributions: Kullback-Leibler both ways,
// Jensen-Shannon, the cross-entropy and the entropy, in a chosen unit.
#pragma once

#include <orbista/framework/dispatch.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista {

// Inputs in declared order: p, q, unit. Gives {"kl_pq", "kl_qp", "js_divergence", "cross_entropy", "entropy_p"} finished, or a
// rejection.
zv::Result<zv::RuntimeValue> ml_kl_divergence_discrete(std::vector<zv::RuntimeValue> args);
zv::NativeResult ml_kl_divergence_discrete_checked(zv::Result<zv::RuntimeValue> first, const zv::ArgMap& args);
DispatchEntry ml_kl_divergence_discrete_entry();

}  // namespace orbista
