// The text routines of the figures: cutting, case of first letters and
// words, trailing parentheses, escaping, SVG number forms and unit texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/figure_units.hpp"
#include "zv/figures/svg_text.hpp"

namespace zv::figure_text_test {
namespace {

// truncate_text counts characters against the limit. A text at the limit comes back whole. A
// longer one keeps limit minus three characters, loses any trailing white space, and then gets
// "..." appended.
TEST(TruncateText, KeepsShortTextsAndCutsLongOnesToTheLimit) {
    const std::string t48(48, 'a');
    EXPECT_EQ(truncate_text(t48, 48), t48);
    // 49 characters: the first 45, less trailing spaces, and "...".
    const std::string t49 = std::string(43, 'b') + "  " + std::string(4, 'c');
    // The cut lands after the two spaces, so dropping them leaves 43 letters. The result is 43 + 3
    // = 46 characters, two short of the limit.
    EXPECT_EQ(truncate_text(t49, 48), std::string(43, 'b') + "...");
    // A limit of 3 leaves 3 - 3 = 0 characters of the text, so only the dots come back.
    EXPECT_EQ(truncate_text("abcdef", 3), "...");
    // Characters, not bytes: "é" is two bytes.
    EXPECT_EQ(truncate_text("ééééé", 5), "ééééé");
    // Six characters against a limit of 5: 5 - 3 = 2 are kept. The result is five characters long,
    // or eight bytes.
    EXPECT_EQ(truncate_text("éééééé", 5), "éé...");
    // The cut removes Unicode white space (U+3000) too.
    EXPECT_EQ(truncate_text("ab\u3000cdefgh", 6), "ab...");
}

// shorten_text_start keeps the end of the text and marks the cut at the front with two dots. Limit
// minus two trailing characters survive.
TEST(ShortenTextStart, KeepsTheEnd) {
    // Ten characters against a limit of 8: the last 8 - 2 = 6, "efghij", follow the dots.
    EXPECT_EQ(shorten_text_start("abcdefghij", 8), "..efghij");
    // One character too many with a limit of 2 leaves room for the dots alone.
    EXPECT_EQ(shorten_text_start("abc", 2), "..");
    // A text exactly at the limit comes back whole, without dots.
    EXPECT_EQ(shorten_text_start("ab", 2), "ab");
    EXPECT_EQ(shorten_text_start("abcdefgh", 6), "..efgh");
}

// capitalise_first raises only a leading ordinary word or single letter; a text that opens as a
// symbol or formula keeps its case.
TEST(CaseOfFirstLetters, FollowsTheUnicodeCaseTables) {
    EXPECT_EQ(capitalise_first("learning rate"), "Learning rate");
    // Full case mapping can change the length: the one character "ß" becomes the two letters "SS".
    EXPECT_EQ(capitalise_first("ßig"), "SSig");
    // Empty input gives empty output; there is no first character to change.
    EXPECT_EQ(capitalise_first(""), "");
    // A symbol is written as it is; words (hyphens and apostrophes between
    // letters included) and single letters take a capital.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"eta_min + (lr_max - eta_min)(1 + cos(pi t / T_max)) / 2", "eta_min + (lr_max - eta_min)(1 + cos(pi t / T_max)) / 2"},
        {"sigma(z)", "sigma(z)"},
        {"z_i", "z_i"},
        {"z_i - logsumexp(z)", "z_i - logsumexp(z)"},
        {"f1", "f1"},
        {"x.z / (|x| |z|)", "x.z / (|x| |z|)"},
        {"dL/dw = (2/n) X^T (X w + b - y)", "dL/dw = (2/n) X^T (X w + b - y)"},
        {"pH value", "pH value"},
        {"dW1", "dW1"},
        {"e.g. this", "e.g. this"},
        {"k-means objective", "K-means objective"},
        {"cohen's kappa", "Cohen's kappa"},
        {"w, entry 1", "W, entry 1"},
        {"log sigma(z)", "Log sigma(z)"},
        {"mean of |y - y_hat| / |y|", "Mean of |y - y_hat| / |y|"},
        {"étape suivante", "Étape suivante"},
        {" leading space", " leading space"},
    };
    // Streaming the text into the expectation names the failing case in the test output.
    for (const auto& [text, expected] : cases) EXPECT_EQ(capitalise_first(text), expected) << text;
    // lowercase_first takes the first character as a separate code point and appends the rest of
    // the text unchanged.
    EXPECT_EQ(lowercase_first(U'A', "ccuracy"), "accuracy");
    // A capital at or above U+00C0 is lowered through the case table, here to its two-byte
    // lower-case form.
    EXPECT_EQ(lowercase_first(U'\u00C9', "tat"), "\u00E9tat");
    // A character with no case, such as a digit, is written as it is.
    EXPECT_EQ(lowercase_first(U'7', "th"), "7th");
    EXPECT_EQ(lowercase_first(U'\u00AA', "x"), "\u00AAx");  // below U+00C0 only A-Z change
}

// lower_first_word leaves alone an all-capital word ("ROC"), a single letter ("A", "X"), mixed
// case ("pH"), a word with a digit ("Log2") and a leading space. A lone word with no space after
// it is still lowered.
TEST(LowerFirstWord, LowersOnlyAnOrdinaryCapitalisedWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Learning rate", "learning rate"},
        {"ROC curve", "ROC curve"},
        {"X position", "X position"},
        {"pH value", "pH value"},
        {"A value", "A value"},
        {" Learning rate", " Learning rate"},
        {"Étape suivante", "étape suivante"},
        {"Learning", "learning"},
        {"Log2 ratio", "Log2 ratio"},
        {"", ""},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(lower_first_word(text), expected) << text;
}

// strip_trailing_parenthesis removes at most the last group per call. The group must be balanced,
// close the text and follow a word after exactly one space, so "Value(s)" and a double space keep
// it. A nested group ("Sigma (x (y))") goes as a whole.
TEST(StripTrailingParenthesis, RemovesOnlyABalancedRemarkAfterAWord) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Learning rate (step size)", "Learning rate"},
        {"a (b) (c)", "a (b)"},
        {"True labels (0 or 1) (kg)", "True labels (0 or 1)"},
        {"Parameters after the step, entry 2 (kg)", "Parameters after the step, entry 2"},
        {"Averaged F1 (macro and weighted: the average of the per-class F1)", "Averaged F1"},
        {"Threshold t (go left when x_j <= t)", "Threshold t"},
        {"Mean of |y - y_hat| / |y| (a fraction)", "Mean of |y - y_hat| / |y|"},
        {"Sigma (x (y))", "Sigma"},
        {"Value(s)", "Value(s)"},
        {"a (b) c", "a (b) c"},
        {"", ""},
        {"(whole text)", "(whole text)"},
        {"unbalanced b)", "unbalanced b)"},
        {"two  (spaces)", "two  (spaces)"},
        // Groups that belong to a formula: the meanings that gave "2 TP / as
        // false negatives varies", "1 / as input (logit) varies" and
        // "Sqrt(sum as ..." keep all of their text.
        {"2 TP / (2 TP + FP + FN)", "2 TP / (2 TP + FP + FN)"},
        {"1 / (1 + exp(-z))", "1 / (1 + exp(-z))"},
        {"Sqrt(sum (x - z)^2)", "Sqrt(sum (x - z)^2)"},
        {"x.z / (|x| |z|)", "x.z / (|x| |z|)"},
        {"Weight of each class, n / (K n_c)", "Weight of each class, n / (K n_c)"},
        {"I(X; Y) = sum P log P / (P_X P_Y)", "I(X; Y) = sum P log P / (P_X P_Y)"},
        {"dL/dw = (2/n) X^T (X w + b - y)", "dL/dw = (2/n) X^T (X w + b - y)"},
        {"(B / W) (n - K) / (K - 1)", "(B / W) (n - K) / (K - 1)"},
        {"(B / W) (n - K)", "(B / W) (n - K)"},
        {"sigma(z)(1 - sigma(z))", "sigma(z)(1 - sigma(z))"},
    };
    for (const auto& [text, expected] : cases) EXPECT_EQ(strip_trailing_parenthesis(text), expected) << text;
}

