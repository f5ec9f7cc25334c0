// Reading a question against one procedure: values stated by name, stated
// lists, numbers placed by the words around them, named choices, the optional
// inputs the question mentions, the asked output and phrase, and the words
// that belong to other capabilities. The expected readings follow the rules
// step by step; each case says what it shows.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "support/ask_models.hpp"
#include "support/ask_reading_model.hpp"
#include "zv/ask/question_index.hpp"
#include "zv/ask/read_for_capability.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/pack/pack_lookups.hpp"

namespace ask_read_for_capability_test {

namespace {

const zv::ModelPack& pack() { return ask_models::kept_model(ask_reading_model::model_text); }

zv::CapabilityReading read(std::string_view key, std::string_view question) {
    const zv::QuestionIndexHandle index = zv::question_index(pack());
    const zv::Procedure* procedure = zv::find_procedure(pack(), key);
    EXPECT_NE(procedure, nullptr) << key;
    if (procedure == nullptr) return {};
    return zv::read_for_capability(pack(), *index, *procedure, zv::tokenise_question(question));
}

struct ReadingCase {
    std::string key;
    std::string question;
    std::string inputs;  // the bound inputs as a JSON object, in declared order
    std::string needs;   // joined with ","
    std::uint64_t unread = 0;
    std::string target;  // "" for none
    std::vector<std::string> doubts;
};

void expect_readings(const std::vector<ReadingCase>& cases) {
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.key + ": " + c.question);
        const zv::CapabilityReading reading = read(c.key, c.question);
        EXPECT_EQ(reading.key, c.key);
        zv::JsonValue inputs = zv::JsonValue::object();
        for (const auto& [symbol, value] : reading.inputs) inputs.append_member(symbol, zv::input_value_json(value));
        EXPECT_EQ(zv::write_json(inputs), c.inputs);
        std::string needs;
        for (const std::string& need : reading.needs) needs += (needs.empty() ? "" : ",") + need;
        EXPECT_EQ(needs, c.needs);
        EXPECT_EQ(reading.unread, c.unread);
        EXPECT_EQ(reading.target.value_or(""), c.target);
        EXPECT_EQ(reading.doubts, c.doubts);
        EXPECT_EQ(reading.score, 0.0f);
    }
}

