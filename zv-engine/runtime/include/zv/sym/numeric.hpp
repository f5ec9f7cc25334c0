// Numeric evaluation of an expression to a double, with the reason when it
// gives none: what the module functions "N" and "sign" use.
#pragma once

#include <zv/sym/expr.hpp>

#include <cstdint>
#include <expected>
#include <functional>
#include <optional>
#include <string>

namespace zv {

enum class NumericFailure : std::uint8_t {
    Pole,     // a division by zero
    NoValue,  // a symbol without a value, or zoo or nan in the tree
    NotReal,  // the value is not a real number
};

using SymbolValues = std::function<std::optional<double>(const std::string&)>;

// NaN passes through the functions unchecked; log(0) is -inf.
std::expected<double, NumericFailure> evaluate_numerically(const Expr& e, const SymbolValues& lookup);

}  // namespace zv
