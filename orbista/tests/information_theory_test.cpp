// The information-theory procedures through solve on the built-in model:
// mutual information of label sequences, divergences of two distributions,
// entropies of a joint table, information gain, node impurity, entropy and
// perplexity, and the Gini decrease of a split. Expected values are the stated
// worked examples, recomputed in plain Python (math.fsum, math.log, fractions)
// and rounded to 12 significant digits.
#include "documented_answers_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace information_theory_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::matrix_arg;
using native_runs::text_arg;
using native_runs::vector_arg;
using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::rejection_of;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::kNaN;

// Each case pairs JSON arguments with the exact answer text. In the first three cases x has three
// equal classes, so H_x = log 3: 1.585 bits, 1.0986 nats or 0.4771 bans. y has 2 zeros and 4 ones,
// so H_y = H(1/3, 2/3) = 0.918 bits. y is fixed by x, so the mutual information equals H_y and
// H_x_given_y = 1.585 - 0.918 = 0.667. A constant or single-element sequence gives 0. The
// independent pair [0,1,0,1] against [0,0,1,1] gives 0. Identical sequences give MI = H_x = 2
// bits.
TEST(MutualInformationLabels, InformationAndEntropiesInEachUnit) {
    // The nats and bans answers are the bits answers times ln 2 (0.918 * 0.693 = 0.6365) and log10
    // 2 (0.918 * 0.301 = 0.2764), so one unit changes nothing else.
    expect_answers("ml_mutual_information_labels", {
        {R"({"x": "[0, 0, 1, 1, 2, 2]", "y": "[0, 0, 1, 1, 1, 1]", "unit": "bits"})",
         R"({"mutual_information":0.918295834054,"H_x":1.58496250072,"H_y":0.918295834054,"H_x_given_y":0.666666666667})"},
        {R"({"x": "[0, 0, 1, 1, 2, 2]", "y": "[0, 0, 1, 1, 1, 1]", "unit": "nats"})",
         R"({"mutual_information":0.636514168295,"H_x":1.09861228867,"H_y":0.636514168295,"H_x_given_y":0.462098120373})"},
        {R"({"x": "[0, 0, 1, 1, 2, 2]", "y": "[0, 0, 1, 1, 1, 1]", "unit": "bans"})",
         R"({"mutual_information":0.276434590944,"H_x":0.47712125472,"H_y":0.276434590944,"H_x_given_y":0.200686663776})"},
        {R"({"x": "[1, 1, 2, 2, 3, 3, 3, 1]", "y": "[1, 2, 2, 2, 3, 3, 1, 1]", "unit": "nats"})",
         R"({"mutual_information":0.604809903818,"H_x":1.08219553004,"H_y":1.08219553004,"H_x_given_y":0.477385626221})"},
        {R"({"x": "[4, 4, 4]", "y": "[1, 2, 3]", "unit": "bits"})",
         R"({"mutual_information":0.0,"H_x":0.0,"H_y":1.58496250072,"H_x_given_y":0.0})"},
        {R"({"x": "[3]", "y": "[9]", "unit": "bits"})",
         R"({"mutual_information":0.0,"H_x":0.0,"H_y":0.0,"H_x_given_y":0.0})"},
        {R"({"x": "[0, 1, 0, 1]", "y": "[0, 0, 1, 1]", "unit": "bits"})",
         R"({"mutual_information":0.0,"H_x":1.0,"H_y":1.0,"H_x_given_y":1.0})"},
        {R"({"x": "[5, 6, 7, 8]", "y": "[5, 6, 7, 8]", "unit": "bits"})",
         R"({"mutual_information":2.0,"H_x":2.0,"H_y":2.0,"H_x_given_y":0.0})"},
    });
}

// Each case breaks a rule that only the earlier checks let through. The third case has both
// unequal lengths and non-whole labels in x and y, yet reports x. So x's labels are checked before
// y's and before the lengths are compared.
TEST(MutualInformationLabels, RejectionsInOrder) {
    // Every JSON rejection is this error prefix followed by the reason sentence.
    const std::string name = "INVALID_INPUT: Mutual information between two label sequences: ";
    expect_answers("ml_mutual_information_labels", {
        {R"({"x": "[0, 1, 2]", "y": "[0, 1]", "unit": "bits"})", name + "x and y must have the same length."},
        {R"({"x": "[0, 1]", "y": "[0, 0.5]", "unit": "bits"})", name + "every label in y must be a whole number."},
        {R"({"x": "[0, 1.5]", "y": "[0, 0.5, 1]", "unit": "bits"})", name + "every label in x must be a whole number."},
    });
    // A unit outside the choices is the dict's Key error: not a rejection.
    const auto other = orbista::ml_mutual_information_labels({floats({0, 1}), floats({0, 1}), zv::str_value("bytes")});
    // Called directly with runtime values rather than through JSON. An unknown unit makes the call
    // fail with an error instead of returning a value.
    ASSERT_FALSE(other.has_value());
    // The error kind is Key, not the invalid-input kind used for the messages above.
    EXPECT_EQ(other.error().kind, zv::ErrorKind::Key);
}

