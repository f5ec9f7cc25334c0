// The expression tokenizer: cuts one logical line the way a Python
// tokenizer does (numbers, names, strings, operators, comments, line
// continuations, line breaks inside brackets), and reads number literals.
// Failures carry no message: the reader reports them all alike.
#pragma once

#include <zv/bignum/bignum.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace zv {

enum class TokenKind : std::uint8_t { NumberToken, NameToken, StringToken, OperatorToken, EndToken };

struct SymToken {
    TokenKind kind = TokenKind::EndToken;
    std::string text;  // empty for strings and the end
};

// The tokens ending with exactly one EndToken, or nothing on a failure.
std::optional<std::vector<SymToken>> tokenize_expression(std::string_view text);

// A number literal's value: an integer, a decimal (a double, possibly
// infinite) or an imaginary number (whose value is not kept).
struct ImaginaryLiteral {};
using NumberLiteral = std::variant<BigInteger, double, ImaginaryLiteral>;
std::optional<NumberLiteral> read_number_literal(std::string_view text);

// The text without underscores, each of which must stand between two
// hexadecimal digits; nothing otherwise.
std::optional<std::string> strip_digit_underscores(std::string_view text);

}  // namespace zv
