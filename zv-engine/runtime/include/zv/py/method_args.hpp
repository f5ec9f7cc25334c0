// Positional arguments of a method call.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <span>
#include <string>
#include <string_view>

namespace zv {

using MethodArgs = std::span<const RuntimeValue>;

// A copy of the argument at `position`, or Type "{name}() missing an argument".
inline Result<RuntimeValue> method_argument(MethodArgs args, std::size_t position, std::string_view name) {
    if (position < args.size()) return args[position];
    return type_error(std::string(name) + "() missing an argument");
}

}  // namespace zv