// Worked bits case: KL(p||q) = 0.5*log2(0.5/0.9) + 0.5*log2(0.5/0.1) = 0.5*(-0.848) + 0.5*2.322 =
// 0.737. Cross-entropy is entropy_p + kl_pq = 1 + 0.737 = 1.737. For identical distributions both
// divergences are 0 and cross-entropy equals the entropy. Against a uniform q over 4 values,
// cross-entropy is log2 4 = 2.
TEST(KlDivergenceDiscrete, DivergencesAndEntropiesInEachUnit) {
    expect_answers("ml_kl_divergence_discrete", {
        {R"({"p": "[0.5, 0.5]", "q": "[0.9, 0.1]", "unit": "bits"})",
         R"({"kl_pq":0.736965594166,"kl_qp":0.531004406411,"js_divergence":0.146793102436,"cross_entropy":1.73696559417,"entropy_p":1.0})"},
        {R"({"p": "[0.36, 0.48, 0.16]", "q": "[0.333, 0.333, 0.334]", "unit": "nats"})",
         R"({"kl_pq":0.0858203411726,"kl_qp":0.0980925206208,"js_divergence":0.0226001078708,"cross_entropy":1.09913302852,"entropy_p":1.01331268735})"},
        {R"({"p": "[0.5, 0.5]", "q": "[0.5, 0.5]", "unit": "bans"})",
         R"({"kl_pq":0.0,"kl_qp":0.0,"js_divergence":0.0,"cross_entropy":0.301029995664,"entropy_p":0.301029995664})"},
        {R"({"p": "[0.1, 0.2, 0.3, 0.4]", "q": "[0.25, 0.25, 0.25, 0.25]", "unit": "bits"})",
         R"({"kl_pq":0.153560655329,"kl_qp":0.175687469707,"js_divergence":0.0402015823461,"cross_entropy":2.0,"entropy_p":1.84643934467})"},
        // Two distributions inside the tolerance with different totals give a
        // negative divergence, reported as it comes out.
        {R"({"p": "[0.4999999998, 0.4999999998]", "q": "[0.5000000002, 0.5000000002]", "unit": "nats"})",
         R"({"kl_pq":-8.00000066192e-10,"kl_qp":8.00000066192e-10,"js_divergence":8.000004916e-20,"cross_entropy":0.693147179883,"entropy_p":0.693147180683})"},
    });
}

// The fourth case has q positive and summing to 1 but one entry longer than p. So both per-vector
// checks pass before the lengths are compared. The fifth case exceeds 1 by 2e-9, twice the
// tolerance.
TEST(KlDivergenceDiscrete, RejectionsInOrder) {
    const std::string name =
        "INVALID_INPUT: KL divergence, Jensen-Shannon divergence and cross-entropy of discrete distributions: ";
    // Each expected string is the prefix plus one reason, so a change in check order changes which
    // reason appears.
    expect_answers("ml_kl_divergence_discrete", {
        {R"({"p": "[0.5, 0.6]", "q": "[0.9, 0.1]", "unit": "bits"})", name + "p must sum to 1."},
        // p is read completely before q.
        {R"({"p": "[0.5, 0.6]", "q": "[-0.1, 1.1]", "unit": "bits"})", name + "p must sum to 1."},
        {R"({"p": "[0.5, 0.5]", "q": "[1.0, 0.0]", "unit": "bits"})", name + "every probability in q must be positive."},
        {R"({"p": "[0.5, 0.5]", "q": "[0.2, 0.3, 0.5]", "unit": "bits"})", name + "p and q must have the same length."},
        // The tolerance is absolute and inclusive of 1e-9.
        {R"({"p": "[0.5, 0.500000002]", "q": "[0.5, 0.5]", "unit": "bits"})", name + "p must sum to 1."},
        // A positive q too small to divide by: p / q overflows, KL(p || q)
        // is infinite in both runs and is refused, never shown as null.
        {R"({"p": "[0.5, 0.5]", "q": "[1.0, 5e-324]", "unit": "bits"})", name + "kl_pq is too large to represent."},
        {R"({"p": "[1.0, 5e-324]", "q": "[0.5, 0.5]", "unit": "nats"})", name + "kl_qp is too large to represent."},
    });
    // 0.5 + 0.5000000005 exceeds 1 by 5e-10, inside the 1e-9 tolerance, so the question is solved
    // rather than refused.
    EXPECT_EQ(solve_json("ml_kl_divergence_discrete", R"({"p": "[0.5, 0.5000000005]", "q": "[0.5, 0.5]", "unit": "bits"})").outcome,
              "SOLVED");
    // Finiteness is checked before positivity.
    EXPECT_EQ(rejection_of(orbista::ml_kl_divergence_discrete({floats({0.5, kNaN}), floats({0.5, 0.5}), zv::str_value("bits")})),
              "every value in p must be a finite number");
    // p = [1.0] is finite, positive and sums to 1, so only the minimum count fails. This procedure
    // requires 2 values, where ml_entropy accepts 1.
    EXPECT_EQ(rejection_of(orbista::ml_kl_divergence_discrete({floats({1.0}), floats({0.5, 0.5}), zv::str_value("bits")})),
              "p needs at least 2 values");
}