TEST(ReadForCapability, ValuesStatedByName) {
    expect_readings({
        // Stated by name in any order; an integer input stated by name is a double.
        {"ml_decay", "What is the updated learning rate for lr = 0.1, gamma = 0.5, epoch = 3?",
         R"({"lr":0.1,"gamma":0.5,"epoch":3.0})", "", 0, "lr_new",
         {"the question mentions 'epoch' of the optional input warmup, which is not read",
          "the question asks about a result of 'lr', which this capability does not name"}},
        // Names compare lower-cased: LR states lr again, and the later value stays.
        {"ml_decay", "What is the learning rate after lr = 0.1, LR: 0.2, gamma = 0.5 and epoch = 3?",
         R"({"lr":0.2,"gamma":0.5,"epoch":3.0})", "", 0, "lr_new",
         {"lr is given twice",
          "the question mentions 'epoch' of the optional input warmup, which is not read",
          "the result is the 'updated' one, which the question does not say",
          "the question asks about 'lr', which this capability does not mention"}},
        // A mass takes a number with a unit of its kind, as a text.
        {"ml_weight", "Weight force for m = 3 kg and alpha = 0.5",
         R"({"m":"3 kg","alpha":0.5})", "", 0, "f",
         {"the question asks about a result of 'm', which this capability does not name"}},
        // A unit doubt for m and a pure-number doubt for alpha come before the
        // doubts of the later passes; both numbers are then left unplaced.
        {"ml_weight", "Weight force for m = 3 and alpha = 2 m",
         R"({})", "m,alpha", 2, "f",
         {"m needs a unit of its kind",
          "alpha is a pure number, but a unit is written after it",
          "the question asks about a result of 'm', which this capability does not name"}},
        // The percent sign after a pure number divides it by 100.
        {"ml_weight", "Weight force for m = 3 s with a tilt factor of 20 %",
         R"({"alpha":0.2})", "m", 1, "f",
         {"m needs a unit of its kind",
          "the question asks about a result of 'm', which this capability does not name"}},
        // A list stated for a number binds nothing and is unread (no list input).
        {"ml_weight", "Weight force for m = 2 kg and alpha = [1, 2]",
         R"({"m":"2 kg"})", "alpha", 1, "f",
         {"the question asks about a result of 'm', which this capability does not name"}},
        // A number after "^" is an exponent; "20 %" by name gives 0.2.
        {"ml_split", "Train test split of n = 2^10 samples with test_size = 20 %",
         R"({"n":2.0,"test_size":0.2})", "", 0, "n_test",
         {"the question asks about a result of 'n', which this capability does not name"}},
        // A choice stated by name takes one word; two words are an expression,
        // which the named-choice pass then reads.
        {"ml_penalty", "Regularised fit with norm = l2, average = macro average",
         R"({"norm":"l2","average":"macro average"})", "", 0, "w",
         {"average is written as an expression this reader does not read",
          "the result is the 'fitted' one, which the question does not say",
          "the question asks about 'average', which this capability does not mention"}},
        {"ml_penalty", "Regularised fit with norm = l2 squared",
         R"({"norm":"l2"})", "", 0, "w",
         {"norm is written as an expression this reader does not read",
          "the result is the 'fitted' one, which the question does not say",
          "the question asks about 'squared', which this capability does not mention"}},
        // Stated twice: the second value, and a doubt.
        {"ml_penalty", "Regularised fit with l2, a stopping tolerance, k = 2, k = 3",
         R"({"norm":"l2","k":3.0})", "", 0, "w",
         {"k is given twice",
          "the question mentions 'stopping' of the optional input tol, which is not read",
          "the result is the 'fitted' one, which the question does not say"}},
        // A name no capability uses leaves its number to the later passes; a
        // name of another capability's input sets its number aside.
        {"ml_count", "Check zz = 12",
         R"({"n":12})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
        {"ml_count", "Check y_pred = 12",
         R"({})", "n", 1, "",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
    });
}

TEST(ReadForCapability, StatedLists) {
    expect_readings({
        // The words before each list tell which list is which, in either order.
        {"ml_ranking", "What is the area under the curve of the labels [0, 1, 1] and the scores [0.2, 0.9, 0.7]?",
         R"({"y_true":[0,1,1],"scores":[0.2,0.9,0.7]})", "", 0, "auc",
         {}},
        {"ml_ranking", "What is the area under the curve of the scores [0.2, 0.9, 0.7] and the labels [0, 1, 1]?",
         R"({"y_true":[0,1,1],"scores":[0.2,0.9,0.7]})", "", 0, "auc",
         {}},
        // "label" before both lists: neither input is clearly ahead, so the lists
        // go in order with a doubt.
        {"ml_ranking", "What is the area under the curve of the labels [0, 1, 1] and the label scores [0.2, 0.9, 0.7]?",
         R"({"y_true":[0,1,1],"scores":[0.2,0.9,0.7]})", "", 0, "auc",
         {"which list is which is not clear from the words before them"}},
        // No telling words: the lists go in order, without a doubt; with them,
        // by the words.
        {"ml_momentum", "Momentum update of [1, 2] and [3, 4]: lr = 0.1, momentum = 0.9",
         R"({"w":[1,2],"grad":[3,4],"lr":0.1,"momentum":0.9})", "", 0, "w_new",
         {"the asked quantity is the input momentum"}},
        {"ml_momentum", "Momentum update, parameters [1, 2] and gradient [3, 4]: lr = 0.1, momentum = 0.9",
         R"({"w":[1,2],"grad":[3,4],"lr":0.1,"momentum":0.9})", "", 0, "w_new",
         {"the asked quantity is the input momentum"}},
        // "0, 1, 1 and 7, 9" is one run of three; "7, 9" is too short for a list
        // and its numbers find no input.
        {"ml_ranking", "What is the area under the curve for values 0, 1, 1 and 7, 9?",
         R"({"y_true":[0.0,1.0,1.0]})", "scores", 2, "auc",
         {}},
        {"ml_ranking", "What is the area under the curve for values 3, 5, 7 and 9?",
         R"({"y_true":[3.0,5.0,7.0,9.0]})", "scores", 0, "auc",
         {}},
        // Rows never go to a vector: the required y_true stops the walk.
        {"ml_ranking", "What is the area under the curve of [[1, 2], [3, 4]] and [1, 2]?",
         R"({"y_true":[1,2]})", "scores", 1, "auc",
         {}},
        // Points written as pairs, one doubt per pair; a group that is no list
        // of numbers.
        {"ml_ranking", "What is the area under the curve of (1, 2) and (3, 4)?",
         R"({"y_true":[1,2],"scores":[3,4]})", "", 0, "auc",
         {"points written as pairs are read only by a documented form",
          "points written as pairs are read only by a documented form"}},
        {"ml_ranking", "What is the area under the curve of [a, b] and [1, 2]?",
         R"({"y_true":[1,2]})", "scores", 0, "auc",
         {"a list that is not a list of numbers"}},
        // y_pred is another capability's input: its list is set aside.
        {"ml_ranking", "What is the area under the curve of y_true = [0, 1, 1] and y_pred = [0, 1, 0]?",
         R"({"y_true":[0,1,1]})", "scores", 1, "auc",
         {}},
        // An optional vector is passed over by a list of rows.
        {"ml_rows", "Row sums of [[1, 2], [3, 4]]",
         R"({"X":[[1,2],[3,4]]})", "", 0, "s",
         {}},
    });
}

TEST(ReadForCapability, NumbersStatedWithoutAName) {
    expect_readings({
        // Numbers go to the inputs whose words stand before them.
        {"ml_momentum", "Momentum update: w = [1, -2], grad = [0.5, -1], learning rate 0.01, momentum 0.9",
         R"({"w":[1,-2],"grad":[0.5,-1],"lr":0.01,"momentum":0.9})", "", 0, "w_new",
         {"the asked quantity is the input momentum"}},
        // No words for 0.9: it stays unplaced; the words before 0.01 name momentum.
        {"ml_momentum", "Momentum update: 0.01 0.9",
         R"({"momentum":0.01})", "w,grad,lr", 1, "w_new",
         {"the asked quantity is the input momentum"}},
        // A number placed by its words is an integer for an integer input.
        {"ml_decay", "What are the decays so far with a learning rate of 0.1, a decay factor of 0.5 and epoch count 3?",
         R"({"lr":0.1,"gamma":0.5,"epoch":3})", "", 0, "decays",
         {"the question mentions 'epoch' of the optional input warmup, which is not read"}},
        // Units decide between kinds; the words before 3 also describe the result.
        {"ml_motion", "Distance travelled at a speed of 3 m/s for a time of 2 s",
         R"({"speed":"3 m/s","time":"2 s"})", "", 0, "d",
         {"the words before 3 describe a result, not speed",
          "the question asks about '/', which this capability does not mention"}},
        // A percentage for an input whose meaning speaks of a percent keeps its value.
        {"ml_split", "Train test split with a test fraction of 20 %",
         R"({"test_size":20.0})", "n", 0, "n_test",
         {}},
        // A lone number goes to a lone required input whose meaning tells nothing,
        // but not when it is not whole for an integer, nor to an input with telling
        // words.
        {"ml_count", "Check 12",
         R"({"n":12})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
        {"ml_count", "Check 2.5",
         R"({})", "n", 1, "",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
        {"ml_window", "Check 12",
         R"({})", "k", 1, "",
         {"the question does not name a result this capability gives",
          "the question asks about 'check', which this capability does not mention",
          "the question does not say 'average', which tells this capability from Sample count check",
          "the question does not say which quantity it asks for"}},
        // Integers saturate at the 64-bit bounds; a percentage is never a
        // count, whole or not.
        {"ml_count", "Check 1e300",
         R"({"n":9223372036854775807})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
        {"ml_count", "Check -1e999",
         R"({"n":-9223372036854775808})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
        {"ml_count", "Check 12 %",
         R"({})", "n", 1, "",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
    });
}

TEST(ReadForCapability, NamedChoicesAndOptionalInputs) {
    expect_readings({
        // A choice named in the words binds; two choices of one input bind neither;
        // a choice's words must follow each other.
        {"ml_penalty", "Regularised fit with l2 regularisation",
         R"({"norm":"l2"})", "", 0, "w",
         {"the result is the 'fitted' one, which the question does not say"}},
        {"ml_penalty", "Regularised fit with l1 and l2 for the macro average",
         R"({"average":"macro average"})", "norm", 0, "w",
         {"several values of norm are written",
          "the result is the 'fitted' one, which the question does not say",
          "the question asks about 'average', which this capability does not mention"}},
        {"ml_penalty", "Regularised fit with l2 and the macro weighted average",
         R"({"norm":"l2"})", "", 0, "w",
         {"the result is the 'fitted' one, which the question does not say",
          "the question asks about 'average', which this capability does not mention"}},
        // An optional input whose meaning's word the question says is not read: a
        // doubt (never for an optional choice).
        {"ml_decay", "What is the updated learning rate after warmup, lr = 0.1, gamma = 0.5, epoch = 3?",
         R"({"lr":0.1,"gamma":0.5,"epoch":3.0})", "", 0, "lr_new",
         {"the question mentions 'warmup' of the optional input warmup, which is not read"}},
        {"ml_penalty", "Regularised fit averaging over classes with l1",
         R"({"norm":"l1"})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the asked 'averaging' is not a word of this capability"}},
    });
}

TEST(ReadForCapability, AskedQuantityAndWordsOfOtherCapabilities) {
    expect_readings({
        // The asked output, with no doubt when the words single it out.
        {"ml_momentum", "What is the velocity?",
         R"({})", "w,grad,lr,momentum", 0, "buf",
         {}},
        {"ml_momentum", "What are the parameters?",
         R"({})", "w,grad,lr,momentum", 0, "w_new",
         {}},
        // A hyphenated head word is accepted through its pieces; the result is the
        // 'mean' one, which the question does not say.
        {"ml_xent", "What is the cross-entropy loss of p = [0.2, 0.8]?",
         R"({"p":[0.2,0.8]})", "", 0, "loss",
         {"the result is the 'mean' one, which the question does not say",
          "the question asks about a result of 'p', which this capability does not name"}},
        // A head word of two characters is a symbol.
        {"ml_xent", "What is the mu of p = [0.2, 0.8]?",
         R"({"p":[0.2,0.8]})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the asked quantity is written as the symbol 'mu'",
          "the question asks about a result of 'p', which this capability does not name"}},
        // A qualifier word that no result, input or name of the capability holds.
        {"ml_mae", "What is the mean of the residuals of y_true = [1, 2] and y_pred = [1, 3]?",
         R"({"y_true":[1,2],"y_pred":[1,3]})", "", 0, "mae",
         {"the result is the 'absolute' one, which the question does not say",
          "the question does not say 'absolute', which tells this capability from Mean squared error",
          "the question asks about a result of 'residual', which this capability does not name"}},
        // Read against Mean squared error, "absolute" belongs to another
        // capability, and "squared" (which tells the two apart) is not said.
        {"ml_mse", "What is the mean absolute error of y_true = [1, 2] and y_pred = [1, 3]?",
         R"({"y_true":[1,2],"y_pred":[1,3]})", "", 0, "mse",
         {"the result is the 'squared' one, which the question does not say",
          "the question asks about 'absolute', which this capability does not mention",
          "the question does not say 'squared', which tells this capability from Mean absolute error",
          "the asked 'absolute' is not a word of this capability",
          "the question asks about a result of 'y_true', which this capability does not name"}},
        {"ml_mae", "What is the mean absolute error of y_true = [1, 2] and y_pred = [1, 3]?",
         R"({"y_true":[1,2],"y_pred":[1,3]})", "", 0, "mae",
         {"the question asks about a result of 'y_true', which this capability does not name"}},
        // An all-capitals word that another capability holds (MAE); any
        // all-capitals word inside the asked clause (NDCG), but not outside it;
        // an arithmetic sign or word in the asked clause.
        {"ml_mse", "What is the MAE of y_true = [1, 2] and y_pred = [1, 3]?",
         R"({"y_true":[1,2],"y_pred":[1,3]})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the question asks about 'mae', which this capability does not mention",
          "the question does not say 'error', which tells this capability from Area under the curve",
          "the asked 'mae' is not a word of this capability",
          "the question asks about a result of 'y_true', which this capability does not name"}},
        {"ml_mae", "What is the NDCG of y_true = [1, 2] and y_pred = [1, 3]?",
         R"({"y_true":[1,2],"y_pred":[1,3]})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the question asks about 'ndcg', which this capability does not mention",
          "the question does not say 'absolute', which tells this capability from Area under the curve",
          "the asked 'ndcg' is not a word of this capability",
          "the question asks about a result of 'y_true', which this capability does not name"}},
        {"ml_mae", "NDCG. What is the mean absolute error of y_true = [1, 2] and y_pred = [1, 3]?",
         R"({"y_true":[1,2],"y_pred":[1,3]})", "", 0, "mae",
         {"the question asks about a result of 'y_true', which this capability does not name"}},
        {"ml_mae", "What is the mean error + 1 of y_true = [1, 2] and y_pred = [1, 3]?",
         R"({"y_true":[1,2],"y_pred":[1,3]})", "", 1, "mae",
         {"the result is the 'absolute' one, which the question does not say",
          "the question asks about '+', which this capability does not mention",
          "the question does not say 'absolute', which tells this capability from Mean squared error"}},
        {"ml_mae", "What is the ratio of y_true = [1, 2] and y_pred = [1, 3]?",
         R"({"y_true":[1,2],"y_pred":[1,3]})", "", 0, "",
         {"the question does not name a result this capability gives",
          "the question asks about 'ratio', which this capability does not mention",
          "the question does not say 'absolute', which tells this capability from Area under the curve",
          "the asked 'ratio' is not a word of this capability",
          "the question asks about a result of 'y_true', which this capability does not name"}},
    });
}

TEST(ReadForCapability, ReadingScoreOfTheAskedOutput) {
    // One asked word shared with the asked output, plus 1.5 when it is the
    // primary output; no target, no score.
    EXPECT_EQ(read("ml_momentum", "What are the parameters?").reading_score, 2.5f);
    EXPECT_EQ(read("ml_momentum", "What is the velocity?").reading_score, 1.0f);
    EXPECT_EQ(read("ml_decay", "What is the updated learning rate for lr = 0.1, gamma = 0.5, epoch = 3?").reading_score,
              4.5f);
    EXPECT_EQ(read("ml_count", "Check 12").reading_score, 0.0f);
    // A yes/no question has no asked phrase: the clause's words find the
    // primary output, and the score rests on that alone.
    const zv::CapabilityReading yes_no = read("ml_rows", "Is it the row sums of [[1, 2], [3, 4]]?");
    EXPECT_EQ(yes_no.target, "s");
    EXPECT_EQ(yes_no.reading_score, 1.5f);
    EXPECT_EQ(yes_no.doubts, std::vector<std::string>{"the question does not say which quantity it asks for"});
}

TEST(ReadForCapability, EmptyAndShortQuestions) {
    expect_readings({
        {"ml_weight", "", R"({})", "m,alpha", 0, "",
         {"the question does not name a result this capability gives",
          "the question does not say which quantity it asks for"}},
        // Two tokens are too few for a name, a sign and a value.
        {"ml_count", "n =", R"({})", "n", 0, "",
         {"the question does not name a result this capability gives",
          "the question does not say 'check', which tells this capability from Moving average",
          "the asked quantity is written as the symbol 'n'"}},
    });
}

}  // namespace

}  // namespace ask_read_for_capability_test
