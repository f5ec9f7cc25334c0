// The parser's levels from the named expression down to the factor.
#include <zv/symparse/parser.hpp>

#include <array>
#include <optional>
#include <variant>

namespace zv {

namespace parser {

// All parse errors share one empty ParseFailure value.
ParseResult fail() { return std::unexpected(ParseFailure{}); }

// op is '+', '-', '*' or '/' from parse_binary_level, or '^' for "**" from parse_factor.
ParseTree binary(ParseTree left, ParseTree right, char32_t op) {
    auto node = std::make_unique<ParseNode>();
    node->kind = ParseKind::BinaryOp;
    node->op = op;
    node->children.push_back(std::move(left));
    node->children.push_back(std::move(right));
    return node;
}

ParseTree unary(ParseTree operand, char32_t sign) {
    auto node = std::make_unique<ParseNode>();
    node->kind = ParseKind::UnaryOp;
    node->op = sign;
    node->children.push_back(std::move(operand));
    return node;
}

std::uint64_t size_of(const ParseTree& node) { return parse_node_size(*node); }

using Level = ParseResult (*)(TokenReader&);

// These are declared ahead because the levels call each other in a cycle: a parenthesised atom
// goes back up to parse_named_expression and from there to parse_conditional.
ParseResult parse_conditional(TokenReader& r);
ParseResult parse_or(TokenReader& r);
ParseResult parse_and(TokenReader& r);
ParseResult parse_not_comparison(TokenReader& r);
ParseResult parse_bitor_level(TokenReader& r);
ParseResult parse_xor_level(TokenReader& r);
ParseResult parse_bitand_level(TokenReader& r);
ParseResult parse_shift_level(TokenReader& r);
ParseResult parse_sum_level(TokenReader& r);
ParseResult parse_term_level(TokenReader& r);
ParseResult parse_factor(TokenReader& r);
ParseResult parse_primary(TokenReader& r);

// lambda parameters: ... ":" body.
ParseResult parse_lambda(TokenReader& r) {
    // Skips the "lambda" word. Names count as parameters, while "*", "**", ",", "/" and "=" are
    // passed over without adding size.
    r.advance();
    std::uint64_t parameters = 0;
    while (true) {
        const SymToken& t = r.current();
        if (t.kind == TokenKind::NameToken) {
            if (is_python_keyword(t.text)) return fail();
            ++parameters;
            r.advance();
        } else if (t.kind == TokenKind::OperatorToken &&
                   (t.text == "*" || t.text == "**" || t.text == "," || t.text == "/" || t.text == "=")) {
            r.advance();
        } else if (t.kind == TokenKind::OperatorToken && t.text == ":") {
            r.advance();
            break;
        } else {
            return fail();
        }
    }
    const ParseTree body = TRY(parse_conditional(r));
    // For "lambda x, y: x" the body is a name of size 2, giving 2 + 2*2 + 2 = 8.
    return opaque_node(size_of(body) + 2 * parameters + 2);
}

// "a if b else c" becomes one opaque node. An "if" with no "else" fails, and the else branch may
// itself be a conditional.
ParseResult parse_conditional(TokenReader& r) {
    if (r.at_word("lambda")) return parse_lambda(r);
    ParseTree value = TRY(parse_or(r));
    if (!r.at_word("if")) return value;
    r.advance();
    const ParseTree condition = TRY(parse_or(r));
    if (!r.at_word("else")) return fail();
    r.advance();
    const ParseTree alternative = TRY(parse_conditional(r));
    return opaque_node(size_of(value) + size_of(condition) + size_of(alternative) + 1);
}

// A chain such as "x or y or z" collapses into one opaque node whose size is the parts' sizes plus
// 2. A single operand passes through unchanged.
ParseResult parse_keyword_level(TokenReader& r, std::string_view word, Level next) {
    ParseTree first = TRY(next(r));
    if (!r.at_word(word)) return first;
    std::uint64_t total = size_of(first);
    while (r.at_word(word)) {
        r.advance();
        total += size_of(TRY(next(r)));
    }
    return opaque_node(total + 2);
}

ParseResult parse_or(TokenReader& r) { return parse_keyword_level(r, "or", parse_and); }
ParseResult parse_and(TokenReader& r) { return parse_keyword_level(r, "and", parse_not_comparison); }

// Consumes one comparison operator; false when none is there.
std::expected<bool, ParseFailure> comparison_operator(TokenReader& r) {
    static constexpr std::array<std::string_view, 6> kOperators = {"==", "!=", "<", "<=", ">", ">="};
    for (const auto op : kOperators) {
        if (r.at_operator(op)) {
            r.advance();
            return true;
        }
    }
    if (r.at_word("in")) {
        r.advance();
        return true;
    }
    if (r.at_word("is")) {
        r.advance();
        if (r.at_word("not")) r.advance();
        return true;
    }
    if (r.at_word("not")) {
        r.advance();
        if (!r.at_word("in")) return std::unexpected(ParseFailure{});
        r.advance();
        return true;
    }
    return false;
}

// "x < y" gives one opaque node of 2 + 2 + 1 + 1 = 6. A chain such as "a < b < c" stays one node,
// with 1 added per operator.
ParseResult parse_not_comparison(TokenReader& r) {
    if (r.at_word("not")) {
        r.advance();
        const ParseTree operand = TRY(parse_not_comparison(r));
        return opaque_node(size_of(operand) + 2);
    }
    ParseTree first = TRY(parse_bitor_level(r));
    std::uint64_t total = size_of(first);
    std::uint64_t operators = 0;
    while (TRY(comparison_operator(r))) {
        ++operators;
        total += size_of(TRY(parse_bitor_level(r)));
    }
    if (operators == 0) return first;
    return opaque_node(total + operators + 1);
}

// Left-associative: "a-b-c" builds ((a-b)-c). Only "+", "-", "*" and "/" give BinaryOp nodes. "//"
// is excluded by the exact comparison even though its first character is '/', so it goes opaque
// along with "%", "@", the shifts and the bitwise operators.
template <std::size_t N>
ParseResult parse_binary_level(TokenReader& r, const std::array<std::string_view, N>& table, Level next) {
    ParseTree left = TRY(next(r));
    // The EndToken is not an operator token, so the loop stops at the end of input as well as at
    // an unlisted operator.
    while (r.current().kind == TokenKind::OperatorToken) {
        const std::string op = r.current().text;
        bool listed = false;
        for (const auto entry : table) listed = listed || entry == op;
        if (!listed) break;
        r.advance();
        ParseTree right = TRY(next(r));
        if (op == "+" || op == "-" || op == "*" || op == "/") {
            left = binary(std::move(left), std::move(right), static_cast<char32_t>(op[0]));
        } else {
            left = opaque_node(size_of(left) + size_of(right) + 2);
        }
    }
    return left;
}

// Each level hands its operands to the next, so binding grows tighter from "|" here down to "*"
// and "/" in parse_term_level.
ParseResult parse_bitor_level(TokenReader& r) {
    static constexpr std::array<std::string_view, 1> kOps = {"|"};
    return parse_binary_level(r, kOps, parse_xor_level);
}
ParseResult parse_xor_level(TokenReader& r) {
    static constexpr std::array<std::string_view, 1> kOps = {"^"};
    return parse_binary_level(r, kOps, parse_bitand_level);
}
ParseResult parse_bitand_level(TokenReader& r) {
    static constexpr std::array<std::string_view, 1> kOps = {"&"};
    return parse_binary_level(r, kOps, parse_shift_level);
}
ParseResult parse_shift_level(TokenReader& r) {
    static constexpr std::array<std::string_view, 2> kOps = {"<<", ">>"};
    return parse_binary_level(r, kOps, parse_sum_level);
}
ParseResult parse_sum_level(TokenReader& r) {
    static constexpr std::array<std::string_view, 2> kOps = {"+", "-"};
    return parse_binary_level(r, kOps, parse_term_level);
}
ParseResult parse_term_level(TokenReader& r) {
    static constexpr std::array<std::string_view, 5> kOps = {"*", "/", "//", "%", "@"};
    return parse_binary_level(r, kOps, parse_factor);
}

// Signs bind looser than "**": "-x**2" is the negation of x**2, since the sign's operand is a
// whole factor. The exponent is parsed as a factor too, which makes "2**3**2" mean 2**(3**2) and
// allows "2**-1".
ParseResult parse_factor(TokenReader& r) {
    if (r.at_operator("+") || r.at_operator("-")) {
        const char32_t sign = static_cast<char32_t>(r.current().text[0]);
        r.advance();
        return unary(TRY(parse_factor(r)), sign);
    }
    if (r.at_operator("~")) {
        r.advance();
        const ParseTree operand = TRY(parse_factor(r));
        return opaque_node(size_of(operand) + 2);
    }
    if (r.at_word("await")) return fail();
    ParseTree base = TRY(parse_primary(r));
    if (!r.at_operator("**")) return base;
    r.advance();
    return binary(std::move(base), TRY(parse_factor(r)), U'^');
}

// The element counts its size plus 1. Each "for target in source" adds both parts plus 1, and each
// "if" clause adds its condition.
ParseResult parse_comprehension(TokenReader& r, ParseTree element) {
    std::uint64_t total = size_of(element) + 1;
    while (r.at_word("for")) {
        r.advance();
        const ParseTree target = TRY(parse_bitor_level(r));
        if (!r.at_word("in")) return fail();
        r.advance();
        const ParseTree source = TRY(parse_or(r));
        total += size_of(target) + size_of(source) + 1;
        while (r.at_word("if")) {
            r.advance();
            total += size_of(TRY(parse_or(r)));
        }
    }
    return opaque_node(total);
}

ParseTree literal(ParseKind kind) {
    auto node = std::make_unique<ParseNode>();
    node->kind = kind;
    return node;
}

// A token that read_number_literal rejects fails the parse. An integer keeps its full BigInteger,
// a float keeps its double, and any other literal kind becomes OtherLiteral.
ParseResult number_atom(TokenReader& r) {
    const std::optional<NumberLiteral> value = read_number_literal(r.current().text);
    if (!value) return fail();
    r.advance();
    if (const BigInteger* n = std::get_if<BigInteger>(&*value)) {
        ParseTree node = literal(ParseKind::IntLiteral);
        node->integer = *n;
        return node;
    }
    if (const double* d = std::get_if<double>(&*value)) {
        ParseTree node = literal(ParseKind::FloatLiteral);
        node->decimal = *d;
        return node;
    }
    return literal(ParseKind::OtherLiteral);
}

// After "(": the empty tuple, a parenthesised expression, a generator
// expression or a tuple.
ParseResult parenthesised(TokenReader& r) {
    r.advance();
    if (r.at_operator(")")) {
        r.advance();
        return opaque_node(2);
    }
    ParseTree first = TRY(parse_named_expression(r));
    if (r.at_word("for")) {
        ParseTree node = TRY(parse_comprehension(r, std::move(first)));
        if (!r.at_operator(")")) return fail();
        r.advance();
        return node;
    }
    if (r.at_operator(")")) {
        r.advance();
        return first;
    }
    std::uint64_t total = size_of(first);
    while (r.at_operator(",")) {
        r.advance();
        if (!r.at_operator(")")) total += size_of(TRY(parse_named_expression(r)));
    }
    if (!r.at_operator(")")) return fail();
    r.advance();
    return opaque_node(total + 2);
}

// Keywords other than True, False and None fail as atoms. Adjacent string literals are consumed
// together as one literal.
ParseResult atom(TokenReader& r) {
    const SymToken& t = r.current();
    switch (t.kind) {
        case TokenKind::NumberToken: return number_atom(r);
        case TokenKind::NameToken: {
            if (t.text == "True" || t.text == "False" || t.text == "None") {
                r.advance();
                return literal(ParseKind::OtherLiteral);
            }
            if (is_python_keyword(t.text)) return fail();
            ParseTree node = literal(ParseKind::NameRef);
            node->name = t.text;
            r.advance();
            return node;
        }
        case TokenKind::StringToken:
            while (r.current().kind == TokenKind::StringToken) r.advance();
            return literal(ParseKind::OtherLiteral);
        case TokenKind::OperatorToken:
            if (t.text == "...") {
                r.advance();
                return literal(ParseKind::OtherLiteral);
            }
            if (t.text == "(") return parenthesised(r);
            return fail();
        case TokenKind::EndToken: return fail();
    }
    return fail();
}

// The arguments of a call after its "(", up to and with its ")".
ParseResult call(TokenReader& r, ParseTree callee) {
    r.advance();
    std::vector<ParseTree> positional;
    std::uint64_t keyword_size = 0;
    std::uint64_t star_size = 0;
    bool keyword_seen = false;
    while (true) {
        if (r.at_operator(")")) {
            r.advance();
            break;
        }
        // Looks one token ahead, so "a=1" is read as a keyword argument. Plain "a", or "a==1"
        // (whose operator is a separate "==" token), is an ordinary value.
        if (r.current().kind == TokenKind::NameToken && r.peek_next().kind == TokenKind::OperatorToken &&
            r.peek_next().text == "=") {
            r.advance();
            r.advance();
            keyword_size += size_of(TRY(parse_conditional(r))) + 1;
            keyword_seen = true;
        } else if (r.at_operator("*")) {
            r.advance();
            star_size += size_of(TRY(parse_conditional(r))) + 2;
        } else if (r.at_operator("**")) {
            r.advance();
            star_size += size_of(TRY(parse_conditional(r))) + 1;
            keyword_seen = true;
        } else {
            ParseTree value = TRY(parse_conditional(r));
            if (r.at_word("for")) {
                star_size += size_of(TRY(parse_comprehension(r, std::move(value))));
            } else if (keyword_seen) {
                return fail();
            } else {
                positional.push_back(std::move(value));
            }
        }
        // Only "," or ")" may follow each argument, and a trailing comma before ")" is accepted on
        // the next round.
        if (r.at_operator(",")) {
            r.advance();
        } else if (!r.at_operator(")")) {
            return fail();
        }
    }
    // Only a plain name with no starred or generator argument yields a CallExpr, so "sin(x)" has
    // size 3 + 2 = 5. In "f(x)(y)", the second call turns into opaque syntax because its callee is
    // no longer a name.
    if (star_size == 0 && callee->kind == ParseKind::NameRef) {
        auto node = std::make_unique<ParseNode>();
        node->kind = ParseKind::CallExpr;
        node->name = std::move(callee->name);
        node->children = std::move(positional);
        // Keyword arguments leave no child. Their size is kept here so that parse_node_size still
        // counts them and conversion can refuse them.
        node->size = keyword_size;
        return node;
    }
    std::uint64_t total = size_of(callee) + 1 + keyword_size + star_size;
    for (const auto& arg : positional) total += size_of(arg);
    return opaque_node(total);
}

// Attribute access and calls repeat left to right. ".name" adds 2 to the size, and a "." that is
// not followed by a non-keyword name fails.
ParseResult parse_primary(TokenReader& r) {
    ParseTree node = TRY(atom(r));
    while (true) {
        if (r.at_operator(".")) {
            const SymToken& next = r.peek_next();
            if (next.kind != TokenKind::NameToken || is_python_keyword(next.text)) return fail();
            r.advance();
            r.advance();
            node = opaque_node(size_of(node) + 2);
        } else if (r.at_operator("(")) {
            node = TRY(call(r, std::move(node)));
        } else {
            return node;
        }
    }
}

}  // namespace parser

// An opaque node has no children, only a size for the syntax it replaced. Conversion refuses it,
// but parse_node_size still counts it toward the complexity limit.
ParseTree opaque_node(std::uint64_t size) {
    auto node = std::make_unique<ParseNode>();
    node->kind = ParseKind::OpaqueSyntax;
    node->size = size;
    return node;
}

// An exact, case-sensitive lookup in the 35 reserved words; names such as "match" or "print" are
// not among them.
bool is_python_keyword(std::string_view name) {
    static constexpr std::array<std::string_view, 35> kKeywords = {
        "False", "None",   "True",    "and",      "as",   "assert", "async",  "await", "break",
        "class", "continue", "def",   "del",      "elif", "else",   "except", "finally", "for",
        "from",  "global", "if",      "import",   "in",   "is",     "lambda", "nonlocal", "not",
        "or",    "pass",   "raise",   "return",   "try",  "while",  "with",   "yield"};
    for (const auto k : kKeywords)
        if (k == name) return true;
    return false;
}

// A starred expression "*x" and an assignment expression "x := y" both become opaque, and anything
// else is a plain conditional expression.
ParseResult parse_named_expression(TokenReader& r) {
    if (r.at_operator("*")) {
        r.advance();
        const ParseTree operand = TRY(parser::parse_bitor_level(r));
        return opaque_node(parser::size_of(operand) + 2);
    }
    ParseTree left = TRY(parser::parse_conditional(r));
    if (!r.at_operator(":=")) return left;
    r.advance();
    const ParseTree right = TRY(parser::parse_conditional(r));
    return opaque_node(parser::size_of(left) + parser::size_of(right) + 1);
}

// The weights are: a literal 1, a name 2, an operator 2 plus its operands, and a call 3 plus its
// keyword size and arguments. So "x+1" gives 2 + 2 + 1 = 5, and "sin(x)" gives 3 + 2 = 5.
std::uint64_t parse_node_size(const ParseNode& node) {
    switch (node.kind) {
        case ParseKind::IntLiteral:
        case ParseKind::FloatLiteral:
        case ParseKind::OtherLiteral: return 1;
        case ParseKind::NameRef: return 2;
        case ParseKind::BinaryOp: return 2 + parse_node_size(*node.children[0]) + parse_node_size(*node.children[1]);
        case ParseKind::UnaryOp: return 2 + parse_node_size(*node.children[0]);
        case ParseKind::CallExpr: {
            std::uint64_t total = 3 + node.size;
            for (const auto& arg : node.children) total += parse_node_size(*arg);
            return total;
        }
        case ParseKind::OpaqueSyntax: return node.size;
    }
    return node.size;
}

}  // namespace zv