// Rows are X and columns are Y. In the first table the row sums 0.5, 0.5 give H_X = 1. The column
// sums 0.75, 0.25 give H_Y = 0.811. H_XY = 0.25*2 + 0.25*2 + 0.5*1 = 1.5. So H_Y_given_X = 1.5 - 1
// = 0.5, H_X_given_Y = 1.5 - 0.811 = 0.689 and MI = 1 + 0.811 - 1.5 = 0.311. A zero cell adds
// nothing. The last table swaps the rows and writes the zero as -0.0, which passes the sign check
// and gives the same answer.
TEST(JointConditionalEntropy, EntropiesOfATableAndItsMarginals) {
    expect_answers("ml_joint_conditional_entropy", {
        {R"({"P": "[[0.25, 0.25], [0.5, 0]]", "unit": "bits"})",
         R"({"H_XY":1.5,"H_X":1.0,"H_Y":0.811278124459,"H_Y_given_X":0.5,"H_X_given_Y":0.688721875541,"mutual_information":0.311278124459})"},
        {R"({"P": "[[0.1, 0.2, 0.1], [0.3, 0.1, 0.2]]", "unit": "nats"})",
         R"({"H_XY":1.69574253417,"H_X":0.673011667009,"H_Y":1.08889997535,"H_Y_given_X":1.02273086716,"H_X_given_Y":0.606842558824,"mutual_information":0.0661691081848})"},
        {R"({"P": "[[0.25, 0.25], [0.25, 0.25]]", "unit": "bits"})",
         R"({"H_XY":2.0,"H_X":1.0,"H_Y":1.0,"H_Y_given_X":1.0,"H_X_given_Y":1.0,"mutual_information":0.0})"},
        {R"({"P": "[[0.5, 0], [0, 0.5]]", "unit": "bits"})",
         R"({"H_XY":1.0,"H_X":1.0,"H_Y":1.0,"H_Y_given_X":0.0,"H_X_given_Y":0.0,"mutual_information":1.0})"},
        {R"({"P": "[[1.0]]", "unit": "bans"})",
         R"({"H_XY":0.0,"H_X":0.0,"H_Y":0.0,"H_Y_given_X":0.0,"H_X_given_Y":0.0,"mutual_information":0.0})"},
        {R"({"P": "[[0.5, 0.5]]", "unit": "bits"})",
         R"({"H_XY":1.0,"H_X":0.0,"H_Y":1.0,"H_Y_given_X":1.0,"H_X_given_Y":0.0,"mutual_information":0.0})"},
        {R"({"P": "[[0.5, -0.0], [0.25, 0.25]]", "unit": "bits"})",
         R"({"H_XY":1.5,"H_X":1.0,"H_Y":0.811278124459,"H_Y_given_X":0.5,"H_X_given_Y":0.688721875541,"mutual_information":0.311278124459})"},
    });
}

