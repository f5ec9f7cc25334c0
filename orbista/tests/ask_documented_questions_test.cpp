// Every documented question of the built-in model, asked in words, gives its
// documented outcome (and capability when it is answered), and every check
// question is read with the inputs its check states, but for the boolean
// inputs, which no question in words can state and the answer still needs.
#include <orbista/framework/builtin_model.hpp>

#include <zv/pack/pack_lookups.hpp>
#include <zv/ask/ask_question.hpp>
#include <zv/ask/documented_form.hpp>
#include <zv/json/json.hpp>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>

namespace ask_documented_questions_test {

namespace {

const zv::ModelPack& pack() { return orbista::builtin_model(); }

std::string text_of(const zv::JsonValue& object, std::string_view name) {
    const zv::JsonValue* value = object.find(name);
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

// A number the reader read agrees with the text a check states for it ("2"
// and 2.0): both are compared as lists of numbers.
bool read_agrees(const zv::JsonValue& read, const zv::JsonValue& stated) {
    if (read.is_number() && stated.is_string())
        return zv::values_agree(zv::JsonValue::string(read.number_text()), stated, false);
    return zv::values_agree(read, stated, false);
}

TEST(AskDocumentedQuestions, EveryFormGivesItsDocumentedOutcome) {
    std::size_t asked = 0;
    for (const zv::JsonValue& form : pack().forms) {
        const std::string question = text_of(form, "q");
        const std::string outcome = text_of(form, "outcome");
        SCOPED_TRACE(question);
        const zv::AskResult result = zv::ask_question(pack(), question);
        ++asked;
        EXPECT_EQ(text_of(result, "outcome"), outcome) << zv::write_json(result);
        EXPECT_EQ(text_of(result, "reading"), "form");
        if (outcome == "SOLVED") {
            EXPECT_EQ(text_of(result, "capability"), text_of(form, "key"));
        }
    }
    EXPECT_EQ(asked, 491u);
}

// The inputs of a procedure that a question in words cannot state by name: no
// reading binds a word to a boolean input ("bias = yes").
std::set<std::string> unreadable_by_words(const zv::Procedure& procedure) {
    std::set<std::string> unreadable;
    for (const zv::InputSpec& input : procedure.inputs)
        if (input.type == "boolean") unreadable.insert(input.symbol);
    return unreadable;
}

bool holds_text(const zv::JsonValue& array, std::string_view text) {
    for (const zv::JsonValue& item : array.items())
        if (item.is_string() && item.as_string() == text) return true;
    return false;
}

TEST(AskDocumentedQuestions, CheckWithABooleanWordNeedsItsInput) {
    // The form keeps buf fixed: lr = 0.1 is also the first element of buf's
    // list, so neither becomes a slot and this check is read by words.
    const zv::AskResult result = zv::ask_question(
        pack(), "SGD momentum step: w = [1, -2], grad = [0.5, -1], buf = [0.24, 0.2], lr = 0.1, momentum = 0.9, "
                "nesterov = no, weight_decay = 0");
    EXPECT_EQ(text_of(result, "outcome"), "NEEDS_INPUT");
    EXPECT_EQ(text_of(result, "reading"), "reader");
    EXPECT_EQ(zv::write_json(*result.find("needs")), R"(["nesterov"])");
    EXPECT_EQ(zv::write_json(*result.find("inputs")),
              R"({"w":[1,-2],"grad":[0.5,-1],"buf":[0.24,0.2],"lr":0.1,"momentum":0.9,"weight_decay":0.0})");
    // "no" also changes the meaning of the question.
    EXPECT_EQ(text_of(result, "message"),
              "This looks like SGD with momentum: one update, but the question could not be read completely (it "
              "needs: nesterov; the word 'no' changes the meaning in a way this reader does not read). Check the "
              "inputs and solve it from the form.");
}

TEST(AskDocumentedQuestions, CheckWithSymbolsDifferingInCaseReadsEach) {
    // X and x differ only in case: each takes the value stated with its own
    // name, and neither is given twice. The question is still not answered:
    // its words name no result of the capability.
    const zv::AskResult result = zv::ask_question(
        pack(), "kNN regression: X = [[1], [2], [3], [10]], y = [1.5, 2.5, 3, 9], x = [2.4], k = 3, metric = "
                "euclidean, weights = uniform");
    EXPECT_EQ(text_of(result, "reading"), "reader");
    EXPECT_EQ(text_of(result, "outcome"), "NEEDS_INPUT");
    EXPECT_EQ(zv::write_json(*result.find("needs")), "[]");
    EXPECT_EQ(zv::write_json(*result.find("inputs")),
              R"({"X":[[1],[2],[3],[10]],"y":[1.5,2.5,3,9],"x":[2.4],"k":3.0,"metric":"euclidean","weights":"uniform"})");
    EXPECT_EQ(text_of(result, "message"),
              "This looks like k-nearest-neighbour regression of a query point, but the question could not be read "
              "completely (the question does not name a result this capability gives; the asked 'knn' is not a word "
              "of this capability). Check the inputs and solve it from the form.");
}

TEST(AskDocumentedQuestions, EveryCheckIsReadWithItsStatedInputs) {
    // A check that is itself a documented question gives that question's
    // outcome (the first test covers it).
    std::map<std::string, std::string> documented;
    for (const zv::JsonValue& form : pack().forms) documented.emplace(text_of(form, "q"), text_of(form, "outcome"));
    std::size_t checks = 0;
    std::size_t by_words = 0;
    for (const zv::JsonValue& form : pack().forms) {
        const zv::JsonValue* list = form.find("checks");
        if (list == nullptr || !list->is_array()) continue;
        const std::string key = text_of(form, "key");
        const zv::Procedure* procedure = zv::find_procedure(pack(), key);
        ASSERT_NE(procedure, nullptr) << key;
        for (const zv::JsonValue& check : list->items()) {
            const std::string question = text_of(check, "q");
            SCOPED_TRACE(question);
            ++checks;
            const zv::AskResult result = zv::ask_question(pack(), question);
            if (const auto it = documented.find(question); it != documented.end()) {
                EXPECT_EQ(text_of(result, "outcome"), it->second);
                continue;
            }
            EXPECT_EQ(text_of(result, "capability"), key) << zv::write_json(result);
            const bool read_by_words = text_of(result, "reading") == "reader";
            by_words += read_by_words ? 1 : 0;
            const std::set<std::string> unreadable =
                read_by_words ? unreadable_by_words(*procedure) : std::set<std::string>();
            const zv::JsonValue* read = result.find("inputs");
            ASSERT_TRUE(read != nullptr && read->is_object());
            const zv::JsonValue& stated = *check.find("inputs");
            for (const zv::JsonValue::Member& input : stated.members()) {
                if (unreadable.contains(input.name)) {
                    // Stated but not readable: the answer waits for it.
                    EXPECT_EQ(text_of(result, "outcome"), "NEEDS_INPUT") << input.name;
                    const zv::JsonValue* needs = result.find("needs");
                    if (read->find(input.name) == nullptr) {
                        EXPECT_TRUE(needs != nullptr && holds_text(*needs, input.name)) << zv::write_json(result);
                    }
                    continue;
                }
                const zv::JsonValue* value = read->find(input.name);
                if (value == nullptr) {
                    ADD_FAILURE() << input.name << " not read: " << zv::write_json(result);
                    continue;
                }
                EXPECT_TRUE(read_agrees(*value, input.value))
                    << input.name << ": read " << zv::write_json(*value) << ", stated " << zv::write_json(input.value);
            }
            // Nothing is read that the check does not state.
            std::size_t extra = 0;
            for (const zv::JsonValue::Member& input : read->members())
                extra += stated.find(input.name) == nullptr && !unreadable.contains(input.name) ? 1 : 0;
            EXPECT_EQ(extra, 0u) << zv::write_json(result);
        }
    }
    EXPECT_EQ(checks, 1899u);
    // Most checks change a slot of their form; the others are read by words.
    EXPECT_GT(by_words, 0u);
}

}  // namespace

}  // namespace ask_documented_questions_test
