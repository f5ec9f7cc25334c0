// The descriptor entries of the classification metrics against their model
// data: the worked example is the first worked phrasing, its input texts are
// the numbers that question states (written the same way), and the form
// filled with them is answered as the documented question is; the averaged
// scores' explanation names the average that was chosen.
#include "procedure_solve_support.hpp"

#include <orbista/framework/builtin_model.hpp>

#include <zv/descriptor/model_descriptor.hpp>
#include <zv/explain/fill_explanation.hpp>
#include <zv/json/json.hpp>
#include <zv/pack/model_pack.hpp>
#include <zv/solve/solve.hpp>

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace classification_descriptor_test {

namespace {

using procedure_test::answer_text;

const zv::ModelDescriptor& descriptor() {
    static const zv::ModelDescriptor* const read = [] {
        auto d = zv::read_model_descriptor(orbista::builtin_model_record.descriptor());
        EXPECT_TRUE(d.has_value()) << d.error().text();
        return new zv::ModelDescriptor(d ? std::move(*d) : zv::ModelDescriptor{});
    }();
    return *read;
}

// "name = value" of a question such as "ROC AUC: y_true = [0, 1], scores = [0.1, 0.9]".
std::map<std::string, std::string> stated_values(const std::string& question) {
    std::map<std::string, std::string> values;
    const std::string body = question.substr(question.find(": ") + 2);
    const std::regex assignment(R"(([A-Za-z_][A-Za-z0-9_]*) = (.*?)(?=, [A-Za-z_][A-Za-z0-9_]* = |$))");
    for (auto it = std::sregex_iterator(body.begin(), body.end(), assignment); it != std::sregex_iterator(); ++it) {
        values[(*it)[1]] = (*it)[2];
    }
    return values;
}

// The numbers of a text as written ("0.5 0.2; 0.1 0.9" and "[[0.5, 0.2], [0.1, 0.9]]"
// give the same list), or the trimmed text itself when it holds none.
std::vector<std::string> written_numbers(const std::string& text) {
    const std::regex number(R"(-?[0-9]+(\.[0-9]+)?([eE][-+]?[0-9]+)?)");
    std::vector<std::string> numbers;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), number); it != std::sregex_iterator(); ++it) {
        numbers.push_back(it->str());
    }
    if (numbers.empty()) numbers.push_back(text);
    return numbers;
}

const zv::JsonValue* documented_form(const std::string& question) {
    for (const zv::JsonValue& form : orbista::builtin_model().forms) {
        const zv::JsonValue* q = form.find("q");
        if (q != nullptr && q->is_string() && q->as_string() == question) return &form;
    }
    return nullptr;
}

zv::SolveResult solve_inputs(const std::string& key, const zv::JsonValue& inputs) {
    zv::JsonValue request = zv::JsonValue::object();
    request.set("key", zv::JsonValue::string(key));
    request.set("inputs", inputs);
    return zv::solve(orbista::builtin_model(), zv::read_solve_request(request));
}

TEST(ClassificationDescriptor, WorkedExamplesStateTheWorkedQuestionsInputs) {
    int checked = 0;
    for (const zv::Procedure& p : orbista::builtin_model().procedures) {
        if (p.topic != "classification metrics") continue;
        SCOPED_TRACE(p.key);
        ++checked;
        const zv::CapData* cap = descriptor().cap(p.key);
        ASSERT_NE(cap, nullptr);
        ASSERT_FALSE(p.templates.empty());
        EXPECT_EQ(cap->question, p.templates.front());

        const zv::JsonValue* form = documented_form(cap->question);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->find("outcome")->as_string(), "SOLVED");

        const std::map<std::string, std::string> stated = stated_values(cap->question);
        zv::JsonValue example_inputs = zv::JsonValue::object();
        for (const zv::InputSpec& input : p.inputs) {
            const auto example = cap->example.find(input.symbol);
            ASSERT_NE(example, cap->example.end()) << input.symbol;
            const auto in_question = stated.find(input.symbol);
            ASSERT_NE(in_question, stated.end()) << input.symbol;
            EXPECT_EQ(written_numbers(example->second.value), written_numbers(in_question->second)) << input.symbol;
            example_inputs.set(input.symbol, zv::JsonValue::string(example->second.value));
        }
        // The form as the desktop fills it from the example, and the
        // documented question's own inputs, give one answer.
        const zv::SolveResult from_example = solve_inputs(p.key, example_inputs);
        EXPECT_EQ(from_example.outcome, "SOLVED") << from_example.message;
        EXPECT_EQ(answer_text(from_example), answer_text(solve_inputs(p.key, *form->find("inputs"))));
    }
    EXPECT_EQ(checked, 20);
}

// The explanation of an answer of the averaged scores, filled as the desktop
// fills it: each input and output by its value, with the empty unit.
std::optional<std::string> averaged_explanation(const std::optional<std::string>& text, const std::string& average) {
    const zv::SolveResult answer = procedure_test::solve_json(
        "ml_precision_recall_f1_averaged",
        R"({"y_true": "[0, 1, 2, 2, 1, 0, 2, 1]", "y_pred": "[0, 2, 2, 2, 1, 0, 1, 1]", "average": ")" + average + "\"}");
    EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
    const auto entry = [](const zv::JsonValue& value) {
        zv::JsonValue e = zv::JsonValue::object();
        e.set("value", value);
        e.set("unit", zv::JsonValue::string(""));
        return e;
    };
    zv::JsonValue inputs = zv::JsonValue::object();
    inputs.set("average", entry(zv::JsonValue::string(average)));
    zv::JsonValue outputs = zv::JsonValue::object();
    for (const zv::AnswerValue& row : answer.values) outputs.set(row.name, entry(row.value));
    zv::JsonValue document = zv::JsonValue::object();
    document.set("inputs", inputs);
    document.set("outputs", outputs);
    if (!text) return std::nullopt;
    return zv::fill_explanation(*text, document);
}

TEST(ClassificationDescriptor, AveragedScoresExplanationNamesTheChosenAverage) {
    const zv::Explain* explain = descriptor().explanation("ml_precision_recall_f1_averaged");
    ASSERT_NE(explain, nullptr);
    struct Case {
        std::string average;
        std::string short_text;
        std::string named;
    };
    // Macro 7/9, weighted and micro 3/4, shown with 6 significant digits.
    const std::string balance = ", indicating the overall balance between precision and recall across all classes.";
    const std::vector<Case> cases = {
        {"macro", "The macro averaged F1 score is 0.777778" + balance, "The resulting macro averaged F1 score is 0.777778."},
        {"weighted", "The weighted averaged F1 score is 0.75" + balance, "The resulting weighted averaged F1 score is 0.75."},
        {"micro", "The micro averaged F1 score is 0.75" + balance, "The resulting micro averaged F1 score is 0.75."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.average);
        EXPECT_EQ(averaged_explanation(explain->short_template, c.average), c.short_text);
        const std::optional<std::string> standard = averaged_explanation(explain->standard_template, c.average);
        ASSERT_TRUE(standard.has_value());
        EXPECT_NE(standard->find(c.named), std::string::npos) << *standard;
    }
}

}  // namespace

}  // namespace classification_descriptor_test