// Reasons in these cases: a total of 1.5, a negative entry in a table that sums to 1, and a total
// 2e-9 over 1.
TEST(JointConditionalEntropy, RejectionsInOrder) {
    // Prefix shared by every JSON rejection of the joint-entropy procedure.
    const std::string name = "INVALID_INPUT: Joint, marginal and conditional entropy and mutual information: ";
    // Built once because four cases expect this total-sum reason.
    const std::string total = name + "the joint probabilities must sum to 1.";
    // For the marginal cases, 1 + 1e-320 and 1 + 1e-200 both round to exactly 1.0, so the total
    // passes. The cell (1,1) then needs the product of its row and column marginals: 1e-320 *
    // 1e-320 and 1e-200 * 1e-200 both underflow to 0 and are refused. The three-row table is
    // refused for its sign even though its partial sum overflows.
    expect_answers("ml_joint_conditional_entropy", {
        {R"({"P": "[[0.5, 0.5], [0.5, 0]]", "unit": "bits"})", total},
        // The sign is checked before the total: this table sums to 1.
        {R"({"P": "[[0.6, -0.1], [0.3, 0.2]]", "unit": "bits"})", name + "joint probabilities must be >= 0."},
        {R"({"P": "[[0.5, 0.25], [0.25, 0.000000002]]", "unit": "bits"})", total},
        // Entries whose sum leaves the double range cannot sum to 1.
        {R"({"P": "[[1e308, 1e308]]", "unit": "bits"})", total},
        {R"({"P": "[[1e308], [1e308], [-1e308]]", "unit": "bits"})", name + "joint probabilities must be >= 0."},
        // Marginals whose product underflows cannot be divided by.
        {R"({"P": "[[1, 0], [0, 1e-320]]", "unit": "bits"})",
         name + "the marginal probabilities of a cell are too small to multiply."},
        {R"({"P": "[[1, 0], [0, 1e-200]]", "unit": "nats"})",
         name + "the marginal probabilities of a cell are too small to multiply."},
    });
    // Same table shape as the refused 2e-9 case, but the excess of 5e-10 lies inside the
    // tolerance, so it solves.
    EXPECT_EQ(solve_json("ml_joint_conditional_entropy", R"({"P": "[[0.5, 0.25], [0.25, 0.0000000005]]", "unit": "bits"})").outcome,
              "SOLVED");
    // Tables built directly as runtime values test shape and finiteness rules that the JSON cases
    // do not reach: an empty list, rows of unequal length and a NaN entry.
    const std::vector<std::pair<RuntimeValue, std::string>> direct = {
        {zv::list_value({}), "P needs at least 1 rows"},
        {zv::list_value({floats({0.5, 0.5}), floats({1.0})}), "P must be rectangular"},
        {zv::list_value({floats({0.5, kNaN})}), "every entry of P must be a finite number"},
    };
    // Each reason is the bare text returned for a direct call, with the unit fixed to bits.
    for (const auto& [table, message] : direct)
        EXPECT_EQ(rejection_of(orbista::ml_joint_conditional_entropy({table, zv::str_value("bits")})), message);
}

// Worked first case: y has 10 ones and 4 zeros, so parent entropy = H(10/14, 4/14) = 0.863 bits. x
// splits the rows into groups of 5, 4 and 5, so split_info = H(5/14, 4/14, 5/14) = 1.577.
// gain_ratio = 0.2306 / 1.577 = 0.146. A constant y gives zero gain and ratio even with split_info
// 2. All answers are in bits; this procedure takes no unit.
TEST(InformationGain, GainAndGainRatioInBits) {
    expect_answers("ml_information_gain", {
        {R"({"y": "[1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0]", "x": "[0, 0, 1, 2, 2, 2, 1, 0, 0, 2, 0, 1, 1, 2]"})",
         R"({"parent_entropy":0.863120568567,"conditional_entropy":0.632482355162,"information_gain":0.230638213404,"split_info":1.57740628285,"gain_ratio":0.14621357599})"},
        {R"({"y": "[0, 0, 1, 1]", "x": "[0, 0, 1, 1]"})",
         R"({"parent_entropy":1.0,"conditional_entropy":0.0,"information_gain":1.0,"split_info":1.0,"gain_ratio":1.0})"},
        {R"({"y": "[0, 1, 0, 1]", "x": "[0, 0, 1, 1]"})",
         R"({"parent_entropy":1.0,"conditional_entropy":1.0,"information_gain":0.0,"split_info":1.0,"gain_ratio":0.0})"},
        {R"({"y": "[1, 1, 1, 1]", "x": "[0, 1, 2, 3]"})",
         R"({"parent_entropy":0.0,"conditional_entropy":0.0,"information_gain":0.0,"split_info":2.0,"gain_ratio":0.0})"},
        {R"({"y": "[0, 1, 2, 3]", "x": "[0, 1, 2, 3]"})",
         R"({"parent_entropy":2.0,"conditional_entropy":0.0,"information_gain":2.0,"split_info":2.0,"gain_ratio":1.0})"},
    });
}

// A single-valued x has split_info 0, so the ratio would divide by zero and is refused. A
// one-element input is refused the same way. The third case has a single-valued x and unequal
// lengths and reports the lengths, so lengths are compared first.
TEST(InformationGain, RejectionsInOrder) {
    // Prefix for every JSON rejection of the information-gain procedure.
    const std::string name = "INVALID_INPUT: Information gain and gain ratio of a split: ";
    // Shared by two cases: a three-row split whose x takes one value, and a one-row split.
    const std::string single = name + "the gain ratio is undefined when the feature takes a single value.";
    expect_answers("ml_information_gain", {
        {R"({"y": "[0, 1, 1]", "x": "[2, 2, 2]"})", single},
        {R"({"y": "[5]", "x": "[7]"})", single},
        {R"({"y": "[0, 1, 1]", "x": "[2, 2]"})", name + "y and x must have the same length."},
        {R"({"y": "[0, 1]", "x": "[0, 0.5]"})", name + "every label in x must be a whole number."},
    });
}

