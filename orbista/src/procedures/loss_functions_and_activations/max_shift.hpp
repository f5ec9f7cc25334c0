// The largest logit and the exponentials of the differences to it, which the
// softmax and log-softmax procedures take their log-sum-exp from (private to
// the losses and activations).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista::max_shift {

// max(values) over one list: the first of equal maxima.
zv::Result<zv::RuntimeValue> activation_largest(const zv::RuntimeValue& values);

// The max-shifted exponentials e_i = exp(v_i − m), in order.
zv::Result<zv::RuntimeValue> activation_shifted_exponentials(const zv::RuntimeValue& values, const zv::RuntimeValue& m);

}  // namespace orbista::max_shift
