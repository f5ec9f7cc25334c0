// The question reader over the built-in model: its question index, the
// worked example, a documented rejection, the warm-up search, bad input and
// questions asked from several threads at once.
#include <orbista/framework/builtin_model.hpp>

#include <zv/pack/pack_lookups.hpp>
#include <zv/ask/ask_question.hpp>
#include <zv/ask/capability_search.hpp>
#include <zv/ask/model_fingerprint.hpp>
#include <zv/ask/question_index.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace ask_builtin_model_test {

namespace {

const zv::ModelPack& pack() { return orbista::builtin_model(); }

// Gives an empty string when the field is missing or is not a string, so such a field never equals
// a non-empty expected text.
std::string text_of(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

std::string json_of(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    // Writes "<absent>" for a missing field, which keeps it apart from a field whose JSON value is
    // null.
    return value != nullptr ? zv::write_json(*value) : std::string("<absent>");
}

constexpr std::string_view adam_question =
    "Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 0.001, beta1 = 0.9, "
    "beta2 = 0.999, eps = 1e-08";

TEST(BuiltinQuestionIndex, CapabilitiesFieldsAndWeights) {
    const zv::QuestionIndexHandle index = zv::question_index(pack());
    ASSERT_EQ(index->capabilities.size(), 107u);
    // A second call must return the same handle, so the index is built once and then reused.
    EXPECT_EQ(zv::question_index(pack()), index);
    std::map<std::string, std::size_t> df;
    for (const zv::IndexedCapability& capability : index->capabilities) {
        EXPECT_EQ(capability.kind, "procedure");
        ASSERT_EQ(capability.fields.size(), 7u);
        EXPECT_TRUE(capability.fields[2].words.empty()) << capability.key;  // no keywords
        zv::WordSet all;
        for (const zv::WeightedField& field : capability.fields) all.insert(field.words.begin(), field.words.end());
        // The union per capability means a word is counted once per capability, however many of
        // its seven fields contain it.
        for (const std::string& word : all) ++df[word];
    }
    // ln(1 + 107 / df) in single precision.
    const std::map<std::size_t, float> expected = {{1, 4.6821313f}, {2, 3.9982007f}, {107, 0.6931472f}};
    std::map<std::size_t, std::size_t> seen;
    for (const auto& [word, count] : df) {
        const auto it = expected.find(count);
        if (it == expected.end()) continue;
        EXPECT_EQ(zv::word_weight(*index, word), it->second) << word;
        ++seen[count];
    }
    EXPECT_GT(seen[1], 0u);
    EXPECT_GT(seen[2], 0u);
    EXPECT_GT(seen[107], 0u);
    EXPECT_EQ(df.at("ml"), 107u);
    EXPECT_EQ(index->vocabulary.size(), df.size());
    EXPECT_EQ(index->forms.size(), 491u);  // every documented question is accepted
}

TEST(BuiltinQuestionIndex, SignaturesOfTheAdamStep) {
    const zv::QuestionIndexHandle index = zv::question_index(pack());
    // The signature is one integer, then four numbers, then four vectors. It is also looked up
    // again with a trailing ("*", "all") entry in the same index map.
    zv::InputSignature signature = {{"integer", "number"}};
    for (int i = 0; i < 4; ++i) signature.emplace_back("number", "number");
    for (int i = 0; i < 4; ++i) signature.emplace_back("vector", "number");
    EXPECT_EQ(zv::input_signature(zv::find_procedure(pack(), "ml_adam_step")->inputs, true), signature);
    const auto& required = index->input_signatures.at(signature);
    EXPECT_NE(std::find(required.begin(), required.end(), "ml_adam_step"), required.end());
    signature.emplace_back("*", "all");
    const auto& all = index->input_signatures.at(signature);
    EXPECT_NE(std::find(all.begin(), all.end(), "ml_adam_step"), all.end());
}

TEST(BuiltinQuestionIndex, FingerprintAgreesWithCPython) {
    // hash() of the fingerprint's bytes of the merged model data under
    // PYTHONHASHSEED=0 (CPython 3.11: SipHash-1-3 with zero keys).
    EXPECT_EQ(zv::model_fingerprint(pack()), 0x883e0d4ee0c47f35ULL);
}

TEST(BuiltinAsk, AdamWorkedExample) {
    const zv::AskResult result = zv::ask_question(pack(), adam_question);
    EXPECT_EQ(text_of(result, "capability"), "ml_adam_step");
    EXPECT_EQ(text_of(result, "name"), "Adam optimizer: one update");
    // The inputs come back with their keys in alphabetical order and eps written as 1e-8. The
    // request's own target is null, while the result names w_new.
    EXPECT_EQ(json_of(result, "inputs"),
              R"({"beta1":0.9,"beta2":0.999,"eps":1e-8,"grad":"[0.5, -1]","lr":0.001,"m":"[0, 0]","t":"1",)"
              R"("v":"[0, 0]","w":"[1, -2]"})");
    EXPECT_EQ(json_of(result, "target"), R"("w_new")");
    EXPECT_EQ(json_of(*result.find("request"), "target"), "null");
    EXPECT_EQ(text_of(result, "reading"), "form");
    EXPECT_EQ(text_of(result, "outcome"), "SOLVED");
    EXPECT_EQ(text_of(result, "message"), "Adam optimizer: one update.");
    // The answer values are kept unrounded: the eps term leaves 0.99900000002 and -1.99900000001.
    EXPECT_EQ(json_of(*result.find("answer"), "values"),
              R"([["m_new",[0.05,-0.1],""],["v_new",[0.00025,0.001],""],["w_new",[0.99900000002,-1.99900000001],""]])");

    std::string changed(adam_question);
    // 7 is the length of "[1, -2]". The edited question must still be read as the same form, with
    // the new w.
    changed.replace(changed.find("[1, -2]"), 7, "[2, -2]");
    const zv::AskResult other = zv::ask_question(pack(), changed);
    EXPECT_EQ(text_of(other, "reading"), "form");
    EXPECT_EQ(text_of(*other.find("inputs"), "w"), "[2, -2]");
    EXPECT_EQ(text_of(other, "outcome"), "SOLVED");
}

TEST(BuiltinAsk, DocumentedRejectionIsAnsweredBySolve) {
    // Documented as a rejection, and read by slots of the procedure's first
    // template too: solve gives the procedure's own message.
    const zv::AskResult result = zv::ask_question(pack(), "Mean average precision: R = [[0, 0, 0], [1, 0, 1]]");
    EXPECT_EQ(text_of(result, "outcome"), "INVALID_INPUT");
    EXPECT_EQ(text_of(result, "capability"), "ml_mean_average_precision");
    EXPECT_EQ(text_of(result, "reading"), "form");
    EXPECT_EQ(text_of(result, "message"),
              "Mean average precision (MAP) of rankings: a query has no relevant item (its average precision is "
              "undefined).");
}

TEST(BuiltinAsk, APercentageIsNeverACount) {
    // 25% is a share: it is not bound to the integer n, which the question
    // never gives, so the answer asks for n instead of rejecting 0.25.
    const zv::AskResult result =
        zv::ask_question(pack(), "what are the n_test and n_train for 25% and test_size = 0.2");
    EXPECT_EQ(text_of(result, "capability"), "ml_train_test_split_sizes");
    EXPECT_EQ(json_of(result, "inputs"), R"({"test_size":0.2})");
    EXPECT_EQ(text_of(result, "outcome"), "NEEDS_INPUT") << zv::write_json(result);
}

TEST(BuiltinSearch, WarmUpAndTypedQueries) {
    // The warm-up search for "energy" with a limit of 1 may find nothing, but it must return no
    // more than one item.
    const auto warm = zv::parse_json(zv::search_capabilities(pack(), "energy", 1));
    ASSERT_TRUE(warm.has_value());
    EXPECT_LE(warm->items().size(), 1u);
    const auto adam = zv::parse_json(zv::search_capabilities(pack(), "adam", 3));
    ASSERT_TRUE(adam.has_value());
    ASSERT_FALSE(adam->items().empty());
    EXPECT_EQ(text_of(adam->items().front(), "key"), "ml_adam_step");
    // Even with a trailing space in the query, the raw JSON must begin with an array whose first
    // item is ml_adam_step.
    EXPECT_EQ(zv::search_capabilities(pack(), "ml adam step ", 1).find(R"([{"key":"ml_adam_step")"), 0u);
}

TEST(BuiltinAsk, BadInputNeverGivesADefect) {
    const std::vector<std::string> texts = {
        std::string("Adam step: w = [1, -2]\xff\xfe, grad = \x01\0 v", 37),
        std::string(1000000, '['),
        std::string(1999, '[') + "]",
        "Adam step: w = [1e999, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1, lr = 1e999, beta1 = 0.9, "
        "beta2 = 0.999, eps = 1e-08",
        "Adam step: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0], t = 1e999, lr = 0.001, beta1 = 0.9, "
        "beta2 = 0.999, eps = 1e-08",
        "Mean squared log error: y_true = [[[[1]]]], y_pred = (1, 2)",
        "What is the mean squared error of y_true = [1, 2, 3] and y_pred = [1, 2, 4]?",
    };
    for (const std::string& text : texts) {
        const zv::AskResult result = zv::ask_question(pack(), text);
        // Every text must get a non-empty outcome other than INTERNAL_ERROR, plus a message. The
        // failure output shows only the first 100 characters.
        EXPECT_NE(text_of(result, "outcome"), "INTERNAL_ERROR") << text.substr(0, 100) << zv::write_json(result);
        EXPECT_FALSE(text_of(result, "outcome").empty());
        EXPECT_FALSE(text_of(result, "message").empty());
    }
}

TEST(BuiltinAsk, QuestionsFromSeveralThreads) {
    std::vector<std::string> questions;
    for (const zv::JsonValue& form : pack().forms) {
        // Takes the first 40 documented questions; the free-form question added afterwards makes
        // 41.
        questions.push_back(text_of(form, "q"));
        if (questions.size() == 40) break;
    }
    questions.push_back("What is the mean squared error of y_true = [1, 2, 3] and y_pred = [1, 2, 4]?");
    std::vector<std::string> expected;
    // The expected answers come from one thread asking each question in turn, before any other
    // thread starts.
    for (const std::string& q : questions) expected.push_back(zv::write_json(zv::ask_question(pack(), q)));
    std::vector<std::vector<std::string>> answers(4);
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < answers.size(); ++t) {
        threads.emplace_back([&, t] {
            // Each thread writes only its own answers[t], and t is captured by value, so the
            // threads share only the pack and the questions.
            for (const std::string& q : questions) answers[t].push_back(zv::write_json(zv::ask_question(pack(), q)));
        });
    }
    for (std::thread& thread : threads) thread.join();
    // Every thread's answers must match the single-thread JSON exactly, in the same order.
    for (const auto& thread_answers : answers) EXPECT_EQ(thread_answers, expected);
}

}  // namespace

}  // namespace ask_builtin_model_test
