// Decision stumps through solve on the built-in model (answers computed once
// with CPython's fractions and math), their rejections in the order they are
// tested, and the split search and its scorers called directly.
#include "documented_answers_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/stump_split_search.hpp>

#include <zv/native/native_result.hpp>
#include <zv/native/procedure_arg.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/value_call.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace decision_stump_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::matrix_arg;
using native_runs::text_arg;
using native_runs::vector_arg;
using procedure_test::KeyedCase;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::ints;
using zv_test::kNaN;
using zv_test::rows;

constexpr const char* kRegression = "ml_decision_stump_regression";
constexpr const char* kClassification = "ml_decision_stump_classification";

// A scorer that hands out the given scores in turn, whatever the rows.
RuntimeValue scripted_scorer(std::vector<RuntimeValue> scores) {
    // The counter sits behind a shared pointer because the lambda is not mutable, so a captured
    // plain count could not be incremented; every copy of the function value also advances one and
    // the same count.
    auto next = std::make_shared<std::size_t>(0);
    return zv::function_value([scores, next](std::span<const RuntimeValue>) -> zv::Result<RuntimeValue> {
        // The arguments are ignored and the scores are handed out cyclically: with scores {a, b},
        // calls 0, 1, 2 return a, b, a. This lets a test fix the score of each candidate in the
        // order the search asks for them.
        return scores.at((*next)++ % scores.size());
    });
}

// A scorer that writes down every split it is asked about.
RuntimeValue recording_scorer(std::shared_ptr<std::vector<std::string>> calls) {
    // The calls list is shared with the test, which reads it after the search to see which splits
    // were asked about and in what order.
    return zv::function_value([calls](std::span<const RuntimeValue> args) -> zv::Result<RuntimeValue> {
        // The first two arguments are the left and right row-index lists of a candidate, so each
        // entry reads like "[0, 1] | [2, 3, 4, 5]".
        calls->push_back(zv::value_repr(args[0]) + " | " + zv::value_repr(args[1]));
        // The score is the call's running number (1, 2, 3, ...), so under a search that keeps the
        // highest score the last candidate asked about wins.
        return zv::int_value(static_cast<std::int64_t>(calls->size()));
    });
}

// Regression and classification cases are mixed in one table because each case carries its own
// key. In the first regression case the parent mean is 3 and the squared deviations sum to 24.4;
// the sides {1, 1.2, 0.8} and {5, 5.4, 4.6} leave 0.08 and 0.32. (24.4 - 0.4) / 6 gives the
// reported decrease of 4. The threshold 6.5 is the midpoint of 3 and 10, the adjacent distinct
// values that bound the split.
TEST(DecisionStumpAnswers, FindTheWorkedSplits) {
    expect_answers({
        // The representation errors of 1.2 and 0.8, and of 5.4 and 4.6,
        // cancel exactly: the decrease is exactly 4.
        {kRegression, R"({"X": "[[1], [2], [3], [10], [11], [12]]", "y": "[1, 1.2, 0.8, 5, 5.4, 4.6]"})",
         R"({"feature":0,"threshold":6.5,"mse_decrease":4.0,"left_mean":1.0,"right_mean":5.0})"},
        // 961/600, 7/6 and 15/4.
        {kRegression, R"({"X": "[[1, 5], [2, 3], [3, 8], [4, 1], [5, 7]]", "y": "[2, 1, 4, 0.5, 3.5]"})",
         R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})"},
        // A single possible split is answered even when it gains nothing.
        {kRegression, R"({"X": "[[0], [1], [0], [1]]", "y": "[0, 0, 1, 1]"})",
         R"({"feature":0,"threshold":0.5,"mse_decrease":0.0,"left_mean":0.5,"right_mean":0.5})"},
        // The extreme magnitudes are whole numbers; their midpoint is 0.0 only
        // for -10000 and 10000.
        {kRegression, R"({"X": "[[10000], [-10000], [3]]", "y": "[1, 2, 2.5]"})",
         R"({"feature":0,"threshold":5001.5,"mse_decrease":0.347222222222,"left_mean":2.25,"right_mean":1.0})"},
        {kRegression, R"({"X": "[[2, -3], [3, 1], [10, 0], [11, 5], [4, -2], [12, 2]]", "y": "[0.1, 0.2, 0.35, 0.3, 0.25, 1.5]"})",
         R"({"feature":0,"threshold":11.5,"mse_decrease":0.2205,"left_mean":0.24,"right_mean":1.5})"},

        {kClassification, R"({"X": "[[2, 7], [3, 1], [10, 8], [11, 2], [4, 9], [12, 0]]", "y": "[0, 0, 1, 1, 0, 1]", "criterion": "gini"})",
         R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})"},
        {kClassification, R"({"X": "[[2, 7], [3, 1], [10, 8], [11, 2], [4, 9], [12, 0]]", "y": "[0, 0, 1, 1, 0, 1]", "criterion": "entropy"})",
         R"({"feature":0,"threshold":7.0,"impurity_decrease":1.0,"n_left":3,"n_right":3})"},
        {kClassification, R"({"X": "[[1], [2], [3], [4], [5], [6], [7]]", "y": "[0, 0, 1, 0, 1, 1, 1]", "criterion": "entropy"})",
         R"({"feature":0,"threshold":4.5,"impurity_decrease":0.521640636343,"n_left":4,"n_right":3})"},
        {kClassification, R"({"X": "[[1], [2], [3], [4], [5], [6], [7]]", "y": "[0, 0, 1, 0, 1, 1, 1]", "criterion": "gini"})",
         R"({"feature":0,"threshold":4.5,"impurity_decrease":0.275510204082,"n_left":4,"n_right":3})"},
        // Labels as floats are whole numbers; the labels 0 and 7 work as 0 and 1.
        {kClassification, R"({"X": "[[2, 7], [3, 1], [10, 8], [11, 2], [4, 9], [12, 0]]", "y": "[0.0, 0, 1.0, 1, 0, 1]", "criterion": "gini"})",
         R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})"},
        {kClassification, R"({"X": "[[10000], [-10000]]", "y": "[0, 7]", "criterion": "gini"})",
         R"({"feature":0,"threshold":0.0,"impurity_decrease":0.5,"n_left":1,"n_right":1})"},
        {kClassification, R"({"X": "[[0], [1], [0], [1]]", "y": "[0, 0, 1, 1]", "criterion": "gini"})",
         R"({"feature":0,"threshold":0.5,"impurity_decrease":0.0,"n_left":2,"n_right":2})"},
        {kClassification, R"({"X": "[[0], [1], [0], [1]]", "y": "[0, 0, 1, 1]", "criterion": "entropy"})",
         R"({"feature":0,"threshold":0.5,"impurity_decrease":0.0,"n_left":2,"n_right":2})"},
        // Three classes.
        {kClassification, R"({"X": "[[3, 1], [1, 4], [2, 2], [5, 3], [4, 0], [6, 6], [2, 5]]", "y": "[0, 2, 1, 2, 0, 1, 2]", "criterion": "gini"})",
         R"({"feature":1,"threshold":1.5,"impurity_decrease":0.310204081633,"n_left":2,"n_right":5})"},
        {kClassification, R"({"X": "[[3, 1], [1, 4], [2, 2], [5, 3], [4, 0], [6, 6], [2, 5]]", "y": "[0, 2, 1, 2, 0, 1, 2]", "criterion": "entropy"})",
         R"({"feature":1,"threshold":1.5,"impurity_decrease":0.863120568567,"n_left":2,"n_right":5})"},
    });
}