TEST(ImpurityFromCounts, EntropyGiniAndMisclassification) {
    expect_answers("ml_impurity_from_counts", {
        {R"({"counts": "[9, 5]"})",
         R"({"entropy_bits":0.940285958671,"gini":0.459183673469,"misclassification":0.357142857143})"},
        {R"({"counts": "[10, 10, 0]"})",
         R"({"entropy_bits":1.0,"gini":0.5,"misclassification":0.5})"},
        {R"({"counts": "[7]"})",
         R"({"entropy_bits":0.0,"gini":0.0,"misclassification":0.0})"},
        {R"({"counts": "[3, 0]"})",
         R"({"entropy_bits":0.0,"gini":0.0,"misclassification":0.0})"},
        {R"({"counts": "[1, 1, 1]"})",
         R"({"entropy_bits":1.58496250072,"gini":0.666666666667,"misclassification":0.666666666667})"},
        {R"({"counts": "[1, 2, 3, 4]"})",
         R"({"entropy_bits":1.84643934467,"gini":0.7,"misclassification":0.6})"},
        {R"({"counts": "[3.0, 3]"})",
         R"({"entropy_bits":1.0,"gini":0.5,"misclassification":0.5})"},
    });
}

// An all-zero total and negative counts share one reason. A fractional count gets the whole-number
// reason instead.
TEST(ImpurityFromCounts, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Node impurity from class counts (entropy, Gini, misclassification): ";
    // Built once because three cases expect this reason: a zero total and two lists with a
    // negative count.
    const std::string counts = name + "counts must be whole numbers >= 0 with a positive total.";
    expect_answers("ml_impurity_from_counts", {
        {R"({"counts": "[0, 0]"})", counts},
        {R"({"counts": "[2, -1]"})", counts},
        // A negative count is refused even when the total is positive.
        {R"({"counts": "[5, -1, 0]"})", counts},
        {R"({"counts": "[2.5, 1]"})", name + "every label in counts must be a whole number."},
    });
    // An empty list fails the minimum of one count before any total is formed.
    EXPECT_EQ(rejection_of(orbista::ml_impurity_from_counts({floats({})})), "counts needs at least 1 labels");
}

// For [0.5, 0.25, 0.25]: entropy = 0.5*1 + 2*0.25*2 = 1.5 bits. Perplexity = 2^1.5 = 2.828 in
// every unit. max_entropy = log2 3 = 1.585, and normalized = 1.5/1.585 = 0.946, also the same in
// every unit. With one value the maximum is 0 and normalized is reported as 0. Zero entries still
// count toward max_entropy, e.g. log2 3 for [0.5, 0.5, 0.0]. The last case is 5e-10 over 1,
// accepted, and computed from the entries as given.
TEST(EntropyPerplexity, EntropyInEachUnit) {
    expect_answers("ml_entropy", {
        {R"({"p": "[0.5, 0.25, 0.25]", "unit": "bits"})",
         R"({"entropy":1.5,"perplexity":2.82842712475,"max_entropy":1.58496250072,"normalized_entropy":0.946394630357})"},
        {R"({"p": "[0.5, 0.25, 0.25]", "unit": "bans"})",
         R"({"entropy":0.451544993496,"perplexity":2.82842712475,"max_entropy":0.47712125472,"normalized_entropy":0.946394630357})"},
        {R"({"p": "[0.5, 0.25, 0.25]", "unit": "nats"})",
         R"({"entropy":1.03972077084,"perplexity":2.82842712475,"max_entropy":1.09861228867,"normalized_entropy":0.946394630357})"},
        {R"({"p": "[0.9, 0.1]", "unit": "nats"})",
         R"({"entropy":0.325082973391,"perplexity":1.38414548846,"max_entropy":0.69314718056,"normalized_entropy":0.468995593589})"},
        {R"({"p": "[0.25, 0.25, 0.25, 0.25]", "unit": "bits"})",
         R"({"entropy":2.0,"perplexity":4.0,"max_entropy":2.0,"normalized_entropy":1.0})"},
        {R"({"p": "[1.0]", "unit": "bits"})",
         R"({"entropy":0.0,"perplexity":1.0,"max_entropy":0.0,"normalized_entropy":0.0})"},
        {R"({"p": "[1.0]", "unit": "bans"})",
         R"({"entropy":0.0,"perplexity":1.0,"max_entropy":0.0,"normalized_entropy":0.0})"},
        {R"({"p": "[0.5, 0.5, 0.0]", "unit": "bits"})",
         R"({"entropy":1.0,"perplexity":2.0,"max_entropy":1.58496250072,"normalized_entropy":0.630929753571})"},
        {R"({"p": "[1.0, 0.0]", "unit": "nats"})",
         R"({"entropy":0.0,"perplexity":1.0,"max_entropy":0.69314718056,"normalized_entropy":0.0})"},
        {R"({"p": "[0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1]", "unit": "bits"})",
         R"({"entropy":3.32192809489,"perplexity":10.0,"max_entropy":3.32192809489,"normalized_entropy":1.0})"},
        {R"({"p": "[0.4, 0.6000000005]", "unit": "bits"})",
         R"({"entropy":0.970950594102,"perplexity":1.96013170373,"max_entropy":1.0,"normalized_entropy":0.970950594102})"},
    });
}

