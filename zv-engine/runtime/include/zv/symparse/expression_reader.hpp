// The reader of expression text that a person typed, such as 2x^2 + sin²(x)
// or (x+1)(x-1): calculator notation is rewritten into Python expression
// syntax (Unicode operators and superscripts, brackets, powers of function
// names, implicit multiplication), tokenized, parsed, measured and converted
// into a canonical expression. Every refusal is an English message.
//
// The work of one call is bounded: at most 300 characters, at most four
// rewrites of function powers, a parse tree below 160 nodes, constant
// exponents at most 64, and exact numbers within the builders' size limit.
#pragma once

#include <zv/base/text_failure.hpp>
#include <zv/sym/expr.hpp>

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace zv {

inline constexpr std::size_t kExpressionTextLimit = 300;  // characters, white space included
inline constexpr std::uint64_t kParseSizeLimit = 160;     // nodes; 159 is read

TextResult<Ref<Expr>> read_expression_text(std::string_view text);

// The calculator rewrites of the reader, before tokenizing: the working text
// that the tokenizer receives for an already trimmed text.
std::string rewrite_expression_text(std::string_view trimmed);

// Every match of the pattern replaced by the template (group references such
// as \1); the text unchanged when the substitution fails.
std::string regex_replace_all(std::string_view pattern, std::string_view replacement, std::string_view text);

// Whether the expression is or contains NaN or ComplexInfinity.
bool expr_has_undefined(const Expr& e);

}  // namespace zv
