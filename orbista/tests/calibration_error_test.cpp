// Expected and maximum calibration error through solve on the built-in
// model: bins decided by the exact value of each probability (never by a
// rounded product), exact means and gaps (CPython fractions), the documented
// questions and the rejections in their order.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace calibration_error_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::kNaN;

constexpr const char* kKey = "ml_expected_calibration_error";

TEST(CalibrationError, BinsByExactValueAndWeighsEachGapByItsShare) {
    const std::vector<Case> cases = {
        // All five bins filled; ece 119/800.
        {R"({"y_true": "[1, 0, 1, 1, 0, 0, 1, 0]", "p": "[0.92, 0.13, 0.67, 0.81, 0.36, 0.08, 0.44, 0.58]", "n_bins": 5})",
         R"({"ece":0.14875,"mce":0.36,"n_nonempty_bins":5})"},
        {R"({"y_true": "[0, 1, 1, 0, 1]", "p": "[0.15, 0.85, 0.65, 0.45, 0.95]", "n_bins": 2})",
         R"({"ece":0.23,"mce":0.3,"n_nonempty_bins":2})"},
        // One bin: ece = mce = |mean label - mean probability| = 1/6.
        {R"({"y_true": "[1, 0, 1]", "p": "[0.9, 0.2, 0.4]", "n_bins": 1})",
         R"({"ece":0.166666666667,"mce":0.166666666667,"n_nonempty_bins":1})"},
        // 1.0 lands in the last bin and 0.0 in bin 0.
        {R"({"y_true": "[1, 0]", "p": "[1.0, 0.0]", "n_bins": 4})", R"({"ece":0.0,"mce":0.0,"n_nonempty_bins":2})"},
        // A probability on a bin edge goes to the upper bin: 0.5 of 2 bins,
        // 0.25 of 4 bins.
        {R"({"y_true": "[1, 0]", "p": "[0.5, 0.4]", "n_bins": 2})", R"({"ece":0.45,"mce":0.5,"n_nonempty_bins":2})"},
        {R"({"y_true": "[1, 0]", "p": "[0.25, 0.2]", "n_bins": 4})", R"({"ece":0.475,"mce":0.75,"n_nonempty_bins":2})"},
        // The double 0.6 lies below 3/5: bin 2 of 5, apart from 0.79 in bin 3,
        // although 0.6 * 5 rounds to 3.0.
        {R"({"y_true": "[1, 0]", "p": "[0.6, 0.79]", "n_bins": 5})", R"({"ece":0.595,"mce":0.79,"n_nonempty_bins":2})"},
        // The double 0.3 lies below 3/10 (bin 2 of 10, with 0.25); 0.5 is bin 5 exactly.
        {R"({"y_true": "[1, 0]", "p": "[0.3, 0.25]", "n_bins": 10})", R"({"ece":0.225,"mce":0.225,"n_nonempty_bins":1})"},
        {R"({"y_true": "[1, 0]", "p": "[0.5, 0.55]", "n_bins": 10})", R"({"ece":0.025,"mce":0.025,"n_nonempty_bins":1})"},
        {R"({"y_true": "[1]", "p": "[0.6]", "n_bins": 5})", R"({"ece":0.4,"mce":0.4,"n_nonempty_bins":1})"},
        // 0.6 in bin 2 (gap 0.4), 0.7 in bin 3 (gap 0.7): ece 11/20.
        {R"({"y_true": "[1, 0]", "p": "[0.6, 0.7]", "n_bins": 5})", R"({"ece":0.55,"mce":0.7,"n_nonempty_bins":2})"},
        {R"({"y_true": "[1, 0]", "p": "[0.5, 0.5]", "n_bins": 2})", R"({"ece":0.0,"mce":0.0,"n_nonempty_bins":1})"},
        {R"({"y_true": "[1, 1, 1]", "p": "[1.0, 1.0, 1.0]", "n_bins": 3})", R"({"ece":0.0,"mce":0.0,"n_nonempty_bins":1})"},
        // Empty bins take no part: 8 probabilities in 3 of 10 bins.
        {R"({"y_true": "[1, 0, 1, 0, 1, 1, 0, 1]", "p": "[0.05, 0.06, 0.07, 0.51, 0.52, 0.93, 0.94, 0.95]", "n_bins": 10})",
         R"({"ece":0.33375,"mce":0.606666666667,"n_nonempty_bins":3})"},
        // Labels written as floats; -0.0 is a probability of bin 0.
        {R"({"y_true": "[1.0, 0.0, 1]", "p": "[0.7, -0.0, 0.2]", "n_bins": 3})",
         R"({"ece":0.366666666667,"mce":0.4,"n_nonempty_bins":2})"},
    };
    expect_answers(kKey, cases);
}

