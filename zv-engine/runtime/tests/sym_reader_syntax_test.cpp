// The expression tokenizer and parser: tokens, number literals, the shape of
// the parse tree and the sizes of the constructs kept only by their size.
// Expected values are the documented worked examples of the tokenizer and parser.
#include <zv/symparse/parser.hpp>
#include <zv/symparse/tokenizer.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zv::sym_reader_syntax_test {
namespace {

// The tokens as "kind:text" words joined by spaces, the end left out; or
// "fail".
std::string tokens_of(std::string_view text) {
    // Tokenizer failure yields "fail". Otherwise each token is written as its kind and text, and
    // the loop stops at the end token.
    const std::optional<std::vector<SymToken>> tokens = tokenize_expression(text);
    if (!tokens) return "fail";
    std::string out;
    for (const SymToken& t : *tokens) {
        if (t.kind == TokenKind::EndToken) break;
        if (!out.empty()) out += ' ';
        switch (t.kind) {
            case TokenKind::NumberToken: out += "num:"; break;
            case TokenKind::NameToken: out += "name:"; break;
            // No colon is written after "str". The cases below expect bare "str", so a string
            // token's text adds nothing here.
            case TokenKind::StringToken: out += "str"; break;
            case TokenKind::OperatorToken: out += "op:"; break;
            case TokenKind::EndToken: break;
        }
        out += t.text;
    }
    return out;
}

// Renders a parse tree in prefix form. Integers print in decimal. Floats get an "f" prefix with
// std::to_string's six decimals, so 1.5 becomes f1.500000. Other literals print as "lit", and
// operators as "(op left right)". A call prints its arguments plus "+size" when its size field is
// nonzero. Opaque syntax prints as "#size".
std::string describe(const ParseNode& n) {
    switch (n.kind) {
        case ParseKind::IntLiteral: return n.integer.get_str();
        case ParseKind::FloatLiteral: return "f" + std::to_string(n.decimal);
        case ParseKind::OtherLiteral: return "lit";
        case ParseKind::NameRef: return n.name;
        case ParseKind::BinaryOp: {
            // The operator code is narrowed to one character. The cases below show ** stored as
            // '^'.
            const std::string op(1, static_cast<char>(n.op));
            return "(" + op + " " + describe(*n.children[0]) + " " + describe(*n.children[1]) + ")";
        }
        case ParseKind::UnaryOp:
            return std::string(n.op == U'-' ? "(neg " : "(pos ") + describe(*n.children[0]) + ")";
        case ParseKind::CallExpr: {
            std::string out = n.name + "(";
            for (std::size_t i = 0; i < n.children.size(); ++i) out += (i ? ", " : "") + describe(*n.children[i]);
            // In the cases here the size is nonzero only when a keyword argument was read. For
            // example, sin(x, base=2) prints sin(x)+2, because the keyword is absent from the
            // children but still counted.
            return out + ")" + (n.size ? "+" + std::to_string(n.size) : "");
        }
        case ParseKind::OpaqueSyntax: return "#" + std::to_string(n.size);
    }
    // Reached only for a kind value outside the listed enumerators.
    return "?";
}

// One expression up to the end: its description and size, or "fail".
std::string parse(std::string_view text) {
    // "no tokens" separates tokenizer failure from parser failure.
    std::optional<std::vector<SymToken>> tokens = tokenize_expression(text);
    if (!tokens) return "no tokens";
    TokenReader reader(std::move(*tokens));
    const ParseResult tree = parse_named_expression(reader);
    // The parser may stop early and leave tokens, as in "x y" after x. Requiring at_end makes such
    // leftovers a failure.
    if (!tree || !reader.at_end()) return "fail";
    // In the precedence cases a name counts 2, a literal 1, a binary or unary operator 2 and a
    // call 3 plus its arguments. Parentheses add nothing. So x+y*z is 2+2+2+2+2 = 10, and -x**2 is
    // 2+1+2+2 = 7.
    return describe(**tree) + " size " + std::to_string(parse_node_size(**tree));
}

// A newline ends the input unless it falls inside brackets or follows a backslash. Comments and
// trailing blank lines vanish. Unbalanced brackets already fail here. Non-ASCII letters form
// names, while a no-break space and invalid UTF-8 fail. "1.2.3" is a single number token, left for
// the number reader to refuse.
TEST(ExpressionTokenizer, LinesCommentsAndContinuations) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"x\n# a comment", "name:x"},
        {"x\n\n  \n", "name:x"},
        {"x\ny", "fail"},
        {"x\r\ny", "fail"},
        {"(x\n+1)", "op:( name:x op:+ num:1 op:)"},
        {"x # a remark", "name:x"},
        {"x \\\n+ 1", "name:x op:+ num:1"},
        {"x\\", "fail"},
        {"x\\y", "fail"},
        {"1e-5 2.5E+3", "num:1e-5 num:2.5E+3"},
        {"1.2.3", "num:1.2.3"},
        {".5", "num:.5"},
        {"x.y", "name:x op:. name:y"},
        {"'abc' \"abc\" r'abc' '''a\nb'''", "str str str str"},
        {"rb'x' Fu\"y\"", "str str"},
        {"abc'x'", "name:abc str"},
        {"'abc", "fail"},
        {"'a\nb'", "fail"},
        {"'''ab''", "fail"},
        {"x**=2", "name:x op:**= num:2"},
        {"a<=b", "name:a op:<= name:b"},
        {"a<b", "name:a op:< name:b"},
        {"a...b->c", "name:a op:... name:b op:-> name:c"},
        {"\xce\xb1 x\xe2\x82\x81", "name:\xce\xb1 name:x\xe2\x82\x81"},
        {"!", "fail"},
        {"?", "fail"},
        {"$", "fail"},
        {"x\xc2\xa0y", "fail"},
        {")(", "fail"},
        {"((x)", "fail"},
        {"x\xff", "fail"},
    };
    // The input text is streamed so a failing row is identifiable.
    for (const auto& c : cases) EXPECT_EQ(tokens_of(c.text), c.expected) << c.text;
}

