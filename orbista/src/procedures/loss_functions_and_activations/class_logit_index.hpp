// The true-class index y of the class-logit losses: its test and the message
// that refuses it (private to the losses and activations).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <string_view>

namespace orbista::class_logit_index {

// The rejection of a y that fails the test below.
inline constexpr std::string_view kClassLogitIndexMessage = "y must be the index of the true class (0 to K-1)";

// y is of an integer kind and 0 <= y < K; each test made only when the one
// before held, so a Float y is refused whatever its value.
zv::Result<bool> class_logit_index_valid(const zv::RuntimeValue& y, const zv::RuntimeValue& K);

}  // namespace orbista::class_logit_index