// Rules in these cases: the sign, a total of 1.43, a total 2e-9 over 1, and a total that overflows
// to infinity.
TEST(EntropyPerplexity, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Shannon entropy and perplexity of a distribution: ";
    // Built once because three cases expect this total-sum reason.
    const std::string total = name + "the probabilities must sum to 1.";
    expect_answers("ml_entropy", {
        // The sign comes first, even when the entries sum to 1.
        {R"({"p": "[1.5, -0.5]", "unit": "bits"})", name + "probabilities must be >= 0."},
        {R"({"p": "[1.33, 0.1]", "unit": "bits"})", total},
        {R"({"p": "[0.4, 0.600000002]", "unit": "bits"})", total},
        // Entries whose sum leaves the double range cannot sum to 1.
        {R"({"p": "[1e308, 1e308]", "unit": "bits"})", total},
    });
    // Unlike the KL procedure, a single value is allowed here, but an empty list is not.
    EXPECT_EQ(rejection_of(orbista::ml_entropy({floats({}), zv::str_value("bits")})), "p needs at least 1 values");
    // A NaN entry is refused for finiteness, with the reason returned as bare text.
    EXPECT_EQ(rejection_of(orbista::ml_entropy({floats({0.5, kNaN}), zv::str_value("bits")})),
              "every value in p must be a finite number");
}

// First case: the parent has 4 zeros and 4 ones, so gini 0.5. Each half, [0,0,0,1] and [1,1,1,0],
// has gini 1 - (9+1)/16 = 0.375. The size-weighted mean is 0.375, so the decrease is 0.125. The
// last case relabels the groups as 5, -1 and 7 and gets the same answer as 0, 1, 2, so group ids
// only need to be whole numbers.
TEST(GiniSplit, ExactImpurityDecrease) {
    expect_answers("ml_gini_split", {
        {R"({"y": "[0, 0, 0, 1, 1, 1, 1, 0]", "g": "[0, 0, 0, 0, 1, 1, 1, 1]"})",
         R"({"gini_parent":0.5,"gini_children":0.375,"gini_decrease":0.125})"},
        {R"({"y": "[1, 2, 2, 3, 3, 3]", "g": "[0, 0, 1, 1, 2, 2]"})",
         R"({"gini_parent":0.611111111111,"gini_children":0.333333333333,"gini_decrease":0.277777777778})"},
        {R"({"y": "[0, 1, 2, 0, 1, 2, 0]", "g": "[0, 0, 0, 1, 1, 1, 2]"})",
         R"({"gini_parent":0.65306122449,"gini_children":0.571428571429,"gini_decrease":0.0816326530612})"},
        {R"({"y": "[1, 1, 1, 1]", "g": "[0, 0, 1, 1]"})",
         R"({"gini_parent":0.0,"gini_children":0.0,"gini_decrease":0.0})"},
        {R"({"y": "[1, 2, 2, 3, 3, 3]", "g": "[5, 5, -1, -1, 7, 7]"})",
         R"({"gini_parent":0.611111111111,"gini_children":0.333333333333,"gini_decrease":0.277777777778})"},
    });
}

// One group is refused even though its labels are valid. The whole-number rule is checked for y
// and g separately, each with its own reason.
TEST(GiniSplit, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Gini impurity decrease of a split: ";
    expect_answers("ml_gini_split", {
        {R"({"y": "[0, 1, 0, 1]", "g": "[3, 3, 3, 3]"})", name + "a split needs at least two groups."},
        // The lengths are compared before the groups are counted.
        {R"({"y": "[0, 1, 0]", "g": "[3, 3]"})", name + "y and g must have the same length."},
        {R"({"y": "[0, 2.5]", "g": "[0, 1]"})", name + "every label in y must be a whole number."},
        {R"({"y": "[0, 2]", "g": "[0, 1.5]"})", name + "every label in g must be a whole number."},
    });
}