// The question texts repeat four of the worked cases above, so each must produce the same output
// as its JSON form.
TEST(DecisionStumpAnswers, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kRegression, kClassification},
        {
            {"Regression tree best split: X = [[1], [2], [3], [10], [11], [12]], y = [1, 1.2, 0.8, 5, 5.4, 4.6]",
             R"({"feature":0,"threshold":6.5,"mse_decrease":4.0,"left_mean":1.0,"right_mean":5.0})"},
            {"Regression tree best split: X = [[1, 5], [2, 3], [3, 8], [4, 1], [5, 7]], y = [2, 1, 4, 0.5, 3.5]",
             R"({"feature":1,"threshold":6.0,"mse_decrease":1.60166666667,"left_mean":1.16666666667,"right_mean":3.75})"},
            {"Decision tree best split: X = [[2, 7], [3, 1], [10, 8], [11, 2], [4, 9], [12, 0]], y = [0, 0, 1, 1, 0, 1], criterion = gini",
             R"({"feature":0,"threshold":7.0,"impurity_decrease":0.5,"n_left":3,"n_right":3})"},
            {"Decision tree best split: X = [[1], [2], [3], [4], [5], [6], [7]], y = [0, 0, 1, 0, 1, 1, 1], criterion = entropy",
             R"({"feature":0,"threshold":4.5,"impurity_decrease":0.521640636343,"n_left":4,"n_right":3})"},
        });
}

TEST(DecisionStumpAnswers, AnswerWithTheDecreaseAsValue) {
    // The same six-row regression case as above, this time read as a whole solve result rather
    // than as answer text.
    const zv::SolveResult answer = solve_json(kRegression, R"({"X": "[[1], [2], [3], [10], [11], [12]]", "y": "[1, 1.2, 0.8, 5, 5.4, 4.6]"})");
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    // Of the five outputs, mse_decrease is the one named as solved for, and it is also carried as
    // the numeric value.
    EXPECT_EQ(answer.solved_for, "mse_decrease");
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(*answer.value, 4.0);
}

