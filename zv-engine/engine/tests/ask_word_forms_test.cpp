// Word forms, content words and the stop list; the words and noun phrases of
// a question.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "zv/ask/asked_output.hpp"
#include "zv/ask/question_words.hpp"
#include "zv/ask/word_forms.hpp"

namespace ask_word_forms_test {

namespace {

using Words = std::vector<std::string>;

// Greek letters map to their names, with both mu signs giving "mu". A final "s" is kept after
// "ss", "us" and "is". "ies" becomes "y" in longer words but "ie" in "ties" and "lies". "σs" stays
// whole while "αβγs" loses its "s".
TEST(WordForm, Table) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"\u03c3", "sigma"},        {"\u03bc", "mu"},        {"\u00b5", "mu"},           {"\u03bb", "lambda"},
        {"\u03b1", "alpha"},        {"\u03b2", "beta"},      {"\u03c1", "rho"},          {"\u03b8", "theta"},
        {"\u03c9", "omega"},        {"\u03b4", "delta"},     {"\u0394", "delta"},        {"\u03c0", "pi"},
        {"times", "times"},         {"gas", "gas"},          {"mass", "mass"},
        // Only "ss", "us" and "is" keep their final "s": "as" is no exception.
        {"bias", "bia"},            {"areas", "area"},
        {"means", "mean"},          {"probabilities", "probability"}, {"categories", "category"},
        {"series", "sery"},         {"ties", "tie"},         {"costs", "cost"},          {"loss", "loss"},
        {"bus", "bus"},             {"axis", "axis"},        {"status", "status"},       {"lies", "lie"},
        {"values", "value"},        {"k-means", "k-mean"},   {"\u03c3s", "\u03c3s"},     {"\u03b1\u03b2\u03b3s", "\u03b1\u03b2\u03b3"},
        {"", ""},
    };
    // Streaming the word names the failing case.
    for (const auto& [word, form] : cases) EXPECT_EQ(zv::word_form(word), form) << word;
}

// Stop words, numbers and lists are dropped, and each word goes through word_form. A hyphenated
// word yields itself and then its pieces, leaving out pieces that are stop words ("of", "the").
// Repeats are kept, so "costs, costs" gives "cost" twice.
TEST(ContentWords, Table) {
    const std::vector<std::pair<std::string, Words>> cases = {
        {"What's the mean of the values?", {"mean"}},
        {"k-means clustering", {"k-mean", "k", "mean", "clustering"}},
        {"It uses the loss", {"loss"}},
        {"state-of-the-art costs, costs", {"state-of-the-art", "state", "art", "cost", "cost"}},
        {"[1, 2] 3 x", {"x"}},
        {"", {}},
    };
    for (const auto& [text, words] : cases) EXPECT_EQ(zv::content_words(text), words) << text;
}

// The list has 110 distinct entries, from "a" through "answer". Lookup is exact and
// case-sensitive, and it holds both "what's" and "whats".
TEST(StopWords, HoldsTheDocumentedList) {
    const auto stop = zv::stop_words();
    ASSERT_EQ(stop.size(), 110u);
    EXPECT_EQ(std::set<std::string_view>(stop.begin(), stop.end()).size(), 110u);
    EXPECT_EQ(stop.front(), "a");
    EXPECT_EQ(stop.back(), "answer");
    EXPECT_TRUE(zv::is_stop_word("what's"));
    EXPECT_TRUE(zv::is_stop_word("whats"));
    EXPECT_FALSE(zv::is_stop_word("The"));  // exact, case-sensitive
    EXPECT_FALSE(zv::is_stop_word(""));
    EXPECT_TRUE(zv::is_generic_data_word("measurement"));
    EXPECT_FALSE(zv::is_generic_data_word(""));
    // The generic data words are matched exactly; "values" is not one of them.
    EXPECT_FALSE(zv::is_generic_data_word("values"));
}

// Tokenises first, so these tests run through the same tokeniser that questions use.
Words question_words_of(std::string_view text) { return zv::question_words(zv::tokenise_question(text)); }

// Words are lower-cased and split at hyphens, apostrophes are removed ("it's" becomes "its"), and
// numbers and lists yield nothing.
TEST(QuestionWords, SplitsHyphensAndDropsApostrophes) {
    EXPECT_EQ(question_words_of("state-of-the-art it's 3 [x] X-ray"),
              (Words{"state", "of", "the", "art", "its", "x", "ray"}));
    // name_words splits at "_" and "-" and lower-cases each piece; "2 + 3" has no word pieces, so
    // the result is empty.
    EXPECT_EQ(zv::name_words("learning_rate"), (Words{"learning", "rate"}));
    EXPECT_EQ(zv::name_words("Free-Fall_Time"), (Words{"free", "fall", "time"}));
    EXPECT_EQ(zv::name_words("2 + 3"), Words{});
}

