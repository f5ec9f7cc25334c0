// Questions in words that no documented question matches, asked of the
// built-in model: each is read against the candidate capabilities and gets its
// outcome, the inputs read, what is still needed and, when solved, the answer.
// Answer values: NumPy, SciPy and scikit-learn, rounded to 12 significant
// digits.
#include <orbista/framework/builtin_model.hpp>

#include <zv/ask/ask_question.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace ask_questions_in_words_test {

namespace {

const zv::ModelPack& pack() { return orbista::builtin_model(); }

std::string text_of(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

std::string json_of(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr ? zv::write_json(*value) : std::string("<absent>");
}

struct QuestionCase {
    std::string question;
    std::string outcome;
    std::string capability;
    std::string inputs;  // the read inputs as JSON
    std::string needs;   // JSON, "<absent>" when the question was answered
    std::string message;
    std::string values;  // the answer's values as JSON, "<absent>" without an answer
};

constexpr std::string_view adam_reordered =
    "Adam step: lr = 0.001, w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, beta1 = 0.9, "
    "beta2 = 0.999, eps = 1e-08";

std::string adam_with(std::string_view from, std::string_view to) {
    std::string question(adam_reordered);
    question.replace(question.find(from), from.size(), to);
    return question;
}

constexpr std::string_view adam_inputs =
    R"({"w":[1,-2],"grad":[0.5,-1],"m":[0,0],"v":[0,0],"t":1.0,"lr":0.001,"beta1":0.9,"beta2":0.999,"eps":1e-8})";

std::string incomplete(std::string_view name, std::string_view reasons) {
    return "This looks like " + std::string(name) + ", but the question could not be read completely (" +
           std::string(reasons) + "). Check the inputs and solve it from the form.";
}

TEST(AskQuestionsInWords, OutcomesAndReadInputs) {
    const std::string adam = "Adam optimizer: one update";
    const std::vector<QuestionCase> cases = {
        // Stated by name in another order than any documented question.
        {std::string(adam_reordered), "SOLVED", "ml_adam_step", std::string(adam_inputs), "<absent>", adam + ".",
         R"([["m_new",[0.05,-0.1],""],["v_new",[0.00025,0.001],""],["w_new",[0.99900000002,-1.99900000001],""]])"},
        // Only two of nine inputs.
        {"Adam step: w = [1, -2], grad = [0.5, -1]", "NEEDS_INPUT", "ml_adam_step", R"({"w":[1,-2],"grad":[0.5,-1]})",
         R"(["m","v","t","lr","beta1","beta2","eps"])", incomplete(adam, "it needs: m, v, t, lr, beta1, beta2, eps"),
         "<absent>"},
        // Read completely and rejected by the procedure.
        {adam_with("v = [0, 0]", "v = [0, -1]"), "INVALID_INPUT", "ml_adam_step",
         R"({"w":[1,-2],"grad":[0.5,-1],"m":[0,0],"v":[0,-1],"t":1.0,"lr":0.001,"beta1":0.9,"beta2":0.999,"eps":1e-8})",
         "<absent>", adam + ": the second-moment estimate v must be >= 0.", "<absent>"},
        // A word that changes the meaning keeps every reading from answering.
        {std::string(adam_reordered) + ", not bias-corrected", "NEEDS_INPUT", "ml_adam_step",
         std::string(adam_inputs), "[]",
         incomplete(adam, "the word 'not' changes the meaning in a way this reader does not read"), "<absent>"},
        {"K-fold sizes: k = 3, n = 10", "SOLVED", "ml_kfold_sizes", R"({"n":10.0,"k":3.0})", "<absent>",
         "k-fold cross-validation fold sizes.",
         R"([["test_sizes",[4,3,3],""],["train_sizes",[6,7,7],""],["first_test_fold",[0,3],""]])"},
        {"Matthews correlation coefficient: TN = 45, FN = 5, FP = 10, TP = 40", "SOLVED", "ml_matthews_correlation",
         R"({"TP":40.0,"FP":10.0,"FN":5.0,"TN":45.0})", "<absent>", "Matthews correlation coefficient.",
         R"([["mcc",0.703526470681,""]])"},
        // A number placed by the word before it, a list by its place.
        {"Softmax with temperature 2 of the logits [1, 2, 3]", "SOLVED", "ml_softmax_temperature",
         R"({"z":[1,2,3],"T":2.0})", "<absent>", "Softmax with temperature.",
         R"([["probabilities",[0.186323723226,0.307195885718,0.506480391056],""],["entropy",1.02019133673,""]])"},
        // A choice named in the words; two lists in order.
        {"Cohen's kappa with linear weights of the ratings [0, 1, 2] and [0, 2, 2]", "SOLVED", "ml_cohen_kappa",
         R"({"y1":[0,1,2],"y2":[0,2,2],"weights":"linear"})", "<absent>",
         "Cohen's kappa (unweighted, linear or quadratic).", R"([["kappa",0.666666666667,""]])"},
        // Two numbers whose words point at both inputs: neither is placed.
        {"K-fold sizes for 10 samples and 3 folds", "NEEDS_INPUT", "ml_kfold_sizes", "{}", R"(["n","k"])",
         incomplete("k-fold cross-validation fold sizes", "it needs: n, k; 2 stated value(s) could not be placed"),
         "<absent>"},
    };
    for (const QuestionCase& c : cases) {
        SCOPED_TRACE(c.question);
        const zv::AskResult result = zv::ask_question(pack(), c.question);
        EXPECT_EQ(text_of(result, "outcome"), c.outcome);
        EXPECT_EQ(text_of(result, "capability"), c.capability);
        EXPECT_EQ(text_of(result, "reading"), "reader");
        EXPECT_EQ(json_of(result, "inputs"), c.inputs);
        EXPECT_EQ(json_of(result, "needs"), c.needs);
        EXPECT_EQ(text_of(result, "message"), c.message);
        const zv::JsonValue* answer = result.find("answer");
        EXPECT_EQ(answer != nullptr ? json_of(*answer, "values") : std::string("<absent>"), c.values);
        EXPECT_EQ(json_of(*result.find("request"), "inputs"), c.inputs);
    }
}

TEST(AskQuestionsInWords, WordsThatMatchNoCapability) {
    EXPECT_EQ(zv::write_json(zv::ask_question(pack(), "zzz qqq")),
              R"({"outcome":"UNRECOGNIZED_FORMAT","capability":null,"inputs":{},"target":null,"message":"No capability )"
              R"(of this model matches these words. Search the capabilities or use one of the documented examples."})");
}

}  // namespace

}  // namespace ask_questions_in_words_test