// The rejected cases are built so that more than one rule may fail. Each expected message then
// shows which check comes first. For example, [[1.5], [2]] with a one-element y is refused for its
// features and not for the length of y. A pure node is refused before constant features are looked
// at. In [[1], [2], [3]] with y [0, 1, 0], the splits at 1.5 and 2.5 mirror each other. Each
// decreases the error by 1/18, so they tie.
TEST(DecisionStumpAnswers, RejectInTheOrderOfTheirChecks) {
    const std::string regression = "INVALID_INPUT: Best regression-tree split (squared error): ";
    const std::string classification = "INVALID_INPUT: Best decision-tree split (classification, Gini or entropy): ";
    const std::string whole = "features must be whole numbers up to 10000 in size.";
    const std::string constant = "no split is possible: every feature is constant.";
    const std::string tied = "two different splits are equally good (the best split is not unique).";
    expect_answers({
        {kRegression, R"({"X": "[[1]]", "y": "[1]"})", regression + "X needs at least 2 rows."},
        {kRegression, R"({"X": "[[1.5], [2]]", "y": "[1]"})", regression + whole},
        {kRegression, R"({"X": "[[10001], [2]]", "y": "[1, 2]"})", regression + whole},
        {kRegression, R"({"X": "[[-10001], [2]]", "y": "[1, 2]"})", regression + whole},
        {kRegression, R"({"X": "[[1, 5], [2, 6]]", "y": "[1, 2, 3]"})", regression + "y needs one value per row of X."},
        {kRegression, R"({"X": "[[1, 5], [2, 6]]", "y": "[2, 2]"})", regression + "every target is the same: there is nothing to split."},
        {kRegression, R"({"X": "[[1, 5], [1, 5]]", "y": "[1, 2]"})", regression + constant},
        {kRegression, R"({"X": "[[1, 1], [2, 2]]", "y": "[0, 1]"})", regression + tied},
        {kRegression, R"({"X": "[[1], [2], [3]]", "y": "[0, 1, 0]"})", regression + tied},
        // A decrease beyond the double range is too large to answer.
        {kRegression, R"({"X": "[[1], [2], [3]]", "y": "[-1e308, 1e308, 1e308]"})",
         regression + "mse_decrease is too large to represent."},

        {kClassification, R"({"X": "[[1.5], [2]]", "y": "[0, 0.5]", "criterion": "gini"})", classification + whole},
        {kClassification, R"({"X": "[[1], [2]]", "y": "[0, 0.5]", "criterion": "gini"})",
         classification + "every label in y must be a whole number."},
        {kClassification, R"({"X": "[[1], [2]]", "y": "[0]", "criterion": "gini"})", classification + "y needs one label per row of X."},
        {kClassification, R"({"X": "[[1, 5], [2, 6]]", "y": "[1, 1]", "criterion": "gini"})",
         classification + "the node is pure: there is nothing to split."},
        {kClassification, R"({"X": "[[1, 5], [1, 5]]", "y": "[0, 1]", "criterion": "entropy"})", classification + constant},
        {kClassification, R"({"X": "[[1, 1], [2, 2]]", "y": "[0, 1]", "criterion": "gini"})", classification + tied},
        {kClassification, R"({"X": "[[1, 1], [2, 2]]", "y": "[0, 1]", "criterion": "entropy"})", classification + tied},
    });
    // Leaving out X is not a rejection: the solve asks for more input instead.
    EXPECT_EQ(solve_json(kRegression, R"({"y": "[1, 1.2, 0.8, 5, 5.4, 4.6]"})").outcome, "NEEDS_INPUT");
    EXPECT_EQ(solve_json(kClassification, R"({"y": "[0, 0, 1, 1, 0, 1]", "criterion": "gini"})").outcome, "NEEDS_INPUT");
}