// Meanings of the built-in model's inputs and outputs, and whether each is
// itself a formula, so that a title names it by its symbol.
TEST(ReadsAsFormula, AFormulaComesBeforeAnyPlainWord) {
    // Each meaning is paired with the answer reads_as_formula must give. An opening expression
    // makes a formula even with prose after it. An opening plain word ("mean", "log", "weight")
    // makes prose even with a formula after it. A bare symbol such as "TP" and the empty text are
    // not formulas.
    const std::vector<std::pair<std::string, bool>> cases = {
        {"2 TP / (2 TP + FP + FN)", true},
        {"1 / (1 + exp(-z))", true},
        {"sqrt(sum (x - z)^2)", true},
        {"x.z / (|x| |z|)", true},
        {"(gamma x.z + coef0)^degree", true},
        {"TP / (TP + FN), the sensitivity", true},
        {"PRESS / n", true},
        {"DCG@k / IDCG@k", true},
        {"H(p) in the stated unit", true},
        {"KL(p || q)", true},
        {"exp(log loss)", true},
        {"eta_min + (lr_max - eta_min)(1 + cos(pi t / T_max)) / 2", true},
        {"lr0 gamma^floor(epoch / step_size)", true},
        {"beta2 v + (1 - beta2) g^2", true},
        {"w - lr dL/dw", true},
        {"-sum_j q_j log softmax(z)_j", true},
        {"z_i - logsumexp(z)", true},
        {"H / log K (0 for K = 1)", true},
        {"1 - sum p_k^2", true},
        {"2 / ||w||", true},
        {"R^2", true},
        {"sigma(w.x + b) for each sample", true},
        {"confusion matrix: row = true class, column = predicted class", false},
        {"kernel matrix K_ij = exp(-gamma ||x_i - x_j||^2)", false},
        {"weight of each class, n / (K n_c)", false},
        {"information gain / split information", false},
        {"mean of |y - y_hat| / |y| (a fraction)", false},
        {"mean max(0, 1 - y f)", false},
        {"log sigma(z)", false},
        {"threshold t (go left when x_j <= t)", false},
        {"true labels (0 or 1, 1 = positive)", false},
        {"L1 penalty strength (> 0)", false},
        {"mean Weston-Watkins hinge loss (sum over wrong classes divided by K)", false},
        {"learning rate", false},
        {"TP", false},
        {"", false},
    };
    for (const auto& [meaning, formula] : cases) EXPECT_EQ(reads_as_formula(meaning), formula) << meaning;
}

