// The question tokeniser: normalisation, the six token rules, the limits.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "zv/ask/question_tokens.hpp"

namespace ask_tokens_test {

namespace {

using zv::QuestionToken;
using zv::TokenKind;

char kind_letter(TokenKind kind) {
    switch (kind) {
    case TokenKind::Word: return 'W';
    case TokenKind::Number: return 'N';
    case TokenKind::List: return 'L';
    case TokenKind::Symbol: return 'S';
    }
    return '?';
}

// "W Adam | S : | N 1" for the tokens of a text.
std::string shape(std::string_view text) {
    std::string out;
    for (const QuestionToken& token : zv::tokenise_question(text)) {
        if (!out.empty()) out += " | ";
        out += kind_letter(token.kind);
        out += " " + token.text;
    }
    return out;
}

struct ShapeCase {
    std::string text;
    std::string expected;
};

TEST(TokeniseQuestion, TokensOfTexts) {
    const std::vector<ShapeCase> cases = {
        {"", ""},
        {" \t\n\u3000 ", ""},
        {"Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, beta1 = 0.9, "
         "beta2 = 0.999, eps = 1e-08",
         "W Adam | W step | S : | W w | S = | L [1, -2] | S , | W grad | S = | L [0.5, -1] | S , | W m | S = | "
         "L [0, 0] | S , | W v | S = | L [0, 0] | S , | W t | S = | N 1 | S , | W lr | S = | N 0.001 | S , | "
         "W beta1 | S = | N 0.9 | S , | W beta2 | S = | N 0.999 | S , | W eps | S = | N 1e-08"},
        // Signs belong to a number after white space or an opening or relation mark.
        {"x = \u22123", "W x | S = | N -3"},
        {"x=-3", "W x | S = | N -3"},
        {"x-3", "W x | S - | N 3"},
        {"3-4", "N 3 | S - | N 4"},
        {"(+.5, [-2", "S ( | N +.5 | S , | S [ | N -2"},
        // Parenthesised number lists.
        {"(1,2,3)", "L (1, 2, 3)"},
        {"( 1 ,2.50 )", "L (1, 2.50)"},
        {"(5., .5, +1, 1E+05)", "L (5., .5, +1, 1E+05)"},
        {"(5)", "S ( | N 5 | S )"},
        {"(a, b)", "S ( | W a | S , | W b | S )"},
        {"(1, 2", "S ( | N 1 | S , | N 2"},
        {"(1,)", "S ( | N 1 | S , | S )"},
        {"(1e, 2)", "S ( | N 1 | W e | S , | N 2 | S )"},
        {"(1.2.3, 4)", "S ( | N 1.2 | N .3 | S , | N 4 | S )"},
        {"(+-1, 2)", "S ( | S + | S - | N 1 | S , | N 2 | S )"},
        {"((1, 2)", "S ( | L (1, 2)"},
        // Bracketed groups are kept as written.
        {"[1, [2, 3]]", "L [1, [2, 3]]"},
        {"[1, 2", "S [ | N 1 | S , | N 2"},
        {"[a b] c", "L [a b] | W c"},
        // Numbers and exponents.
        {"1e5", "N 1e5"},
        {"2e3kg", "N 2 | W e3kg"},
        {"1.2.3", "N 1.2 | N .3"},
        {"5.", "N 5 | S ."},
        {"7E-2 s", "N 7E-2 | W s"},
        // Words.
        {"k-means what's beta1 learning_rate m\u00b2 \u03c3x", "W k-means | W what's | W beta1 | W learning_rate | W m\u00b2 | W \u03c3x"},
        {"well- x-2 _id", "W well | S - | W x | S - | N 2 | W _id"},
        // Normalisation.
        {"a \u2264 3", "W a | S < | S = | N 3"},
        {"b\u2265c", "W b | S > | S = | W c"},
        {"2\u00d73\u00b74\u22c55", "N 2 | S * | N 3 | S * | N 4 | S * | N 5"},
        {"\u201cq\u201d \u2018r\u2019", "S \" | W q | S \" | S ' | W r | S '"},
        {"a\u00a0b\u2013c \u2014d", "W a | W b-c | S - | W d"},
        {"5 % \u00b0 \u00b2", "N 5 | S % | S \u00b0 | S \u00b2"},
    };
    for (const ShapeCase& c : cases) EXPECT_EQ(shape(c.text), c.expected) << c.text;
}

TEST(TokeniseQuestion, FieldsOfTokens) {
    const auto tokens = zv::tokenise_question("Adam \u03a3 = 1e-08, x=(1, 2)  [A, B]");
    ASSERT_EQ(tokens.size(), 9u);
    EXPECT_EQ(tokens[0].lower, "adam");
    EXPECT_TRUE(tokens[0].spaced);
    EXPECT_TRUE(std::isnan(tokens[0].value));
    EXPECT_EQ(tokens[1].lower, "\u03c3");  // a lone capital sigma is not final
    EXPECT_EQ(tokens[3].kind, TokenKind::Number);
    EXPECT_EQ(tokens[3].value, 1e-8);
    EXPECT_TRUE(tokens[3].spaced);
    EXPECT_FALSE(tokens[4].spaced);  // the comma
    EXPECT_EQ(tokens[7].kind, TokenKind::List);
    EXPECT_FALSE(tokens[7].spaced);
    EXPECT_TRUE(std::isnan(tokens[7].value));
    EXPECT_EQ(tokens[8].text, "[A, B]");
    EXPECT_EQ(tokens[8].lower, "[a, b]");
    // A parenthesised number list keeps its text as its lower-case form.
    const auto list = zv::tokenise_question("(1E5, 2)");
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].lower, "(1E5, 2)");
    // A final sigma inside a word.
    EXPECT_EQ(zv::tokenise_question("\u039f\u0394\u039f\u03a3")[0].lower, "\u03bf\u03b4\u03bf\u03c2");
    // A magnitude beyond the double range reads as an infinity.
    EXPECT_EQ(zv::tokenise_question("1e999")[0].value, HUGE_VAL);
}

