// The runtime's one way of calling a Function value.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <span>

namespace zv {

// A Function is called with the arguments and its result returned as it
// comes; any other value fails with Type "object is not callable".
Result<RuntimeValue> value_call(const RuntimeValue& callee, std::span<const RuntimeValue> args);

}  // namespace zv