// A direct call at the edges of the bins, with the work steps of the
// runtime arithmetic the integer sums stand for (7 per sample, 5 per
// non-empty bin and 3 more): the smallest subnormal in bin 0, 0.2 and 0.4
// just above 1/5 and 2/5, 0.6 just below 3/5, 0.7999999999999999 in bin 3
// and 1.0 in the last bin (CPython fractions).
TEST(CalibrationError, ExactAtTheBinEdgesAndCountsItsSteps) {
    const std::vector<double> p = {5e-324, 0.6, 1.0, 0.2, 0.7999999999999999, 0.4, 0.21};
    std::vector<RuntimeValue> labels;
    for (const std::int64_t y : {1, 0, 1, 0, 1, 1, 0}) labels.push_back(zv::int_value(y));
    const std::uint64_t before = zv::work_counter();
    const auto answer = orbista::ml_expected_calibration_error(
        {zv::list_value(std::move(labels)), zv::float_list_value(p), zv::int_value(5)});
    const std::uint64_t steps = zv::work_counter() - before;
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(zv::value_repr(*answer), "{'ece': 0.23, 'mce': 1.0, 'n_nonempty_bins': 5}");
    EXPECT_EQ(steps, 77u);
}

TEST(CalibrationError, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Expected calibration error: y_true = [1, 0, 1, 1, 0, 0, 1, 0], "
             "p = [0.92, 0.13, 0.67, 0.81, 0.36, 0.08, 0.44, 0.58], n_bins = 5",
             R"({"ece":0.14875,"mce":0.36,"n_nonempty_bins":5})"},
            {"Expected calibration error: y_true = [0, 1, 1, 0, 1], p = [0.15, 0.85, 0.65, 0.45, 0.95], n_bins = 2",
             R"({"ece":0.23,"mce":0.3,"n_nonempty_bins":2})"},
        });
}

TEST(CalibrationError, RejectsInTheOrderOfItsChecks) {
    const std::string name = "INVALID_INPUT: Expected calibration error: ";
    const std::string range = name + "probabilities must lie between 0 and 1.";
    const std::vector<Case> cases = {
        {R"({"y_true": "[1, 0]", "p": "[1.360, 0.13]", "n_bins": 5})", range},
        {R"({"y_true": "[1, 0]", "p": "[0.2, -0.1]", "n_bins": 5})", range},
        {R"({"y_true": "[1, 0]", "p": "[1.0000000000000002, 0.5]", "n_bins": 5})", range},
        // The labels are read before p is looked at.
        {R"({"y_true": "[2, 0]", "p": "[1.5, 0.13]", "n_bins": 5})", name + "every label in y_true must be 0 or 1."},
        {R"({"y_true": "[0.5, 0]", "p": "[0.2, 0.13]", "n_bins": 5})", name + "every label in y_true must be a whole number."},
        // The length test comes before the range test.
        {R"({"y_true": "[1, 0, 1, 1, 0, 0, 1, 0]", "p": "[0.92, 0.13, 0.67, 0.81, 0.36, 0.08, 1.44]", "n_bins": 5})",
         name + "y_true and p must have the same length."},
    };
    expect_answers(kKey, cases);
    EXPECT_EQ(solve_json(kKey, R"({"p": "[0.5]", "n_bins": 5})").outcome, "NEEDS_INPUT");
    // The declared bounds of n_bins are the engine's to check.
    EXPECT_EQ(solve_json(kKey, R"({"y_true": "[1]", "p": "[0.5]", "n_bins": 101})").outcome, "INVALID_INPUT");
}

TEST(CalibrationError, DirectCallsRejectWhatTheEngineNeverPasses) {
    const RuntimeValue labels = zv::float_list_value(std::vector<double>{1, 0});
    const RuntimeValue probabilities = zv::float_list_value(std::vector<double>{0.7, 0.2});
    struct DirectCase {
        RuntimeValue y_true;
        RuntimeValue p;
        RuntimeValue n_bins;
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), probabilities, zv::int_value(5), "y_true needs at least 1 labels"},
        {labels, zv::list_value({}), zv::int_value(5), "p needs at least 1 values"},
        {labels, zv::float_list_value(std::vector<double>{kNaN, 0.2}), zv::int_value(5),
         "every value in p must be a finite number"},
        {labels, probabilities, zv::int_value(0), "n_bins must be between 1 and 100"},
        {labels, probabilities, zv::int_value(101), "n_bins must be between 1 and 100"},
        // The probability range is tested before the bin count.
        {labels, zv::float_list_value(std::vector<double>{1.5, 0.2}), zv::int_value(0),
         "probabilities must lie between 0 and 1"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_expected_calibration_error({c.y_true, c.p, c.n_bins}), c.message);
    }
}

}  // namespace

}  // namespace calibration_error_test
