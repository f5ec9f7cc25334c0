// One-hot and label encoding through solve on the built-in model.
#include "procedure_solve_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace encoding_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;

// Procedure key that every solve in this file goes to.
constexpr const char* kKey = "ml_one_hot_encoding";
// Prefix of every rejection text here; the Rejections cases append the particular reason to it.
const std::string kName = "INVALID_INPUT: Label encoding and one-hot encoding of categories: ";

// One input text and the exact answer or rejection text expected for it.
struct Case {
    std::string categories;
    std::string expected;
};

// Wraps the whole category text as the single string input "categories" of a JSON object, so
// splitting on commas and trimming blanks are left to the procedure.
std::string request(const std::string& categories) {
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("categories", zv::JsonValue::string(categories));
    return zv::write_json(inputs);
}

// Joins count one-letter words with commas, cycling through a to z: words(3) is "a,b,c" and
// words(28) ends in "z,a,b". Long inputs therefore repeat categories, so the limit of 500 is met
// by values, not by distinct categories.
std::string words(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i == 0 ? "" : ",") + std::string(1, static_cast<char>('a' + i % 26));
    return text;
}

// Expected texts compare whole, so key order and number form matter. Categories are sorted and
// codes index into that sorted list: "red, green, red, blue, green, red" sorts to blue, green, red
// and codes to 2,1,2,0,1,2.
TEST(OneHotEncoding, SortedCategoriesCountsCodesAndRows) {
    const std::vector<Case> cases = {
        {"red, green, red, blue, green, red",
         R"({"categories":["blue","green","red"],"counts":[1,2,3],"codes":[2,1,2,0,1,2],"one_hot":[[0,0,1],[0,1,0],[0,0,1],[1,0,0],[0,1,0],[0,0,1]]})"},
        {"low, high, medium, low",
         R"({"categories":["high","low","medium"],"counts":[1,2,1],"codes":[1,0,2,1],"one_hot":[[0,1,0],[1,0,0],[0,0,1],[0,1,0]]})"},
        {"solo", R"({"categories":["solo"],"counts":[1],"codes":[0],"one_hot":[[1]]})"},
        // Blanks around a word do not matter; blanks inside one do.
        {"red , green, red", R"({"categories":["green","red"],"counts":[1,2],"codes":[1,0,1],"one_hot":[[0,1],[1,0],[0,1]]})"},
        {"dark red, red", R"({"categories":["dark red","red"],"counts":[1,1],"codes":[0,1],"one_hot":[[1,0],[0,1]]})"},
        // Bytewise order: upper case first, then lower case, then other scripts.
        {"b, B, a", R"({"categories":["B","a","b"],"counts":[1,1,1],"codes":[2,0,1],"one_hot":[[0,0,1],[1,0,0],[0,1,0]]})"},
        {"Zebra, apple, Äpfel, apple",
         R"({"categories":["Zebra","apple","Äpfel"],"counts":[1,2,1],"codes":[0,1,2,1],"one_hot":[[1,0,0],[0,1,0],[0,0,1],[0,1,0]]})"},
        // The bracketed list the input's meaning asks for: one enclosing pair
        // is not part of the words.
        {"[red, green, red]", R"({"categories":["green","red"],"counts":[1,2],"codes":[1,0,1],"one_hot":[[0,1],[1,0],[0,1]]})"},
        {"  [ x, y ]  ", R"({"categories":["x","y"],"counts":[1,1],"codes":[0,1],"one_hot":[[1,0],[0,1]]})"},
        {"[[a], b]", R"({"categories":["[a]","b"],"counts":[1,1],"codes":[0,1],"one_hot":[[1,0],[0,1]]})"},
        {"[red, green", R"({"categories":["[red","green"],"counts":[1,1],"codes":[0,1],"one_hot":[[1,0],[0,1]]})"},
    };
    // Streaming the input names the failing case when one of several expectations breaks.
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kKey, request(c.categories))), c.expected) << c.categories;
}

TEST(OneHotEncoding, Rejections) {
    // An empty word anywhere gives this same text: leading, trailing, doubled, all blanks, or
    // inside an empty bracket pair.
    const std::string empty = kName + "every category must be a non-empty word.";
    const std::vector<Case> cases = {
        {"red,,green", empty}, {",red", empty}, {"red,", empty}, {"   ", empty}, {"[]", empty}, {"[red, , green]", empty},
        {words(501), kName + "at most 500 values."},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kKey, request(c.categories))), c.expected) << c.categories;

    // Exactly 500 values are accepted, and the sorted categories begin at a.
    const zv::SolveResult full = solve_json(kKey, request(words(500)));
    ASSERT_EQ(full.outcome, "SOLVED") << full.message;
    EXPECT_TRUE(procedure_test::values_json(full).starts_with(R"({"categories":["a","b","c","d","e","f","g",)"));
}

// A direct call skips the JSON request; a list of numbers is refused as a Value error rather than
// read as words.
TEST(OneHotEncoding, DirectCallRefusesAValueThatIsNotText) {
    const auto result = orbista::ml_one_hot_encoding({zv::float_list_value(std::vector<double>{1.0})});
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().kind, zv::ErrorKind::Value);
    EXPECT_EQ(result.error().message, "categories must be a list of words");
}

}  // namespace

}  // namespace encoding_test
