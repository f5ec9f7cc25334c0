// The mean of the per-sample losses and the range test of the binary losses
// from logits (private to the losses and activations).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <vector>

namespace orbista::binary_logit_loss {

// fsum(terms) / n. Finite terms whose sum leaves the double range make the
// runtime's fsum fail with Overflow: that is a property of the input.
zv::Result<zv::RuntimeValue> binary_logit_mean_loss(std::vector<zv::RuntimeValue> terms, const zv::RuntimeValue& n);

// The chained comparison low <= x <= high, the second test made only when
// the first holds.
zv::Result<bool> binary_logit_within(const zv::RuntimeValue& x, std::int64_t low, std::int64_t high);

}  // namespace orbista::binary_logit_loss