// The divergences, the table entropies and the Gini split compute on doubles
// or machine words where they can, and on runtime values where a step would
// not fit or fail: each counts the runtime's work steps either way, pinned
// here for direct calls (readers included). The Gini split's label 2^70
// (a BigInt) takes the Fractions, 5 the words: the same answer and steps.
TEST(InformationTheoryProcedures, WorkStepsOnEveryRoad) {
    // Units are built once and shared by every run below.
    const RuntimeValue nats = zv::str_value("nats");
    const RuntimeValue bits = zv::str_value("bits");
    // One run: a trace label, the returned result and the work steps it consumed.
    struct StepCase {
        const char* label;
        zv::Result<RuntimeValue> result;
        std::uint64_t steps;
    };
    std::vector<StepCase> cases;
    // Reads the global work counter around the call, so the recorded steps cover everything the
    // call does, including reading its arguments.
    const auto run = [&cases](const char* label, auto call) {
        const std::uint64_t before = zv::work_counter();
        zv::Result<RuntimeValue> result = call();
        cases.push_back({label, std::move(result), zv::work_counter() - before});
    };
    // KL on three entries in nats; expected to cost 56 steps.
    run("kl, three entries", [&] {
        return orbista::ml_kl_divergence_discrete({floats({0.36, 0.48, 0.16}), floats({0.333, 0.333, 0.334}), nats});
    });
    // KL on two entries in bits; expected to cost 42 steps.
    run("kl, two entries", [&] { return orbista::ml_kl_divergence_discrete({floats({0.5, 0.5}), floats({0.9, 0.1}), bits}); });
    // Joint table with every cell positive; expected to cost 70 steps.
    run("joint, all cells positive",
        [&] { return orbista::ml_joint_conditional_entropy({zv_test::rows({{0.1, 0.2, 0.1}, {0.3, 0.1, 0.2}}), nats}); });
    // Joint table with a zero cell; expected to cost 47 steps, fewer than the all-positive table.
    run("joint, a zero cell",
        [&] { return orbista::ml_joint_conditional_entropy({zv_test::rows({{0.25, 0.25}, {0.5, 0}}), bits}); });
    // Labels that fit machine words.
    run("gini, words", [&] {
        return orbista::ml_gini_split({floats({0, 0, 1, 5, 5, 1}), floats({0, 0, 1, 1, 2, 2})});
    });
    // 0x1p70 is exactly 2^70 as a double, a whole number too large for a 64-bit word. The label is
    // therefore handled by the other road with the same grouping as label 5 above.
    run("gini, fractions", [&] {
        return orbista::ml_gini_split({floats({0, 0, 1, 0x1p70, 0x1p70, 1}), floats({0, 0, 1, 1, 2, 2})});
    });
    // Expected counts in the order the runs were pushed. Both Gini runs cost 10, so the road taken
    // does not change the count.
    const std::vector<std::uint64_t> steps = {56, 42, 70, 47, 10, 10};
    // Guards the indexed loop against a run being added without an expected count.
    ASSERT_EQ(cases.size(), steps.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        // Tags any failure inside the loop with the run's label.
        SCOPED_TRACE(cases[i].label);
        // Every run must succeed before its steps mean anything.
        ASSERT_TRUE(cases[i].result.has_value());
        EXPECT_EQ(cases[i].steps, steps[i]);
    }
    // Both roads must print the same value text, not merely both succeed.
    EXPECT_EQ(zv::value_repr(*cases[4].result), zv::value_repr(*cases[5].result));
    // Parent labels 0, 1 and 5 appear twice each, so gini = 1 - 3/9 = 0.667. Groups {0,0}, {1,5}
    // and {5,1} have gini 0, 0.5 and 0.5, so the weighted mean is 0.333 and the decrease is 0.333.
    EXPECT_EQ(zv::value_repr(*cases[4].result),
              "{'gini_parent': 0.666666666667, 'gini_children': 0.333333333333, 'gini_decrease': 0.333333333333}");
}