// Children whose class shares equal the parent's gain nothing; their float
// entropies leave a residue of 1.1e-16 that must neither be reported nor beat
// an exact zero in the tie test.
TEST(DecisionStumpAnswers, EntropyResidueIsAZeroGain) {
    // The loop runs both criteria. Under gini the exact fractions give zero without any residue,
    // and the answers must be the same as under entropy.
    const std::string classification = "INVALID_INPUT: Best decision-tree split (classification, Gini or entropy): ";
    // Parent 3 of 9 positive, children 2 of 6 and 1 of 3: the entropy
    // decrease comes out as 1.1e-16 in floats.
    const std::string proportional = R"("X": "[[0], [1], [1], [0], [0], [0], [1], [0], [0]]", "y": "[1, 0, 0, 0, 0, 0, 1, 0, 1]")";
    // Parent 6 of 18: the split at 0.5 (1 of 3 left) decreases by exactly 0.0,
    // the one at 1.5 (2 of 6 left) by 1.1e-16.
    const std::string two_zero_splits =
        R"("X": "[[0], [0], [0], [1], [1], [1], [2], [2], [2], [2], [2], [2], [2], [2], [2], [2], [2], [2]]", )"
        R"("y": "[1, 0, 0, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0]")";
    for (const char* criterion : {"entropy", "gini"}) {
        // Builds the closing fragment that appends the criterion, so each input reads as a
        // complete JSON object.
        const std::string with = std::string(R"(, "criterion": ")") + criterion + "\"}";
        expect_answers({
            {kClassification, "{" + proportional + with,
             R"({"feature":0,"threshold":0.5,"impurity_decrease":0.0,"n_left":6,"n_right":3})"},
            {kClassification, "{" + two_zero_splits + with,
             classification + "two different splits are equally good (the best split is not unique)."},
        });
    }

    // The scorer itself: 1.1e-16 and -1.1e-16 both become 0.0; a real
    // decrease is kept.
    const RuntimeValue entropy = zv::str_value("entropy");
    // Runs the scorer chain the way the search would. An impurity function is bound to the labels,
    // the parent is scored over every row, and a gain function is built from that parent and the
    // row count. The gain is then called on one left/right split, and its repr is returned, or
    // "error" if the call fails.
    const auto gain_of = [&](const std::vector<std::int64_t>& labels, std::vector<std::int64_t> left,
                             std::vector<std::int64_t> right) {
        const RuntimeValue impurity = orbista::stump_impurity(ints(labels), entropy);
        std::vector<std::int64_t> all(labels.size());
        for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::int64_t>(i);
        const auto parent = zv::value_call(impurity, std::array<RuntimeValue, 1>{ints(all)});
        // The parent score must exist before the gain is built; if it does not, the test records
        // the failure and goes on.
        EXPECT_TRUE(parent.has_value());
        const RuntimeValue gain = orbista::stump_impurity_gain(
            entropy, *parent, zv::int_value(static_cast<std::int64_t>(labels.size())), impurity);
        const auto result = zv::value_call(gain, std::array<RuntimeValue, 2>{ints(std::move(left)), ints(std::move(right))});
        return result ? zv::value_repr(*result) : std::string("error");
    };
    // Left rows 0, 3, 4, 5, 7, 8 carry labels 1, 0, 0, 0, 0, 1 (2 of 6 positive), and right rows
    // 1, 2, 6 carry 0, 0, 1 (1 of 3). Both shares equal the parent's 3 of 9.
    EXPECT_EQ(gain_of({1, 0, 0, 0, 0, 0, 1, 0, 1}, {0, 3, 4, 5, 7, 8}, {1, 2, 6}), "0.0");
    // 6 of 24 positive, 1 of 4 on the left: -1.1e-16 in floats.
    std::vector<std::int64_t> quarter(24, 0);
    // Ones fall at every fourth index, 6 of 24 in all. Rows 0 to 3 then hold a single one, and the
    // remaining 20 rows hold 5.
    for (int i : {0, 4, 8, 12, 16, 20}) quarter[static_cast<std::size_t>(i)] = 1;
    std::vector<std::int64_t> rest;
    for (std::int64_t i = 4; i < 24; ++i) rest.push_back(i);
    EXPECT_EQ(gain_of(quarter, {0, 1, 2, 3}, rest), "0.0");
    // A split into two pure halves of a 3-and-3 parent removes the full 1.0 bit, so a real
    // decrease must survive the rounding of residues to zero.
    EXPECT_EQ(gain_of({0, 0, 1, 1, 0, 1}, {0, 1, 4}, {2, 3, 5}), "1.0");
}

TEST(StumpSplitSearch, FeaturesAreSmallWholeNumbers) {
    // The feature checks fire in this order: row count, column count, rectangular shape,
    // finiteness, and then the whole-number range.
    expect_rejection(orbista::stump_features(rows({{1}})), "X needs at least 2 rows");
    expect_rejection(orbista::stump_features(zv::list_value({zv::list_value({}), zv::list_value({})})),
                     "X needs at least 1 columns");
    expect_rejection(orbista::stump_features(zv::list_value({floats({1, 2}), floats({1})})), "X must be rectangular");
    expect_rejection(orbista::stump_features(rows({{1}, {kNaN}})), "every entry of X must be a finite number");
    // A fraction, values just past 10000 on either side, and a huge whole number all fail the same
    // range rule.
    for (double bad : {0.5, 10001.0, -10001.0, 1e300}) {
        expect_rejection(orbista::stump_features(rows({{1, 2}, {3, bad}})), "features must be whole numbers up to 10000 in size");
    }
    // The bounds ±10000 themselves are accepted. Entries come back as floats, and -0.0 keeps its
    // sign.
    const auto accepted = orbista::stump_features(rows({{10000, -10000}, {2.0, -0.0}}));
    ASSERT_TRUE(accepted.has_value());
    EXPECT_EQ(zv::value_repr(*accepted), "[[10000.0, -10000.0], [2.0, -0.0]]");
}