TEST(ExpressionTokenizer, NumberLiterals) {
    // The literal is a variant: a BigInteger, a double, or a third alternative reported as
    // imaginary.
    const auto integer = [](const char* text) -> std::string {
        const std::optional<NumberLiteral> n = read_number_literal(text);
        if (!n) return "fail";
        if (const BigInteger* i = std::get_if<BigInteger>(&*n)) return i->get_str();
        if (const double* d = std::get_if<double>(&*n)) return std::isinf(*d) ? "inf" : "decimal " + std::to_string(*d);
        return "imaginary";
    };
    // Leading zeros are refused unless every digit is zero. Underscores must sit singly between
    // digits. A decimal too large for double becomes inf rather than a failure, and hex is
    // refused.
    EXPECT_EQ(integer("007"), "fail");
    EXPECT_EQ(integer("000"), "0");
    EXPECT_EQ(integer("1_000"), "1000");
    EXPECT_EQ(integer("1__000"), "fail");
    EXPECT_EQ(integer("1_"), "fail");
    EXPECT_EQ(integer("_1"), "fail");
    EXPECT_EQ(integer("1_e5"), "decimal 100000.000000");
    EXPECT_EQ(integer("1.2.3"), "fail");
    EXPECT_EQ(integer("1."), "decimal 1.000000");
    EXPECT_EQ(integer(".5"), "decimal 0.500000");
    EXPECT_EQ(integer("2.5E+3"), "decimal 2500.000000");
    EXPECT_EQ(integer("1e"), "fail");
    EXPECT_EQ(integer("1e+"), "fail");
    EXPECT_EQ(integer("1ee5"), "fail");
    EXPECT_EQ(integer("0x1f"), "fail");
    EXPECT_EQ(integer("1.j"), "imaginary");
    EXPECT_EQ(integer("2J"), "imaginary");
    EXPECT_EQ(integer("1e400"), "inf");
    EXPECT_EQ(integer("123456789012345678901234567890"), "123456789012345678901234567890");
}

