// The expression parser: recursive descent over the expression grammar of
// Python, levels and precedence included. The tree keeps in full only what
// the conversion to an Expr can use (numbers, names, + - * / **, unary signs,
// calls of a name with positional arguments); every other construct is
// parsed completely and kept as an opaque node that records its size.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/symparse/tokenizer.hpp>

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

namespace zv {

enum class ParseKind : std::uint8_t {
    IntLiteral,    // integer
    FloatLiteral,  // decimal
    OtherLiteral,  // an imaginary number, strings, True, False, None, ...
    NameRef,       // name
    BinaryOp,      // children {left, right}; op '+', '-', '*', '/', or '^' for **
    UnaryOp,       // children {operand}; op '+' or '-'
    CallExpr,      // name, children = positional arguments, size = size of the other arguments
    OpaqueSyntax,  // size
};

struct ParseNode {
    ParseKind kind = ParseKind::OpaqueSyntax;
    BigInteger integer;
    double decimal = 0.0;
    std::string name;
    std::vector<std::unique_ptr<ParseNode>> children;
    char32_t op = 0;
    std::uint64_t size = 0;
};

using ParseTree = std::unique_ptr<ParseNode>;
struct ParseFailure {};
using ParseResult = std::expected<ParseTree, ParseFailure>;

// The parser's cursor; no rule consumes the EndToken.
class TokenReader {
public:
    explicit TokenReader(std::vector<SymToken> tokens) : tokens_(std::move(tokens)) {}
    const SymToken& current() const { return tokens_[position_]; }
    const SymToken& peek_next() const { return tokens_[position_ + 1 < tokens_.size() ? position_ + 1 : position_]; }
    void advance() {
        if (tokens_[position_].kind != TokenKind::EndToken) ++position_;
    }
    bool at_operator(std::string_view text) const {
        return current().kind == TokenKind::OperatorToken && current().text == text;
    }
    bool at_word(std::string_view text) const { return current().kind == TokenKind::NameToken && current().text == text; }
    bool at_end() const { return current().kind == TokenKind::EndToken; }

private:
    std::vector<SymToken> tokens_;
    std::size_t position_ = 0;
};

bool is_python_keyword(std::string_view name);

// One expression: the entry the reader calls once per expression and once
// per element of a tuple.
ParseResult parse_named_expression(TokenReader& reader);

std::uint64_t parse_node_size(const ParseNode& node);

// An opaque node of the given size.
ParseTree opaque_node(std::uint64_t size);

}  // namespace zv
