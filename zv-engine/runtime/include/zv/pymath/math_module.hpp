// The one-argument functions of Python's math module on runtime values,
// reached by name through math_call.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <string_view>

namespace zv {

// name: the function's name without the "math." prefix, compared bytewise.
// The argument is only read. Results are a Float, a Bool, or an Int/BigInt
// for "ceil", "floor" and "trunc"; failures are returned as RuntimeErrors.
Result<RuntimeValue> math_call(std::string_view name, const RuntimeValue& argument);

// The gamma function and the log of its absolute value on doubles, with the
// math module's domain and overflow failures.
Result<double> math_gamma(double x);
Result<double> math_lgamma(double x);

}  // namespace zv
