// The asked output of a procedure: by a key word of the asked phrase, by the
// procedure's name, or by the words of the asked clause.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "zv/ask/asked_output.hpp"

namespace ask_asked_output_test {

namespace {

zv::Procedure procedure(std::string name, std::string primary,
                        std::vector<std::pair<std::string, std::string>> outputs) {
    zv::Procedure p;
    p.key = "p";
    p.name = std::move(name);
    p.primary = std::move(primary);
    for (auto& [symbol, meaning] : outputs) {
        zv::OutputSpec output;
        output.symbol = std::move(symbol);
        output.meaning = std::move(meaning);
        p.outputs.push_back(std::move(output));
    }
    return p;
}

std::string asked(const zv::Procedure& p, std::string_view question) {
    return zv::asked_output(p, zv::tokenise_question(question)).value_or("<none>");
}

TEST(AskedOutput, ByKeyWord) {
    const zv::Procedure adam = procedure("Adam optimizer: one update", "w_new",
                                         {{"m_new", "beta1 m + (1 - beta1) g"},
                                          {"v_new", "beta2 v + (1 - beta2) g^2"},
                                          {"w_new", "parameters after the step"}});
    EXPECT_EQ(asked(adam, "Adam step: w = [1, -2], grad = [0.5, -1]"), "w_new");
    EXPECT_EQ(asked(adam, "What are the new parameters?"), "w_new");
    EXPECT_EQ(asked(adam, "Find v_new for g = 2"), "v_new");

    const zv::Procedure losses = procedure("Losses", "a", {{"a", "total loss value"}, {"b", "mean loss value"}});
    EXPECT_EQ(asked(losses, "What is the loss?"), "<none>");          // a tie
    EXPECT_EQ(asked(losses, "What is the mean loss x?"), "b");         // "loss" is the key word
    EXPECT_EQ(asked(losses, "What is the b?"), "b");                   // one asked word, one character
    EXPECT_EQ(asked(losses, "What is the energy?"), "<none>");         // nothing holds the key word

    // Repeated asked words count each time: 3 against 3.
    const zv::Procedure rates = procedure("Rates", "a", {{"a", "loss rate"}, {"b", "decay step rate"}});
    EXPECT_EQ(asked(rates, "What is the loss loss decay step rate?"), "<none>");
    EXPECT_EQ(asked(rates, "What is the decay step rate?"), "b");
    // A symbol piece makes a candidate, and so does the last word of a
    // meaning that is not a stop word ("value" is one): both hold "rate" once.
    const zv::Procedure pieces = procedure("Pieces", "x", {{"x_rate", "how fast"}, {"y", "the other rate value"}});
    EXPECT_EQ(asked(pieces, "What is the rate?"), "<none>");
    const zv::Procedure by_symbol = procedure("Pieces", "x", {{"x_rate", "how fast"}, {"y", "rate of the others"}});
    EXPECT_EQ(asked(by_symbol, "What is the rate?"), "x_rate");
}

TEST(AskedOutput, CandidatesByTheLastWordOfTheMeaning) {
    // The last word of the whole meaning makes an output a candidate, not the
    // last word of its leading noun phrase ("rate" of "rate of the decay
    // step"): each question has one candidate, which holds the key word.
    const zv::Procedure decay = procedure("Decay", "a", {{"a", "rate of the decay step"}, {"b", "step rate"}});
    EXPECT_EQ(asked(decay, "What is the rate?"), "b");
    EXPECT_EQ(asked(decay, "What is the step?"), "a");
    // Stop words at the end of a meaning or a name are passed over.
    const zv::Procedure schedule = procedure("Schedule of the rate at", "r", {{"r", "the rate it has"}, {"s", "x"}});
    EXPECT_EQ(asked(schedule, "What is the rate?"), "r");
    EXPECT_EQ(asked(procedure("Rate for all", "r", {{"r", "y"}, {"s", "z"}}), "Rate: x = 1"), "r");
}

TEST(AskedOutput, ByName) {
    const zv::Procedure cosine =
        procedure("Cosine schedule", "lr", {{"t", "eta_min + (lr_max - eta_min)"}, {"lr", "cos(pi t / T)"}});
    EXPECT_EQ(asked(cosine, "Cosine schedule: lr_max = 0.1"), "lr");
    const zv::Procedure one = procedure("Cosine schedule", "missing", {{"lr", "cos(pi t / T)"}});
    EXPECT_EQ(asked(one, "Cosine schedule: lr_max = 0.1"), "lr");
    const zv::Procedure two = procedure("Cosine schedule", "missing", {{"lr", "cos(pi)"}, {"t", "cos(t)"}});
    EXPECT_EQ(asked(two, "Cosine schedule: lr_max = 0.1"), "<none>");
    EXPECT_EQ(asked(cosine, "Cosine plan: lr_max = 0.1"), "<none>");
}

TEST(AskedOutput, BySpan) {
    const zv::Procedure prime =
        procedure("Primes", "prime", {{"prime", "whether the number is prime"}, {"factor", "smallest factor"}});
    EXPECT_EQ(asked(prime, "Is 7 prime?"), "prime");
    EXPECT_EQ(asked(prime, "Is 7 a number?"), "<none>");  // only stop words and generic nouns
    EXPECT_EQ(asked(prime, "x y z"), "<none>");
    const zv::Procedure single = procedure("Primes", "prime", {{"prime", "whether the number is prime"}});
    EXPECT_EQ(asked(single, "Is 7 prime?"), "prime");
    EXPECT_EQ(asked(single, "Is 7 odd?"), "<none>");
    const zv::Procedure tied = procedure("Primes", "a", {{"a", "prime"}, {"b", "prime too"}});
    EXPECT_EQ(asked(tied, "Is 7 prime?"), "<none>");
    EXPECT_EQ(asked(procedure("Nothing", "", {}), "Is 7 prime?"), "<none>");
}

}  // namespace

}  // namespace ask_asked_output_test
