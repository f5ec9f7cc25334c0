// Binary and multi-class log loss through solve on the built-in model: the
// exactly rounded fsum of the natural logarithms (expected values from
// CPython's math.fsum, log and log1p), bits and perplexity, the documented
// questions, the row-by-row checks in their order, and the refusal of a
// perplexity beyond the double range.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace log_loss_test {

namespace {

using procedure_test::KeyedCase;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using zv::RuntimeValue;
using zv_test::kNaN;

constexpr const char* kBinary = "ml_log_loss_binary";
constexpr const char* kMulti = "ml_log_loss_multiclass";

TEST(BinaryLogLoss, MeanNaturalLogOfTheTrueClassProbability) {
    const std::vector<KeyedCase> cases = {
        {kBinary, R"({"y_true": "[1, 0, 1, 1]", "p": "[0.9, 0.2, 0.7, 0.6]"})",
         R"({"log_loss":0.299001158669,"log_loss_bits":0.431367488832})"},
        {kBinary, R"({"y_true": "[0, 0, 1]", "p": "[0.1, 0.4, 0.8]"})",
         R"({"log_loss":0.279776563579,"log_loss_bits":0.403632260833})"},
        {kBinary, R"({"y_true": "[1]", "p": "[0.5]"})", R"({"log_loss":0.69314718056,"log_loss_bits":1.0})"},
        {kBinary, R"({"y_true": "[0]", "p": "[0.5]"})", R"({"log_loss":0.69314718056,"log_loss_bits":1.0})"},
        // One class only is valid.
        {kBinary, R"({"y_true": "[1, 1]", "p": "[0.3, 0.6]"})", R"({"log_loss":0.857399214046,"log_loss_bits":1.23696559417})"},
        // Nothing is clipped: 1e-300 contributes 300 ln 10; the largest double
        // below 1 for a negative contributes 53 bits (log1p keeps it exact).
        {kBinary, R"({"y_true": "[1]", "p": "[1e-300]"})", R"({"log_loss":690.775527898,"log_loss_bits":996.578428466})"},
        {kBinary, R"({"y_true": "[0]", "p": "[0.9999999999999999]"})", R"({"log_loss":36.7368005697,"log_loss_bits":53.0})"},
        {kBinary, R"({"y_true": "[1.0, 0.0]", "p": "[0.9, 0.2]"})",
         R"({"log_loss":0.164252033486,"log_loss_bits":0.236965594166})"},
    };
    expect_answers(cases);
}

TEST(MulticlassLogLoss, MeanNaturalLogOfTheTrueColumnAndItsPerplexity) {
    const std::vector<KeyedCase> cases = {
        {kMulti, R"({"y_true": "[0, 2, 1]", "P": "[[0.7, 0.2, 0.1], [0.1, 0.3, 0.6], [0.25, 0.5, 0.25]]"})",
         R"({"log_loss":0.520215916088,"perplexity":1.68239086574})"},
        {kMulti, R"({"y_true": "[1, 1]", "P": "[[0.2, 0.8], [0.6, 0.4]]"})",
         R"({"log_loss":0.569717141594,"perplexity":1.76776695297})"},
        // Certainty gives 0.0, not -0.0; 0 in the other columns is allowed.
        {kMulti, R"({"y_true": "[1]", "P": "[[0, 1]]"})", R"({"log_loss":0.0,"perplexity":1.0})"},
        // Uniform rows over K classes: ln K and K.
        {kMulti, R"({"y_true": "[0]", "P": "[[0.5, 0.5]]"})", R"({"log_loss":0.69314718056,"perplexity":2.0})"},
        {kMulti, R"({"y_true": "[3]", "P": "[[0.25, 0.25, 0.25, 0.25]]"})", R"({"log_loss":1.38629436112,"perplexity":4.0})"},
        // The row sum misses 1 by 5e-10: within the tolerance.
        {kMulti, R"({"y_true": "[0]", "P": "[[0.5, 0.5000000005]]"})", R"({"log_loss":0.69314718056,"perplexity":2.0})"},
        {kMulti, R"({"y_true": "[2.0, 0]", "P": "[[0.1, 0.2, 0.7], [0.6, 0.2, 0.2]]"})",
         R"({"log_loss":0.433750283852,"perplexity":1.54303349962})"},
        // A loss just below ln(DBL_MAX) still has a perplexity.
        {kMulti, R"({"y_true": "[0]", "P": "[[1e-308, 1]]"})", R"({"log_loss":709.196208642,"perplexity":1e+308})"},
    };
    expect_answers(cases);
}

TEST(MulticlassLogLoss, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kBinary, kMulti},
        {
            {"Binary log loss: y_true = [1, 0, 1, 1], p = [0.9, 0.2, 0.7, 0.6]",
             R"({"log_loss":0.299001158669,"log_loss_bits":0.431367488832})"},
            {"Binary log loss: y_true = [0, 0, 1], p = [0.1, 0.4, 0.8]",
             R"({"log_loss":0.279776563579,"log_loss_bits":0.403632260833})"},
            {"Multiclass log loss: y_true = [0, 2, 1], P = [[0.7, 0.2, 0.1], [0.1, 0.3, 0.6], [0.25, 0.5, 0.25]]",
             R"({"log_loss":0.520215916088,"perplexity":1.68239086574})"},
            {"Multiclass log loss: y_true = [1, 1], P = [[0.2, 0.8], [0.6, 0.4]]",
             R"({"log_loss":0.569717141594,"perplexity":1.76776695297})"},
        });
}