struct PhraseCase {
    std::string text;
    Words asked;
};

// The leading article is dropped and at most eight words are kept: "a b c … j" gives b to i. A
// trailing "the" after "rate" stays. A yes/no question or a list at the start gives nothing.
TEST(AskedPhraseWords, Table) {
    const std::vector<PhraseCase> cases = {
        {"Compute the total loss for these values.", {"loss"}},
        {"Given x = 2. What is the mean of the list?", {"mean"}},
        {"Is 7 a prime number?", {}},
        {"Accuracy for 3 correct out of 4", {"accuracy"}},
        {"Adam step: w = [1, -2]", {"adam", "step"}},
        {"what is a b c d e f g h i j", {"b", "c", "d", "e", "f", "g", "h", "i"}},
        {"find rate the", {"rate", "the"}},
        {"[1, 2] sum", {}},
        {"", {}},
    };
    for (const PhraseCase& c : cases) EXPECT_EQ(zv::asked_phrase_words(zv::tokenise_question(c.text)), c.asked) << c.text;
}

TEST(PhraseWords, HeadAndQualifier) {
    const auto tokens = zv::tokenise_question("the probability of class one given x");
    // The head stops at "of", and the qualifier after it drops the article and ends before
    // "given".
    const zv::PhraseWords phrase = zv::phrase_words(tokens, 0, tokens.size());
    EXPECT_EQ(phrase.head, Words{"probability"});
    EXPECT_EQ(phrase.qualifier, (Words{"class", "one"}));

    const auto what = zv::tokenise_question("Given x = 2. What is the mean of the list?");
    // The tokens are Given, x, =, 2, ".", What, … list, "?"; the clause starts at index 5 ("What")
    // and ends before the closing "?".
    const auto [start, end] = zv::asked_clause(what);
    EXPECT_EQ(start, 5u);
    EXPECT_EQ(end, what.size() - 1);
    EXPECT_EQ(zv::phrase_words(what, start + 1, end).qualifier, Words{"list"});

    // Before the first head word a number, "'" and "%" are passed over.
    const auto percent = zv::tokenise_question("5 % error rate");
    // The skipped number and "%" leave "error rate" as the head.
    EXPECT_EQ(zv::phrase_words(percent, 0, percent.size()).head, (Words{"error", "rate"}));
    const auto connective = zv::tokenise_question("5 % of the data");
    // A connective met right after the skip is not dropped: "of the data" becomes the head.
    EXPECT_EQ(zv::phrase_words(connective, 0, connective.size()).head, (Words{"of", "the", "data"}));

    const auto long_qualifier = zv::tokenise_question("mean of a b c d e f g h");
    // An end past the token count is accepted. The qualifier drops "a" and is capped at six words,
    // b to g.
    EXPECT_EQ(zv::phrase_words(long_qualifier, 0, 100).qualifier, (Words{"b", "c", "d", "e", "f", "g"}));
    // An empty range and a reversed range (5, 2) both give an empty head rather than failing.
    EXPECT_TRUE(zv::phrase_words(long_qualifier, 3, 3).head.empty());
    EXPECT_TRUE(zv::phrase_words(long_qualifier, 5, 2).head.empty());
}

// The tokens are what, is, x, ?, find, y, ;, z, so the clause runs from the last verb "find" (4)
// up to the ";" (6).
TEST(AskedClause, LastVerbToFirstSentenceMark) {
    const auto tokens = zv::tokenise_question("what is x? find y; z");
    EXPECT_EQ(zv::asked_clause(tokens), (std::pair<std::size_t, std::size_t>{4, 6}));
    const auto none = zv::tokenise_question("a b. c");
    // With no verb the clause starts at 0 and ends at the first sentence mark, the "." at index 2.
    EXPECT_EQ(zv::asked_clause(none), (std::pair<std::size_t, std::size_t>{0, 2}));
    EXPECT_EQ(zv::asked_clause({}), (std::pair<std::size_t, std::size_t>{0, 0}));
}

TEST(AskedWordForms, AddsHyphenPieces) {
    const Words words = {"cross-entropy", "rates"};
    // Each word gives its form followed by its hyphen pieces, so "cross-entropy" gives three
    // entries and "rates" gives "rate".
    EXPECT_EQ(zv::asked_word_forms(words), (Words{"cross-entropy", "cross", "entropy", "rate"}));
}

}  // namespace

}  // namespace ask_word_forms_test
