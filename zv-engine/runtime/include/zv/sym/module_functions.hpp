// The symbolic module's functions by name: N, S, the fifteen functions and
// sqrt, diff, Poly, sign and prod. Messages name them "sympy.{}".
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>

#include <string_view>

namespace zv {

// Arguments beyond those a function reads are ignored; an unknown name is
// Unsupported "sympy.{}".
Result<RuntimeValue> call_symbolic_function(std::string_view name, MethodArgs args);

}  // namespace zv