TEST(TokeniseQuestion, ReadsAtMost2000CharactersAnd400Tokens) {
    // The 2000th character is the last one read.
    std::string text(1998, ' ');
    text += "ab cd";
    const auto cut = zv::tokenise_question(text);
    ASSERT_EQ(cut.size(), 1u);
    EXPECT_EQ(cut[0].text, "ab");

    std::string words;
    for (int i = 0; i < 1000; ++i) words += "x ";
    EXPECT_EQ(zv::tokenise_question(words).size(), 400u);

    // Two-byte letters count as one character each.
    std::string greek;
    for (int i = 0; i < 2500; ++i) greek += "\u03b1";
    const auto long_word = zv::tokenise_question(greek);
    ASSERT_EQ(long_word.size(), 1u);
    EXPECT_EQ(long_word[0].text.size(), 4000u);
}

TEST(TokeniseQuestion, NormalisedTextHoldsAtMost4000Characters) {
    // Each "\u2264" becomes two characters; the group still closes.
    std::string text = "[";
    for (int i = 0; i < 1998; ++i) text += "\u2264";
    text += "]";
    const auto tokens = zv::tokenise_question(text);
    ASSERT_EQ(tokens.size(), 1u);
    EXPECT_EQ(tokens[0].kind, TokenKind::List);
    EXPECT_EQ(tokens[0].text.size(), 3998u);
    // Without its closing bracket the "[" is a symbol.
    EXPECT_EQ(shape("[[1]"), "S [ | L [1]");
}

TEST(FirstChars, CutsAtCodePoints) {
    EXPECT_EQ(zv::first_chars("\u03b1\u03b2\u03b3", 2), "\u03b1\u03b2");
    EXPECT_EQ(zv::first_chars("ab", 5), "ab");
    EXPECT_EQ(zv::first_chars("ab", 0), "");
}

}  // namespace

}  // namespace ask_tokens_test