// title_name gives the meaning unless it reads as a formula or is empty; then the symbol stands as
// written.
TEST(TitleName, AFormulaOrAnEmptyMeaningGivesTheSymbolAsWritten) {
    EXPECT_EQ(title_name("2 TP / (2 TP + FP + FN)", "f1"), "f1");
    EXPECT_EQ(title_name("", "lr"), "lr");
    EXPECT_EQ(title_name("learning rate", "lr"), "learning rate");
    // Only the meaning is capitalised. The symbol fallback keeps its own case, so "lr" does not
    // become "Lr".
    EXPECT_EQ(capitalised_title_name("eta_min + (lr_max - eta_min) / 2", "lr"), "lr");
    EXPECT_EQ(capitalised_title_name("", "npv"), "npv");
    EXPECT_EQ(capitalised_title_name("learning rate", "lr"), "Learning rate");
    // The product of two calls reads as a formula, so the lower-case symbol is returned.
    EXPECT_EQ(capitalised_title_name("sigma(z)(1 - sigma(z))", "derivative"), "derivative");
}

// The ampersand is replaced before the other characters, so the "&" of a freshly written entity is
// not escaped a second time. Apostrophes stay.
TEST(XmlEscape, EscapesAmpersandFirstAndLeavesApostrophes) {
    EXPECT_EQ(xml_escape("a < b & \"c\""), "a &lt; b &amp; &quot;c&quot;");
    // An existing entity is not recognised, so text must be escaped exactly once: "&amp;" turns
    // into "&amp;amp;".
    EXPECT_EQ(xml_escape("it's > &amp;"), "it's &gt; &amp;amp;");
}