// ** is right-associative and binds tighter than a unary minus on its left, yet accepts one in its
// exponent. - and / group to the left. Redundant parentheses disappear, and a trailing comma in a
// call is ignored.
TEST(ExpressionParser, PrecedenceAndGrouping) {
    struct Case {
        const char* text;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"x+y*z", "(+ x (* y z)) size 10"},
        {"x-y-z", "(- (- x y) z) size 10"},
        {"x/y/z", "(/ (/ x y) z) size 10"},
        {"-x**2", "(neg (^ x 2)) size 7"},
        {"2**-1", "(^ 2 (neg 1)) size 6"},
        {"2**3**2", "(^ 2 (^ 3 2)) size 7"},
        {"--x", "(neg (neg x)) size 6"},
        {"+-x", "(pos (neg x)) size 6"},
        {"(x)", "x size 2"},
        {"((((x))))", "x size 2"},
        {"sin(x)", "sin(x) size 5"},
        {"sin(x, y)", "sin(x, y) size 7"},
        {"sin(x, base=2)", "sin(x)+2 size 7"},
        {"sin(x,)", "sin(x) size 5"},
        {"1.5", "f1.500000 size 1"},
        {"True", "lit size 1"},
        {"None", "lit size 1"},
        {"...", "lit size 1"},
        {"'a' 'b'", "lit size 1"},
        {"1j", "lit size 1"},
    };
    for (const auto& c : cases) EXPECT_EQ(parse(c.text), c.expected) << c.text;
}

// Constructs the conversion refuses are parsed in full and kept by size.
TEST(ExpressionParser, OpaqueConstructsAndTheirSizes) {
    // Each opaque construct should describe as "#n" and also have parse_node_size n, so the
    // expected string repeats the size.
    struct Case {
        const char* text;
        unsigned size;
    };
    const std::vector<Case> cases = {
        {"(x,)", 4},
        {"(x, y)", 6},
        {"()", 2},
        {"sin(*x)", 7},
        {"f(x for x in y)", 11},
        {"f(x for x in y if x)", 13},
        {"f(x)(y)", 8},
        {"x.y(z)", 7},
        {"x if y else z", 7},
        {"x or y", 6},
        {"x and y and z", 8},
        {"not x", 4},
        {"x < y < z", 9},
        {"x in y", 6},
        {"x not in y", 6},
        {"x is not y", 6},
        {"lambda x: x", 6},
        {"lambda x, *y, **z: x", 10},
        {"x // y", 6},
        {"x % y", 6},
        {"x @ y", 6},
        {"x | y", 6},
        {"x & y", 6},
        {"x << y", 6},
        {"x ^ y", 6},
        {"~x", 4},
        {"x.y", 4},
        {"(x := 1)", 4},
        {"*x", 4},
        {"(x for x in y)", 8},
        {"f(**k)", 6},
    };
    // Builds "#n size n" from the table's size.
    for (const auto& c : cases) EXPECT_EQ(parse(c.text), "#" + std::to_string(c.size) + " size " + std::to_string(c.size)) << c.text;
}

TEST(ExpressionParser, SyntaxErrors) {
    // Covers a keyword before a positional argument, a lambda default, a half conditional,
    // reserved words, assignment, square brackets, missing operators and unbalanced parentheses.
    for (const char* text : {"sin(base=2, x)", "f(**k, x)", "lambda x=1: x", "lambda 1: x", "x if y", "x not y",
                             "await x", "if", "x.if", "x +", "x y", "(x y)", "sin(x", "x)", "None = 1",
                             "lambda: yield", "f(x for x y)", "[x]", "x = 1"}) {
        const std::string got = parse(text);
        // Both failure strings are accepted: some inputs, such as the unbalanced "sin(x", already
        // fail in the tokenizer, others only in the parser.
        EXPECT_TRUE(got == "fail" || got == "no tokens") << text << " gave " << got;
    }
}

}  // namespace
}  // namespace zv::sym_reader_syntax_test