// The search rescans a column for every candidate: columns x rows x rows is
// bounded, so that a wide X is refused at once instead of running for minutes.
TEST(StumpSplitSearch, RefusesASearchTooLargeToRun) {
    // Every entry is 1.0, so no column offers a threshold. A call either hits the size limit or
    // ends in the constant-feature rejection, and which one shows where the limit lies.
    const auto constant_rows = [](int count, int columns) {
        return rows(std::vector<std::vector<double>>(static_cast<std::size_t>(count),
                                                     std::vector<double>(static_cast<std::size_t>(columns), 1.0)));
    };
    const RuntimeValue scorer = scripted_scorer({zv::int_value(0)});
    // 100 columns × 500 × 500 rows is exactly 25,000,000. That is not above the limit, so the
    // search goes on and finds only constant columns.
    expect_rejection(orbista::stump_best_split(constant_rows(500, 100), scorer),
                     "no split is possible: every feature is constant");
    const std::string too_large = "the split search is too large (more than 25000000 column entries to scan)";
    // 101 columns give 25,250,000 entries to scan, and 5001 rows in one column give 5001² =
    // 25,010,001. Both exceed the limit and are refused before any scoring.
    expect_rejection(orbista::stump_best_split(constant_rows(500, 101), scorer), too_large);
    expect_rejection(orbista::stump_best_split(constant_rows(5001, 1), scorer), too_large);

    // Builds a 500 × 101 input that is not constant (column 0 is i % 7, the others (i * j) % 5)
    // with alternating labels. The refusal must then also reach a full solve, with the
    // capability's prefix and a closing period.
    std::string X = "[";
    std::string y = "[";
    for (int i = 0; i < 500; ++i) {
        X += std::string(i ? ", " : "") + "[" + std::to_string(i % 7);
        for (int j = 1; j < 101; ++j) X += ", " + std::to_string((i * j) % 5);
        X += "]";
        y += std::string(i ? ", " : "") + std::to_string(i % 2);
    }
    X += "]";
    y += "]";
    EXPECT_EQ(answer_text(solve_json(kClassification, R"({"X": ")" + X + R"(", "y": ")" + y + R"(", "criterion": "gini"})")),
              "INVALID_INPUT: Best decision-tree split (classification, Gini or entropy): " + too_large + ".");
}

TEST(StumpSplitSearch, EnumeratesMidpointsFeatureByFeature) {
    // The shared list lets the test read the calls after the search has run.
    auto calls = std::make_shared<std::vector<std::string>>();
    // Column 0 has the distinct values 2, 3, 4, 10, 11, 12; column 1 is
    // constant and gives no candidate.
    const auto best =
        orbista::stump_best_split(rows({{2, 1}, {3, 1}, {10, 1}, {11, 1}, {4, 1}, {12, 1}}), recording_scorer(calls));
    // Row values in column 0 are 2, 3, 10, 11, 4, 12 for rows 0 to 5. Each midpoint between
    // successive distinct values, taken in ascending order, is one candidate. The rows below it go
    // left, in index order: at 7.0 (between 4 and 10) that is rows 0, 1, 4.
    ASSERT_TRUE(best.has_value()) << best.error().message;
    const std::vector<std::string> expected_calls = {
        "[0] | [1, 2, 3, 4, 5]",       // t = 2.5
        "[0, 1] | [2, 3, 4, 5]",       // t = 3.5
        "[0, 1, 4] | [2, 3, 5]",       // t = 7.0
        "[0, 1, 2, 4] | [3, 5]",       // t = 10.5
        "[0, 1, 2, 3, 4] | [5]",       // t = 11.5
    };
    // The constant column 1 adds no calls, so the five calls all come from column 0.
    EXPECT_EQ(*calls, expected_calls);
    // The recording scorer scores each call by its number: the last is best.
    EXPECT_EQ(zv::value_repr(*best), "(5, 0, 11.5, [0, 1, 2, 3, 4], [5])");
}