// Each documented question must produce the same answer text asserted for the same inputs in the
// tests above. The first argument lists the seven procedures covered.
TEST(InformationTheoryProcedures, DocumentedQuestionsGiveTheirWorkedAnswers) {
    // Pairs of question text and expected JSON answer, two per procedure.
    documented_answers::expect_documented_answers(
        {"ml_mutual_information_labels", "ml_kl_divergence_discrete", "ml_joint_conditional_entropy",
         "ml_information_gain", "ml_impurity_from_counts", "ml_entropy", "ml_gini_split"},
        {
            {"Mutual information of labels: x = [0, 0, 1, 1, 2, 2], y = [0, 0, 1, 1, 1, 1], unit = bits",
             R"({"mutual_information":0.918295834054,"H_x":1.58496250072,"H_y":0.918295834054,"H_x_given_y":0.666666666667})"},
            {"Mutual information of labels: x = [1, 1, 2, 2, 3, 3, 3, 1], y = [1, 2, 2, 2, 3, 3, 1, 1], unit = nats",
             R"({"mutual_information":0.604809903818,"H_x":1.08219553004,"H_y":1.08219553004,"H_x_given_y":0.477385626221})"},
            {"KL divergence: p = [0.5, 0.5], q = [0.9, 0.1], unit = bits",
             R"({"kl_pq":0.736965594166,"kl_qp":0.531004406411,"js_divergence":0.146793102436,"cross_entropy":1.73696559417,"entropy_p":1.0})"},
            {"KL divergence: p = [0.36, 0.48, 0.16], q = [0.333, 0.333, 0.334], unit = nats",
             R"({"kl_pq":0.0858203411726,"kl_qp":0.0980925206208,"js_divergence":0.0226001078708,"cross_entropy":1.09913302852,"entropy_p":1.01331268735})"},
            {"Joint and conditional entropy: P = [[0.25, 0.25], [0.5, 0]], unit = bits",
             R"({"H_XY":1.5,"H_X":1.0,"H_Y":0.811278124459,"H_Y_given_X":0.5,"H_X_given_Y":0.688721875541,"mutual_information":0.311278124459})"},
            {"Joint and conditional entropy: P = [[0.1, 0.2, 0.1], [0.3, 0.1, 0.2]], unit = nats",
             R"({"H_XY":1.69574253417,"H_X":0.673011667009,"H_Y":1.08889997535,"H_Y_given_X":1.02273086716,"H_X_given_Y":0.606842558824,"mutual_information":0.0661691081848})"},
            {"Information gain: y = [1, 1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 1, 0], x = [0, 0, 1, 2, 2, 2, 1, 0, 0, 2, 0, 1, 1, 2]",
             R"({"parent_entropy":0.863120568567,"conditional_entropy":0.632482355162,"information_gain":0.230638213404,"split_info":1.57740628285,"gain_ratio":0.14621357599})"},
            {"Information gain: y = [0, 0, 1, 1], x = [0, 0, 1, 1]",
             R"({"parent_entropy":1.0,"conditional_entropy":0.0,"information_gain":1.0,"split_info":1.0,"gain_ratio":1.0})"},
            {"Impurity from class counts: counts = [9, 5]",
             R"({"entropy_bits":0.940285958671,"gini":0.459183673469,"misclassification":0.357142857143})"},
            {"Impurity from class counts: counts = [10, 10, 0]",
             R"({"entropy_bits":1.0,"gini":0.5,"misclassification":0.5})"},
            {"Shannon entropy: p = [0.5, 0.25, 0.25], unit = bits",
             R"({"entropy":1.5,"perplexity":2.82842712475,"max_entropy":1.58496250072,"normalized_entropy":0.946394630357})"},
            {"Shannon entropy: p = [0.9, 0.1], unit = nats",
             R"({"entropy":0.325082973391,"perplexity":1.38414548846,"max_entropy":0.69314718056,"normalized_entropy":0.468995593589})"},
            {"Gini decrease of a split: y = [0, 0, 0, 1, 1, 1, 1, 0], g = [0, 0, 0, 0, 1, 1, 1, 1]",
             R"({"gini_parent":0.5,"gini_children":0.375,"gini_decrease":0.125})"},
            {"Gini decrease of a split: y = [1, 2, 2, 3, 3, 3], g = [0, 0, 1, 1, 2, 2]",
             R"({"gini_parent":0.611111111111,"gini_children":0.333333333333,"gini_decrease":0.277777777778})"},
        });
}

// Each case names a procedure and its arguments in the typed forms vector_arg, matrix_arg and
// text_arg, with one mixed example per procedure. The mutual information case uses bans and the KL
// case uses bits, units the earlier documented cases did not use for these inputs.
TEST(InformationTheoryProcedures, SecondRunsRepeatTheFirstExactly) {
    const std::vector<ResidualCase> cases = {
        {"ml_mutual_information_labels", {{"x", vector_arg({1, 1, 2, 2, 3, 3, 3, 1})}, {"y", vector_arg({1, 2, 2, 2, 3, 3, 1, 1})}, {"unit", text_arg("bans")}}},
        {"ml_kl_divergence_discrete", {{"p", vector_arg({0.36, 0.48, 0.16})}, {"q", vector_arg({0.333, 0.333, 0.334})}, {"unit", text_arg("bits")}}},
        {"ml_joint_conditional_entropy", {{"P", matrix_arg({{0.1, 0.2, 0.1}, {0.3, 0.1, 0.2}})}, {"unit", text_arg("nats")}}},
        {"ml_information_gain", {{"y", vector_arg({1, 1, 0, 0, 1})}, {"x", vector_arg({0, 1, 1, 2, 2})}}},
        {"ml_impurity_from_counts", {{"counts", vector_arg({9, 5})}}},
        {"ml_entropy", {{"p", vector_arg({0.5, 0.25, 0.25})}, {"unit", text_arg("bits")}}},
        {"ml_gini_split", {{"y", vector_arg({0, 1, 2, 0, 1, 2, 0})}, {"g", vector_arg({0, 0, 0, 1, 1, 1, 2})}}},
    };
    // All seven cases are checked together, and each is expected to show no residual difference.
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace information_theory_test
