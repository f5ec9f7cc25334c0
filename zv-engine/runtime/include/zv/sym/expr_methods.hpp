// The methods of Expr values: has, subs, diff, evalf, expand, as_expr,
// integrate. Any other name is Unsupported "expression method .{}".
#pragma once

#include <zv/base/result.hpp>
#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>

#include <string_view>

namespace zv {

// receiver is an Expr value.
Result<RuntimeValue> expr_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args);

}  // namespace zv