// Each case gives the scores of the candidates in the order the search asks for them. With two
// identical features, the second score belongs to feature 1.
TEST(StumpSplitSearch, OrdersByFloatScoreAndRefusesNearTies) {
    const RuntimeValue two_features = rows({{0, 0}, {1, 1}});
    const RuntimeValue one_threshold = rows({{0}, {1}});
    struct SearchCase {
        RuntimeValue X;
        std::vector<RuntimeValue> scores;
        std::string expected;  // the best candidate's repr, or the rejection
    };
    const std::string tie = "two different splits are equally good (the best split is not unique)";
    // A gap of 2e-9 decides the winner, while a gap of 5e-10 counts as a tie. The int 0 and the
    // float 0.0 tie. The fractions 1/3 and (10¹²+1)/(3·10¹²) differ by about 3.3e-13 and also tie
    // once they are compared as floats.
    const std::vector<SearchCase> cases = {
        {two_features, {zv::float_value(1.0), zv::float_value(1.0 - 2e-9)}, "(1.0, 0, 0.5, [0], [1])"},
        {two_features, {zv::float_value(1.0 - 2e-9), zv::float_value(1.0)}, "(1.0, 1, 0.5, [0], [1])"},
        {two_features, {zv::float_value(1.0), zv::float_value(1.0 - 5e-10)}, tie},
        {two_features, {zv::int_value(0), zv::float_value(0.0)}, tie},
        // Exact scores are compared as floats too.
        {two_features,
         {zv::fraction_value(zv::rational_from_ints(1, 3)), zv::fraction_value(zv::rational_from_ints(1000000000001, 3000000000000))},
         tie},
        // A single candidate is returned without a tie test.
        {one_threshold, {zv::int_value(0)}, "(0, 0, 0.5, [0], [1])"},
        {rows({{1, 5}, {1, 5}}), {zv::int_value(1)}, "no split is possible: every feature is constant"},
    };
    // A successful search returns a tuple of score, feature, threshold, left rows and right rows.
    // The reported score is the winner's own, as in "(1.0, 1, 0.5, ...)" when feature 1 scores
    // 1.0.
    for (const SearchCase& c : cases) {
        const auto best = orbista::stump_best_split(c.X, scripted_scorer(c.scores));
        if (best.has_value()) {
            EXPECT_EQ(zv::value_repr(*best), c.expected);
        } else {
            // Both the tie and the constant-feature refusals are value errors, which keeps them
            // apart from the type error the scorer raises below.
            EXPECT_EQ(best.error().kind, zv::ErrorKind::Value);
            EXPECT_EQ(best.error().message, c.expected);
        }
    }
    // An error of the scorer ends the search unchanged.
    const RuntimeValue failing = zv::function_value(
        [](std::span<const RuntimeValue>) -> zv::Result<RuntimeValue> { return zv::type_error("scorer failed"); });
    // The scorer's type error comes back with its kind unchanged, so no candidate is kept once
    // scoring fails.
    const auto failed = orbista::stump_best_split(two_features, failing);
    ASSERT_FALSE(failed.has_value());
    EXPECT_EQ(failed.error().kind, zv::ErrorKind::Type);
}

// Gini scores stay as exact fractions, while entropy scores come back as floats.
TEST(StumpSplitSearch, ScorersAreExactWhereTheyShouldBe) {
    const auto call = [](const RuntimeValue& f, std::vector<RuntimeValue> args) {
        const auto result = zv::value_call(f, args);
        EXPECT_TRUE(result.has_value());
        return result ? zv::value_repr(*result) : std::string("error");
    };
    const RuntimeValue all_six = ints({0, 1, 2, 3, 4, 5});
    const RuntimeValue gini = orbista::stump_impurity(ints({0, 0, 1, 1, 0, 1}), zv::str_value("gini"));
    const RuntimeValue entropy = orbista::stump_impurity(ints({0, 0, 1, 1, 0, 1}), zv::str_value("entropy"));
    // Three of six labels are 1: 1 - (1/2)² - (1/2)² = 1/2.
    EXPECT_EQ(call(gini, {all_six}), "Fraction(1, 2)");
    EXPECT_EQ(call(entropy, {all_six}), "1.0");
    // Rows 0, 1, 3 carry labels 0, 0, 1: 1 - 4/9 - 1/9 = 4/9.
    EXPECT_EQ(call(gini, {ints({0, 1, 3})}), "Fraction(4, 9)");
    EXPECT_EQ(call(gini, {ints({0, 1, 4})}), "Fraction(0, 1)");
    // An all-zero side has a float entropy of -0.0, not 0.0.
    EXPECT_EQ(call(entropy, {ints({0, 1, 4})}), "-0.0");
    const RuntimeValue gini_3_8 = orbista::stump_impurity(ints({0, 0, 1, 0}), zv::str_value("gini"));
    // Labels 0, 0, 1, 0 give 1 - 9/16 - 1/16 = 3/8.
    EXPECT_EQ(call(gini_3_8, {ints({0, 1, 2, 3})}), "Fraction(3, 8)");

    // The gini gain is built from the criterion, the parent's score of 1/2, the row count 6 and
    // the side scorer.
    const RuntimeValue gini_gain =
        orbista::stump_impurity_gain(zv::str_value("gini"), zv::fraction_value(zv::rational_from_ints(1, 2)), zv::int_value(6), gini);
    // Both sides are pure, so the whole parent impurity of 1/2 is the gain.
    EXPECT_EQ(call(gini_gain, {ints({0, 1, 4}), ints({2, 3, 5})}), "Fraction(1, 2)");
    // The right side has labels 0, 1, 1, 0, 1, with gini 12/25 and weight 5/6. 1/2 - (5/6)(12/25)
    // = 1/2 - 2/5 = 1/10, which shows that the gain subtracts each side's size-weighted impurity.
    EXPECT_EQ(call(gini_gain, {ints({0}), ints({1, 2, 3, 4, 5})}), "Fraction(1, 10)");

    // The exact values of 1.2 and 0.8, and of 5.4 and 4.6, cancel: the gain
    // is exactly 4, while the parent sum is just above 24.4.
    std::vector<RuntimeValue> exact_targets;
    // Each target becomes the exact value of its double, so 1.2 is not 6/5. This is why the parent
    // sum below lies above 122/5.
    for (double v : {1.0, 1.2, 0.8, 5.0, 5.4, 4.6}) exact_targets.push_back(*orbista::to_fraction(zv::float_value(v)));
    const RuntimeValue sse = orbista::stump_squared_error(zv::list_value(exact_targets));
    const auto parent = zv::value_call(sse, std::array<RuntimeValue, 1>{all_six});
    ASSERT_TRUE(parent.has_value());
    ASSERT_TRUE(parent->is(zv::ValueKind::Fraction));
    EXPECT_GT(parent->as_fraction(), zv::rational_from_ints(122, 5));
    // A single row has no spread, so its squared error is exactly zero.
    EXPECT_EQ(call(sse, {ints({3})}), "Fraction(0, 1)");
    const RuntimeValue sse_gain = orbista::stump_squared_error_gain(*parent, sse, zv::int_value(6));
    // The gain is (parent - left - right) / 6, computed exactly: the representation errors cancel
    // between the sides, which leaves 24/6 = 4.
    EXPECT_EQ(call(sse_gain, {ints({0, 1, 2}), ints({3, 4, 5})}), "Fraction(4, 1)");
}

