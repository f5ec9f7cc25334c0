// The last step of the expression reader: a parse tree becomes a canonical
// expression, or a message. It accepts the symbols x, y, z, t, the constants
// e and pi, exact numbers, + - * / ** and unary signs, and calls of the
// reader's nineteen function names with one argument; it refuses division by
// the number 0 and constant exponents above 64 in magnitude.
#pragma once

#include <zv/base/text_failure.hpp>
#include <zv/sym/expr.hpp>
#include <zv/symparse/parser.hpp>

#include <optional>
#include <string_view>

namespace zv {

inline constexpr double kReaderExponentLimit = 64.0;

// `text` is the caller's whole text, quoted in messages.
TextResult<Ref<Expr>> parse_to_expr(const ParseNode& node, std::string_view text);

// |value| of an expression without symbols that evaluates to a double.
std::optional<double> constant_exponent_magnitude(const Expr& e);

}  // namespace zv
