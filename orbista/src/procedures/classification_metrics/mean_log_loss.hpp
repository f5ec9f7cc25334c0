// The mean of the per-sample log losses (private to the classification
// metrics).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <vector>

namespace orbista::mean_log_loss {

// -fsum(terms) / n, in nats.
zv::Result<zv::RuntimeValue> log_loss_mean(std::vector<zv::RuntimeValue> terms, const zv::RuntimeValue& n);

}  // namespace orbista::mean_log_loss