// The stump capabilities score with native scorers; the runtime scoring
// functions over stump_best_split are the definition they must agree with.
// A pseudo-random table of inputs (few distinct feature values, so ties,
// constant columns and repeated thresholds are common; targets with binary and
// decimal fractions and a huge one now and then) must give the same answers
// and the same rejections both ways.
zv::Result<RuntimeValue> reference_stump(const RuntimeValue& X, const RuntimeValue& y, const char* criterion) {
    // The whole reference path runs through TRY, so the first failing reader or search returns its
    // own error. That is what the agreement test compares against the native message.
    const RuntimeValue features = TRY(orbista::stump_features(X));
    // A null criterion marks the regression form; any other value names the impurity criterion.
    const bool regression = criterion == nullptr;
    const RuntimeValue read = regression ? TRY(orbista::read_number_vector("y", y, 1)) : TRY(orbista::read_label_vector("y", y, 1));
    std::vector<RuntimeValue> values;
    const std::vector<RuntimeValue> read_values = TRY(zv::iterate_value(read));
    for (const RuntimeValue& v : read_values) {
        // Regression targets become exact fractions, so the squared errors and side means are
        // computed without rounding. Labels are kept as they were read.
        values.push_back(regression ? TRY(orbista::to_fraction(v)) : v);
    }
    const RuntimeValue bound = zv::list_value(values);
    std::vector<std::int64_t> all(values.size());
    for (std::size_t i = 0; i < all.size(); ++i) all[i] = static_cast<std::int64_t>(i);
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(values.size()));
    // The same side scorer scores the parent over all rows and, through the gain function, each
    // candidate side.
    const RuntimeValue side = regression ? orbista::stump_squared_error(bound) : orbista::stump_impurity(bound, zv::str_value(criterion));
    const RuntimeValue parent = TRY(zv::value_call(side, std::array<RuntimeValue, 1>{ints(all)}));
    const RuntimeValue gain = regression ? orbista::stump_squared_error_gain(parent, side, n)
                                         : orbista::stump_impurity_gain(zv::str_value(criterion), parent, n, side);
    // The tuple from the search is score, feature, threshold, left rows, right rows.
    const std::vector<RuntimeValue> best = TRY(zv::iterate_value(TRY(orbista::stump_best_split(features, gain))));
    // The outputs are reordered to feature, threshold, decrease to match the order of the native
    // answer's values.
    std::vector<RuntimeValue> outputs{best[1], best[2], best[0]};
    if (regression) {
        for (const RuntimeValue& rows_of_side : {best[3], best[4]}) {
            zv::ExactRational total;
            const std::vector<RuntimeValue> picked = TRY(zv::iterate_value(rows_of_side));
            // Sums the exact targets of the side's rows; dividing by the row count gives the side
            // mean, for example 3/3 = 1 for the left side of the first worked case.
            for (const RuntimeValue& i : picked) total += values[static_cast<std::size_t>(i.as_int())].as_fraction();
            total /= zv::rational_from_ints(static_cast<std::int64_t>(picked.size()), 1);
            outputs.push_back(zv::fraction_value(std::move(total)));
        }
    } else {
        // For classification the last two outputs are side sizes, like n_left and n_right.
        outputs.push_back(TRY(zv::value_len(best[3])));
        outputs.push_back(TRY(zv::value_len(best[4])));
    }
    // The keys differ from the native ones. Only the order of the values counts, because the
    // comparison goes through output_values.
    return orbista::finalise_outputs(orbista::shortcuts::named_dict(
        {{"feature", outputs[0]}, {"threshold", outputs[1]}, {"decrease", outputs[2]}, {"left", outputs[3]}, {"right", outputs[4]}}));
}