// Each character XML 1.0 forbids becomes one replacement character; tab, newline and carriage
// return pass unchanged.
TEST(XmlEscape, CharactersXmlForbidsBecomeReplacementCharacters) {
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        std::string text;
        std::string escaped;
    };
    // The first text is built with an explicit length of 3, because a literal with an embedded NUL
    // would otherwise end at it.
    const Case cases[] = {
        {std::string("a\0b", 3), "a" + fffd + "b"},
        {"\x01\x08\x0B\x0C\x0E\x1F", fffd + fffd + fffd + fffd + fffd + fffd},
        {"tab\tline\nreturn\r", "tab\tline\nreturn\r"},  // allowed as they are
        {"x\xEF\xBF\xBEy\xEF\xBF\xBFz", "x" + fffd + "y" + fffd + "z"},  // U+FFFE, U+FFFF
        {"\xEF\xBF\xBD \xEF\xBF\xBC \xE2\x82\xAC", "\xEF\xBF\xBD \xEF\xBF\xBC \xE2\x82\xAC"},  // kept
        {"<\x02>", "&lt;" + fffd + "&gt;"},
    };
    for (const Case& c : cases) EXPECT_EQ(xml_escape(c.text), c.escaped);
}

// svg_number writes the shortest text that reads back as the same double, in plain digits with no
// exponent. svg_fixed rounds to the given number of decimals and keeps trailing zeros.
TEST(SvgNumbers, ShortestFixedAndRoundedForms) {
    EXPECT_EQ(svg_number(44.0), "44");
    // 35 * 0.32 is not exactly 11.2 as a double, so the shortest round-trip form shows the error.
    EXPECT_EQ(svg_number(35 * 0.32), "11.200000000000001");
    // Even at 1e21 the number is spelled out in 22 digits rather than in exponent form.
    EXPECT_EQ(svg_number(1e21), "1000000000000000000000");
    EXPECT_EQ(svg_number(0.0001), "0.0001");
    EXPECT_EQ(svg_fixed(300.0, 1), "300.0");
    EXPECT_EQ(svg_fixed(96.44, 1), "96.4");
    // 0.276 rounded to two decimals goes up to 0.28; 96.44 to one goes down to 96.4.
    EXPECT_EQ(svg_fixed(0.276, 2), "0.28");
}

// same_figure_unit treats "" and "1" as the same dimensionless unit and compares any other units
// as text.
TEST(FigureUnits, EmptyAndOneAreTheSameNoUnit) {
    EXPECT_TRUE(same_figure_unit("", "1"));
    EXPECT_TRUE(same_figure_unit("1", ""));
    EXPECT_TRUE(same_figure_unit("kg", "kg"));
    EXPECT_FALSE(same_figure_unit("kg", ""));
    // A real unit never matches the dimensionless one, whichever spelling it uses.
    EXPECT_FALSE(same_figure_unit("1", "kg"));
    // unit_suffix puts one space before a unit and gives nothing for "1".
    EXPECT_EQ(unit_suffix("kg"), " kg");
    EXPECT_EQ(unit_suffix("1"), "");
    // unit_part wraps the unit in parentheses after a space, and gives nothing for the empty unit.
    EXPECT_EQ(unit_part("1/s"), " (1/s)");
    EXPECT_EQ(unit_part(""), "");
}

}  // namespace
}  // namespace zv::figure_text_test