TEST(BinaryLogLoss, RejectsInTheOrderOfItsChecks) {
    const std::string name = "INVALID_INPUT: Binary log loss (cross-entropy): ";
    const std::string strict = name + "every probability must lie strictly between 0 and 1.";
    const std::vector<KeyedCase> cases = {
        // The documented question.
        {kBinary, R"({"y_true": "[1, 0]", "p": "[1, 0.2]"})", strict},
        {kBinary, R"({"y_true": "[1, 0]", "p": "[0.4, 0]"})", strict},
        {kBinary, R"({"y_true": "[1, 0]", "p": "[0.4, -0.5]"})", strict},
        {kBinary, R"({"y_true": "[1, 2]", "p": "[0.4, 0.5]"})", name + "every label in y_true must be 0 or 1."},
        {kBinary, R"({"y_true": "[1, 0.5]", "p": "[0.4, 0.5]"})", name + "every label in y_true must be a whole number."},
        {kBinary, R"({"y_true": "[1, 0, 1]", "p": "[0.9, 0.2]"})", name + "y_true and p must have the same length."},
        // A bad label is reported before a bad probability.
        {kBinary, R"({"y_true": "[2, 0]", "p": "[1.5, 0.2]"})", name + "every label in y_true must be 0 or 1."},
    };
    expect_answers(cases);
    EXPECT_EQ(solve_json(kBinary, R"({"p": "[0.5]"})").outcome, "NEEDS_INPUT");
}

TEST(MulticlassLogLoss, RejectsRowByRowInTheOrderOfItsChecks) {
    const std::string name = "INVALID_INPUT: Multi-class log loss (categorical cross-entropy): ";
    const std::string column = name + "every label must be a column index of P (0 to K-1).";
    const std::string range = name + "probabilities must lie between 0 and 1.";
    const std::string sum = name + "every row of P must sum to 1.";
    const std::vector<KeyedCase> cases = {
        // The documented question: the first row passes, the second fails.
        {kMulti, R"({"y_true": "[0, 3]", "P": "[[0.7, 0.2, 0.1], [0.1, 0.3, 0.6]]"})", column},
        {kMulti, R"({"y_true": "[-1]", "P": "[[0.5, 0.5]]"})", column},
        {kMulti, R"({"y_true": "[1.5]", "P": "[[0.5, 0.5]]"})", name + "every label in y_true must be a whole number."},
        // Sums to 1 but leaves [0, 1].
        {kMulti, R"({"y_true": "[0]", "P": "[[1.2, -0.2]]"})", range},
        // The sum misses 1 by 2e-9.
        {kMulti, R"({"y_true": "[0]", "P": "[[0.5, 0.500000002]]"})", sum},
        {kMulti, R"({"y_true": "[0]", "P": "[[0, 1]]"})", name + "the probability of the true class must be positive."},
        {kMulti, R"({"y_true": "[0]", "P": "[[1]]"})", name + "P needs at least 2 columns."},
        {kMulti, R"({"y_true": "[0, 1]", "P": "[[0.5, 0.5], [0.5, 0.5], [0.5, 0.5]]"})",
         name + "y_true and the rows of P must have the same length."},
        // Row 0's sum fails before row 1's label is looked at.
        {kMulti, R"({"y_true": "[0, 7]", "P": "[[0.5, 0.6], [0.5, 0.5]]"})", sum},
        // A true-class probability of about 1e-310 gives a loss near 714 nats
        // whose perplexity no double holds.
        {kMulti, R"({"y_true": "[0]", "P": "[[1e-310, 1]]"})", name + "perplexity is too large to represent."},
    };
    expect_answers(cases);
    EXPECT_EQ(solve_json(kMulti, R"({"P": "[[0.5, 0.5]]"})").outcome, "NEEDS_INPUT");
}

TEST(MulticlassLogLoss, DirectCallsRejectWhatTheEngineNeverPasses) {
    const RuntimeValue one_label = zv::float_list_value(std::vector<double>{0});
    const RuntimeValue one_row = zv::list_value({zv::float_list_value(std::vector<double>{0.5, 0.5})});
    struct DirectCase {
        const char* key;
        RuntimeValue first;
        RuntimeValue second;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {kBinary, zv::list_value({}), one_label, "y_true needs at least 1 labels"},
        {kBinary, one_label, zv::list_value({}), "p needs at least 1 values"},
        {kBinary, one_label, zv::float_list_value(std::vector<double>{kNaN}), "every value in p must be a finite number"},
        {kMulti, zv::list_value({}), one_row, "y_true needs at least 1 labels"},
        {kMulti, one_label, zv::list_value({}), "P needs at least 1 rows"},
        {kMulti, one_label, zv::list_value({zv::float_list_value(std::vector<double>{0.5, 0.5}),
                                            zv::float_list_value(std::vector<double>{1})}),
         "P must be rectangular"},
        {kMulti, one_label, zv::list_value({zv::float_list_value(std::vector<double>{kNaN, 0.5})}),
         "every entry of P must be a finite number"},
    };
    for (const DirectCase& c : cases) {
        const auto result = c.key == kBinary ? orbista::ml_log_loss_binary({c.first, c.second})
                                             : orbista::ml_log_loss_multiclass({c.first, c.second});
        ASSERT_FALSE(result.has_value()) << c.message;
        EXPECT_EQ(result.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(result.error().message, c.message);
    }
}

}  // namespace

}  // namespace log_loss_test