// The values of a dict of outputs, in order.
RuntimeValue output_values(const RuntimeValue& outputs) {
    // Iterating the dict yields its keys, and each key's value is taken in that order, so two
    // answers with different key names can still be compared.
    std::vector<RuntimeValue> values;
    const std::vector<RuntimeValue> keys = zv::iterate_value(outputs).value();
    for (const RuntimeValue& key : keys) values.push_back(zv::value_getitem(outputs, key).value());
    return zv::list_value(std::move(values));
}

TEST(StumpSplitSearch, NativeScorersAgreeWithTheRuntimeScoringFunctions) {
    // A fixed seed makes the same table of inputs come out on every run. Each draw advances a
    // linear congruential state, keeps the bits from 33 upward, and reduces them modulo the bound.
    std::uint64_t state = 0x2545F4914F6CDD1DULL;
    const auto next = [&state](std::uint64_t bound) {
        state = state * 6364136223846793005ULL + 1442695040888963407ULL;
        return (state >> 33) % bound;
    };
    int answered = 0;
    for (int round = 0; round < 400; ++round) {
        // The inputs range over 2 to 25 rows, 1 to 3 columns, 2 to 6 distinct feature values per
        // column, and 2 to 4 classes.
        const std::size_t n = 2 + next(24);
        const std::size_t d = 1 + next(3);
        const std::uint64_t spread = 2 + next(5);
        const std::uint64_t classes = 2 + next(3);
        std::vector<std::vector<double>> X(n, std::vector<double>(d));
        std::vector<double> labels(n);
        std::vector<double> targets(n);
        for (std::size_t i = 0; i < n; ++i) {
            // About one entry in 50 is -10000, at the edge of the accepted range. The rest lie in
            // 0 to spread - 1, which makes repeats and constant columns common.
            for (double& x : X[i]) x = next(50) == 0 ? -10000.0 : static_cast<double>(next(spread));
            // Labels are multiples of 3 (0, 3, 6, 9) rather than 0 to k - 1.
            labels[i] = static_cast<double>(next(classes) * 3);
            const std::uint64_t kind = next(4);
            // The four kinds of target are eighths, exact in binary; tenths, which are not exact;
            // whole numbers 0 to 6; and, in the last kind, 1e15 + 0.5 one time in ten, else -2.7.
            targets[i] = kind == 0 ? static_cast<double>(next(9)) / 8.0
                         : kind == 1 ? static_cast<double>(next(30)) * 0.1
                         : kind == 2 ? static_cast<double>(next(7))
                                     : (next(10) == 0 ? 1e15 + 0.5 : -2.7);
        }
        // The null entry runs the regression form on the targets; gini and entropy run on the
        // labels.
        for (const char* criterion : {"gini", "entropy", static_cast<const char*>(nullptr)}) {
            const RuntimeValue y = floats(criterion == nullptr ? targets : labels);
            const auto reference = reference_stump(rows(X), y, criterion);
            const auto native = criterion == nullptr
                                    ? orbista::ml_decision_stump_regression({rows(X), y})
                                    : orbista::ml_decision_stump_classification({rows(X), y, zv::str_value(criterion)});
            const std::string trace = zv::value_repr(rows(X)) + " " + zv::value_repr(y) + " " + (criterion ? criterion : "regression");
            // The capabilities test their nodes first: a pure node or equal
            // targets never reach the search.
            if (!native && native.error().message.find("nothing to split") != std::string::npos) continue;
            // When the reference refuses, the native call must refuse with the same message, word
            // for word.
            if (!reference) {
                ASSERT_FALSE(native.has_value()) << trace;
                EXPECT_EQ(native.error().message, reference.error().message) << trace;
                continue;
            }
            ASSERT_TRUE(native.has_value()) << trace << ": " << native.error().message;
            // Agreement is checked on the values' reprs in order, which also compares exact
            // fractions against the native values as they print.
            EXPECT_EQ(zv::value_repr(output_values(*native)), zv::value_repr(output_values(*reference))) << trace;
            ++answered;
        }
    }
    // The table must exercise answers, not only rejections.
    EXPECT_GT(answered, 400);
}

TEST(StumpSplitSearch, SecondRunGivesResidualZero) {
    std::vector<ResidualCase> cases;
    // One regression case and the same classification input under each criterion are passed to
    // expect_zero_residuals.
    cases.push_back({kRegression, {{"X", matrix_arg({{1, 5}, {2, 3}, {3, 8}, {4, 1}, {5, 7}})}, {"y", vector_arg({2, 1, 4, 0.5, 3.5})}}});
    for (const char* criterion : {"gini", "entropy"}) {
        cases.push_back({kClassification,
                         {{"X", matrix_arg({{1}, {2}, {3}, {4}, {5}, {6}, {7}})},
                          {"y", vector_arg({0, 0, 1, 0, 1, 1, 1})},
                          {"criterion", text_arg(criterion)}}});
    }
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace decision_stump_test
