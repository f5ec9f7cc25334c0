// Any text gets an outcome and a message from the question reader, and the
// search always gives a JSON array: ill-formed UTF-8, control characters, a
// million characters, brackets only, deep nesting.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "support/ask_fixture_model.hpp"
#include "support/ask_models.hpp"
#include "support/formula_reader_model.hpp"
#include "zv/ask/ask_question.hpp"
#include "zv/ask/capability_search.hpp"

namespace ask_bad_input_test {

namespace {

// The bytes of a literal, embedded NUL characters included.
template <std::size_t N>
std::string bytes(const char (&text)[N]) {
    return std::string(text, N - 1);
}

std::vector<std::string> bad_texts() {
    std::vector<std::string> texts = {
        bytes("\xff\xfe\x80 Sum: a = \xc3"),
        bytes("Sum\0: a = 1,\x01 b = \x7f 2\x1b[0m"),
        "\xed\xa0\x80\xf4\x90\x80\x80 a = [1, 2\xe2\x82",
        std::string(1000000, 'a'),
        std::string(1000000, '['),
        std::string(1999, '[') + "]",
        std::string(1000, '[') + std::string(1000, ']'),
        std::string(1000, '(') + std::string(1000, ')'),
        "[]]]][[[(((())))",
        std::string(666, '(') + "1,2" + std::string(666, ')'),
        "a = [[[[[[[[[[[[1]]]]]]]]]]]], b = (1e999, -1e999), c = 1e-999",
        "Sum: a = 99999999999999999999999, b = 2",
        "x^2^3^4 = 5 kg/(m*s^-2)^0.5 \u00b0C % \u2264 \u2265",
        "\u0301\u200d\ufeff\U0010ffff",
    };
    std::string many_numbers;
    for (int i = 0; i < 398; ++i) many_numbers += "1 ";
    texts.push_back(many_numbers);
    std::string many_lists;
    for (int i = 0; i < 300; ++i) many_lists += "a = [1], ";
    texts.push_back(many_lists.substr(0, 2000));
    return texts;
}

const std::set<std::string> outcomes = {"SOLVED", "NEEDS_INPUT", "INVALID_INPUT", "OUT_OF_SCOPE", "AMBIGUOUS",
                                        "UNRECOGNIZED_FORMAT"};

void expect_answered(const zv::ModelPack& pack, const std::string& text) {
    const zv::AskResult result = zv::ask_question(pack, text);
    const std::string outcome = ask_models::text_of(result, "outcome");
    EXPECT_TRUE(outcomes.contains(outcome)) << outcome << " for " << text.substr(0, 80);
    EXPECT_FALSE(ask_models::text_of(result, "message").empty()) << text.substr(0, 80);
    // The result is valid JSON text however ill-formed the question.
    EXPECT_TRUE(zv::parse_json(zv::write_json(result)).has_value()) << text.substr(0, 80);
}

TEST(BadInput, EveryTextGetsAnOutcome) {
    for (const zv::ModelPack* pack : {&ask_models::kept_model(ask_fixture_model::model_text),
                                      &ask_models::kept_model(formula_reader_model::model_text)}) {
        for (const std::string& text : bad_texts()) expect_answered(*pack, text);
    }
    const zv::AskResult huge = zv::ask_question(ask_models::kept_model(ask_fixture_model::model_text),
                                                std::string(1000000, 'a'));
    EXPECT_EQ(ask_models::text_of(huge, "outcome"), "INVALID_INPUT");
}

// A number beyond the double range is read as an infinity and handed to
// solve, whose procedures refuse it (the built-in model's tests show it); the
// formula outputs of these fixtures would compute with it.
TEST(BadInput, NumbersBeyondTheDoubleRangeAreRead) {
    const zv::AskResult result =
        zv::ask_question(ask_models::kept_model(ask_fixture_model::model_text), "Sum: a = 1e999, b = 2");
    EXPECT_EQ(ask_models::text_of(result, "capability"), "ml_add");
    EXPECT_EQ(ask_models::json_of(result, "inputs"), R"({"a":null,"b":2.0})");
}

TEST(BadInput, SearchAlwaysGivesAnArray) {
    const zv::ModelPack& pack = ask_models::kept_model(ask_fixture_model::model_text);
    std::vector<std::string> texts = bad_texts();
    texts.push_back("Sum: a = 1e999, b = -1e999");
    for (const std::string& text : texts) {
        const auto hits = zv::parse_json(zv::search_capabilities(pack, text, 5));
        ASSERT_TRUE(hits.has_value()) << text.substr(0, 80);
        EXPECT_TRUE(hits->is_array());
    }
}

}  // namespace

}  // namespace ask_bad_input_test
