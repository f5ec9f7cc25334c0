// The procedures that compare two labellings, through solve on the built-in
// model: Rand-type indices, normalised and adjusted mutual information, and
// homogeneity, completeness and V-measure. Expected values are the stated
// worked examples, recomputed in plain Python (fractions, math.fsum,
// math.lgamma) and rounded to 12 significant digits.
#include "documented_answers_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/native/native_result.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace clustering_agreement_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::number_arg;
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

// The three indices come from pair counts over n items: T = n(n-1)/2 pairs, A pairs sharing a
// cluster in labels_true, B in labels_pred, S in both. In the first case the Rand index is (T + 2S
// - A - B)/T = (15 + 6 - 3 - 7)/15 = 11/15. The adjusted index is (S - AB/T)/((A + B)/2 - AB/T) =
// (3 - 1.4)/(5 - 1.4) = 4/9. Fowlkes-Mallows is S/sqrt(AB) = 3/sqrt(21).
TEST(RandIndexProcedure, PairCountIndices) {
    // In the below-chance case T = 6, A = B = 2 and S = 0, so the expected S is AB/T = 2/3. The
    // adjusted index is (0 - 2/3)/(2 - 2/3) = -1/2, while Fowlkes-Mallows is 0/sqrt(4) = 0.
    expect_answers("ml_rand_index", {
        // worked example: S = 3, A = 3, B = 7, T = 15
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]"})",
         R"({"rand_index":0.733333333333,"adjusted_rand_index":0.444444444444,"fowlkes_mallows":0.654653670708})"},
        // S = 2, A = 6, B = 3, T = 15
        {R"({"labels_true": "[0, 0, 0, 1, 1, 1]", "labels_pred": "[0, 0, 1, 1, 2, 2]"})",
         R"({"rand_index":0.666666666667,"adjusted_rand_index":0.242424242424,"fowlkes_mallows":0.471404520791})"},
        // equal up to renaming
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[5, 5, 3, 3]"})",
         R"({"rand_index":1.0,"adjusted_rand_index":1.0,"fowlkes_mallows":1.0})"},
        // agreement below chance
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[0, 1, 0, 1]"})",
         R"({"rand_index":0.333333333333,"adjusted_rand_index":-0.5,"fowlkes_mallows":0.0})"},
        // 2.0 and 2 are one label; negative and large labels
        {R"({"labels_true": "[2, 2.0, -7, -7, 1000000, 1000000, 1000000]", "labels_pred": "[1, 1, 1, 2, 2, 3, 3]"})",
         R"({"rand_index":0.714285714286,"adjusted_rand_index":0.2125,"fowlkes_mallows":0.4})"},
    });
}

// The trivial test is a zero adjusted denominator (A + B)/2 - AB/T, and it is reported ahead of
// the Fowlkes-Mallows test on AB. For [1,1,1] against [2,2,2], A = B = T = 3 gives 3 - 3 = 0. For
// [0,1,2] against [3,4,5], A = B = 0 fails both tests but yields the trivial message.
TEST(RandIndexProcedure, RejectionsInOrder) {
    // Every rejection through solve carries this prefix and a final period, and the strings are
    // compared whole, so their exact wording is part of the test.
    const std::string name = "INVALID_INPUT: Rand index, adjusted Rand index and Fowlkes-Mallows index: ";
    const std::string trivial = name + "the adjusted Rand index is undefined (both labellings trivial).";
    // For [0,1,2,3] against [0,0,1,1], A = 0, B = 2 and T = 6 give an adjusted denominator of 1,
    // but AB = 0. For [0,0] against [0,1], A = 1, B = 0 and T = 1 give a denominator of 0.5 and
    // again AB = 0.
    const std::string no_pair =
        name + "the Fowlkes-Mallows index needs at least one pair inside a cluster in each labelling.";
    // The length case uses whole-number labels on both sides, so only the differing lengths (6 and
    // 5) can cause its rejection.
    expect_answers("ml_rand_index", {
        {R"({"labels_true": "[1, 1, 1]", "labels_pred": "[2, 2, 2]"})", trivial},
        {R"({"labels_true": "[0, 1, 2]", "labels_pred": "[3, 4, 5]"})", trivial},
        // Passes the trivial test, fails the pair test.
        {R"({"labels_true": "[0, 1, 2, 3]", "labels_pred": "[0, 0, 1, 1]"})", no_pair},
        {R"({"labels_true": "[0, 0]", "labels_pred": "[0, 0]"})", trivial},
        {R"({"labels_true": "[0, 0]", "labels_pred": "[0, 1]"})", no_pair},
        {R"({"labels_true": "[0, 1]", "labels_pred": "[0, 1]"})", trivial},
        {R"({"labels_true": "[0, 1.5, 1]", "labels_pred": "[0, 1, 1]"})",
         name + "every label in labels_true must be a whole number."},
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1]"})",
         name + "labels_true and labels_pred must have the same length."},
    });
}

// Direct calls return the bare rejection text, without the INVALID_INPUT prefix, the procedure
// name or the final period that solve adds.
TEST(RandIndexProcedure, DirectCallsReadBothLabellingsFirst) {
    // A one-label list and a string both fail the at-least-2 check on labels_true. The string "0
    // 1" is not read as two labels.
    const std::vector<std::pair<std::vector<RuntimeValue>, std::string>> cases = {
        {{floats({1}), floats({0, 1})}, "labels_true needs at least 2 labels"},
        {{zv::str_value("0 1"), floats({0, 1})}, "labels_true needs at least 2 labels"},
        {{floats({0, 1}), floats({0, kNaN})}, "every label in labels_pred must be a finite number"},
        // labels_true is read completely before labels_pred.
        {{floats({0, 0.5}), floats({kNaN})}, "every label in labels_true must be a whole number"},
    };
    for (const auto& [args, message] : cases) EXPECT_EQ(rejection_of(orbista::ml_rand_index(args)), message);
}

// With natural logarithms the worked example has H(true) = ln 3 ≈ 1.0986 and H(pred) ≈ 0.6365.
// labels_pred only merges clusters of labels_true, so the mutual information equals H(pred). The
// normalisers are the arithmetic mean 0.8676, the geometric mean 0.8362, min 0.6365 and max
// 1.0986, giving 0.7337, 0.7612, 1 and 0.5794.
TEST(NormalizedMutualInformation, EachNormaliser) {
    // The renamed and negative-label cases give MI = ln 2 = 0.6931, as two equal halves would. In
    // the last case 2.0 and 2 count as the same label.
    expect_answers("ml_normalized_mutual_information", {
        // worked example, arithmetic
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "method": "arithmetic"})",
         R"({"nmi":0.733680436651,"mutual_information":0.636514168295})"},
        // worked example, geometric
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "method": "geometric"})",
         R"({"nmi":0.761170259722,"mutual_information":0.636514168295})"},
        // worked example, min
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "method": "min"})",
         R"({"nmi":1.0,"mutual_information":0.636514168295})"},
        // worked example, max
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "method": "max"})",
         R"({"nmi":0.579380164286,"mutual_information":0.636514168295})"},
        {R"({"labels_true": "[0, 0, 0, 1, 1, 1]", "labels_pred": "[1, 1, 0, 0, 0, 0]", "method": "geometric"})",
         R"({"nmi":0.479138767492,"mutual_information":0.318257084147})"},
        // equal up to renaming
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[1, 1, 0, 0]", "method": "max"})",
         R"({"nmi":1.0,"mutual_information":0.69314718056})"},
        // independent
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[0, 1, 0, 1]", "method": "arithmetic"})",
         R"({"nmi":0.0,"mutual_information":0.0})"},
        {R"({"labels_true": "[-3, -3, 7, 7]", "labels_pred": "[0, 0, 1, 1]", "method": "min"})",
         R"({"nmi":1.0,"mutual_information":0.69314718056})"},
        {R"({"labels_true": "[1, 2.0, 2, 3, 3, 1, 1]", "labels_pred": "[4, 4, 5, 5, 5, 6, 4]", "method": "geometric"})",
         R"({"nmi":0.512426516571,"mutual_information":0.533408635053})"},
    });
}

// A labelling with one cluster is refused on either side, whether the other side has two clusters
// or one per item.
TEST(NormalizedMutualInformation, RejectionsInOrder) {
    // Unlike the Rand procedure, this one accepts two-item labellings. Only the cluster counts,
    // whole-number labels and equal lengths are rejected here.
    const std::string name = "INVALID_INPUT: Normalised mutual information of two clusterings: ";
    const std::string two = name + "each labelling must have at least two clusters.";
    expect_answers("ml_normalized_mutual_information", {
        {R"({"labels_true": "[0, 0, 0]", "labels_pred": "[0, 1, 1]", "method": "arithmetic"})", two},
        {R"({"labels_true": "[0, 0, 0]", "labels_pred": "[4, 5, 6]", "method": "max"})", two},
        {R"({"labels_true": "[0, 1, 0]", "labels_pred": "[2, 2, 2]", "method": "min"})", two},
        {R"({"labels_true": "[0, 1.5]", "labels_pred": "[0, 1]", "method": "min"})",
         name + "every label in labels_true must be a whole number."},
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1]", "method": "min"})",
         name + "labels_true and labels_pred must have the same length."},
    });
}

// Here an empty labels_pred fails an at-least-1 check, while ml_rand_index asks labels_true for at
// least 2 labels. The finite check on labels_true comes before labels_pred is looked at.
TEST(NormalizedMutualInformation, DirectCallsLeaveTheMethodToTheEngine) {
    EXPECT_EQ(rejection_of(orbista::ml_normalized_mutual_information(
                  {floats({0, kNaN}), floats({0, 1}), zv::str_value("min")})),
              "every label in labels_true must be a finite number");
    EXPECT_EQ(rejection_of(orbista::ml_normalized_mutual_information(
                  {floats({0, 1}), floats({}), zv::str_value("min")})),
              "labels_pred needs at least 1 labels");
    // A method outside the choices is the dict's Key error: not a rejection.
    const auto other = orbista::ml_normalized_mutual_information({floats({0, 1}), floats({0, 1}), zv::str_value("median")});
    // An error result has no value, so its kind is what the next line checks, not a message text.
    ASSERT_FALSE(other.has_value());
    EXPECT_EQ(other.error().kind, zv::ErrorKind::Key);
}

// Homogeneity is MI/H(true), completeness is MI/H(pred), and V is (1 + beta)hc/(beta h + c). In
// the worked example h = 0.5794 and c = 1. Then beta = 2 gives 1.7381/2.1588 = 0.8052 and beta =
// 0.5 gives 0.8691/1.2897 = 0.6739. As beta nears 0 the value tends to h; large beta moves it
// toward c.
TEST(VMeasure, HomogeneityCompletenessAndTheirWeightedMean) {
    // Independent labellings have MI = 0, so h = c = 0. That makes beta h + c zero, and the zero
    // branch reports 0 instead of dividing.
    expect_answers("ml_homogeneity_completeness_v_measure", {
        // worked example
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "beta": 1})",
         R"({"homogeneity":0.579380164286,"completeness":1.0,"v_measure":0.733680436651})"},
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "beta": 2})",
         R"({"homogeneity":0.579380164286,"completeness":1.0,"v_measure":0.805156769769})"},
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "beta": 0.5})",
         R"({"homogeneity":0.579380164286,"completeness":1.0,"v_measure":0.67385975783})"},
        // homogeneity 2/3
        {R"({"labels_true": "[0, 0, 0, 1, 1, 1]", "labels_pred": "[0, 0, 1, 1, 2, 2]", "beta": 1})",
         R"({"homogeneity":0.666666666667,"completeness":0.420619835714,"v_measure":0.515803742979})"},
        // equal up to renaming
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[5, 5, 9, 9]", "beta": 3})",
         R"({"homogeneity":1.0,"completeness":1.0,"v_measure":1.0})"},
        // independent: v from the zero branch
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[0, 1, 0, 1]", "beta": 1})",
         R"({"homogeneity":0.0,"completeness":0.0,"v_measure":0.0})"},
        // a tiny beta gives the homogeneity
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "beta": 1e-300})",
         R"({"homogeneity":0.579380164286,"completeness":1.0,"v_measure":0.579380164286})"},
    });
}

// Beta is checked after the lengths as well as the cluster counts. The length case with beta 0
// still reports the length.
TEST(VMeasure, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Homogeneity, completeness and V-measure: ";
    // Zero and negative weights are both refused, even where the labellings themselves would give
    // a result.
    const std::string positive = name + "beta must be positive.";
    expect_answers("ml_homogeneity_completeness_v_measure", {
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[0, 1, 0, 1]", "beta": 0})", positive},
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[0, 1, 0, 1]", "beta": -1})", positive},
        // The clusters are checked before beta.
        {R"({"labels_true": "[0, 0, 0, 0]", "labels_pred": "[0, 1, 0, 1]", "beta": 0})",
         name + "each labelling must have at least two clusters."},
        {R"({"labels_true": "[0, 0, 1]", "labels_pred": "[0, 1]", "beta": 0})",
         name + "labels_true and labels_pred must have the same length."},
        {R"({"labels_true": "[0, 0, 1]", "labels_pred": "[0, 2.5, 1]", "beta": 1})",
         name + "every label in labels_pred must be a whole number."},
    });
}

// On the direct path beta must be a finite number. NaN, infinity and a Bool are all refused with
// the one message.
TEST(VMeasure, DirectCallsCheckBetaAsAFiniteNumber) {
    // a and b are independent, so an accepted beta leads to the zero branch seen above.
    const RuntimeValue a = floats({0, 0, 1, 1});
    const RuntimeValue b = floats({0, 1, 0, 1});
    EXPECT_EQ(rejection_of(orbista::ml_homogeneity_completeness_v_measure({a, b, zv::float_value(kNaN)})),
              "beta must be a finite number");
    EXPECT_EQ(rejection_of(orbista::ml_homogeneity_completeness_v_measure({a, b, zv::bool_value(true)})),
              "beta must be a finite number");
    EXPECT_EQ(rejection_of(orbista::ml_homogeneity_completeness_v_measure({a, b, zv::float_value(INFINITY)})),
              "beta must be a finite number");
    // An Int beta is an ordinary weight.
    EXPECT_TRUE(orbista::ml_homogeneity_completeness_v_measure({a, b, zv::int_value(2)}).has_value());
}

// AMI is (MI - E[MI])/(norm - E[MI]), with the same normalisers as the NMI. For arithmetic this is
// (0.6365 - 0.2668)/(0.8676 - 0.2668) = 0.6154, and min gives norm = MI, hence 1. For [0,1,0,1]
// against [0,0,1,1], MI = 0 and norm = ln 2 give (0 - 0.2310)/(0.6931 - 0.2310) = -0.5.
TEST(AdjustedMutualInformation, CorrectedForChance) {
    // The max case with nine items shows AMI can go below 0: its MI, 0.3081, is below the expected
    // 0.3363.
    expect_answers("ml_adjusted_mutual_information", {
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "method": "arithmetic"})",
         R"({"ami":0.615384615385,"expected_mi":0.266835671996,"mutual_information":0.636514168295})"},
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "method": "geometric"})",
         R"({"ami":0.649247504156,"expected_mi":0.266835671996,"mutual_information":0.636514168295})"},
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "method": "min"})",
         R"({"ami":1.0,"expected_mi":0.266835671996,"mutual_information":0.636514168295})"},
        {R"({"labels_true": "[0, 0, 1, 1, 2, 2]", "labels_pred": "[0, 0, 1, 1, 1, 1]", "method": "max"})",
         R"({"ami":0.444444444444,"expected_mi":0.266835671996,"mutual_information":0.636514168295})"},
        {R"({"labels_true": "[0, 0, 0, 1, 1, 1, 2, 2, 2]", "labels_pred": "[0, 0, 1, 1, 2, 2, 2, 0, 1]", "method": "max"})",
         R"({"ami":-0.037037037037,"expected_mi":0.33629923055,"mutual_information":0.308065413582})"},
        {R"({"labels_true": "[0, 0, 1, 1]", "labels_pred": "[1, 1, 0, 0]", "method": "geometric"})",
         R"({"ami":1.0,"expected_mi":0.231049060187,"mutual_information":0.69314718056})"},
        {R"({"labels_true": "[0, 1, 0, 1]", "labels_pred": "[0, 0, 1, 1]", "method": "arithmetic"})",
         R"({"ami":-0.5,"expected_mi":0.231049060187,"mutual_information":0.0})"},
        {R"({"labels_true": "[5, 5, -3, -3, 7]", "labels_pred": "[1, 1, 2, 2, 2]", "method": "min"})",
         R"({"ami":1.0,"expected_mi":0.34030102034,"mutual_information":0.673011667009})"},
    });
}

TEST(AdjustedMutualInformation, RejectionsInOrder) {
    const std::string name = "INVALID_INPUT: Adjusted mutual information of two clusterings: ";
    const std::string undefined = name + "the adjusted mutual information is undefined (normaliser equals the expected MI).";
    // With one item per cluster on both sides, a single contingency table fits the margins. So MI
    // = E[MI] = ln 3, every normaliser is ln 3 too, and the denominator is ln 3 - ln 3 = 0.
    std::vector<Case> cases;
    // Every item a cluster of its own: E[I] equals every normaliser.
    for (const char* method : {"arithmetic", "geometric", "min", "max"}) {
        cases.push_back({std::string(R"({"labels_true": "[0, 1, 2]", "labels_pred": "[0, 1, 2]", "method": ")") + method + "\"}",
                         undefined});
    }
    // The same holds for two items, with ln 2 throughout.
    cases.push_back({R"({"labels_true": "[0, 1]", "labels_pred": "[0, 1]", "method": "max"})", undefined});
    // Here the single cluster is in labels_pred, and the procedure's shared cluster-count message
    // is expected.
    cases.push_back({R"({"labels_true": "[0, 1, 0, 1]", "labels_pred": "[0, 0, 0, 0]", "method": "max"})",
                     name + "each labelling must have at least two clusters."});
    cases.push_back({R"({"labels_true": "[0, 1, 1.5]", "labels_pred": "[0, 0, 1]", "method": "max"})",
                     name + "every label in labels_true must be a whole number."});
    cases.push_back({R"({"labels_true": "[0, 1, 1]", "labels_pred": "[0, 0]", "method": "max"})",
                     name + "labels_true and labels_pred must have the same length."});
    // The cases are built in a vector so that the four methods can be looped over. expect_answers
    // takes the vector like the brace lists above.
    expect_answers("ml_adjusted_mutual_information", cases);
}

// The geometric normaliser and the expected MI do not change when the two labellings swap places,
// so both directions should agree. The test allows a gap of 1e-12 rather than exact equality.
TEST(AdjustedMutualInformation, SymmetricUpToRounding) {
    const auto forward = solve_json("ml_adjusted_mutual_information",
                                    R"({"labels_true": "[0, 0, 0, 1, 1, 2, 2, 2, 3]", "labels_pred": "[1, 1, 0, 0, 2, 2, 2, 1, 0]", "method": "geometric"})");
    const auto backward = solve_json("ml_adjusted_mutual_information",
                                     R"({"labels_true": "[1, 1, 0, 0, 2, 2, 2, 1, 0]", "labels_pred": "[0, 0, 0, 1, 1, 2, 2, 2, 3]", "method": "geometric"})");
    // Each run must be solved before its value is read; on failure its message is printed.
    ASSERT_EQ(forward.outcome, "SOLVED") << forward.message;
    ASSERT_EQ(backward.outcome, "SOLVED") << backward.message;
    // value is optional, and both runs must hold one before the two are compared.
    ASSERT_TRUE(forward.value.has_value() && backward.value.has_value());
    EXPECT_NEAR(*forward.value, *backward.value, 1e-12);
}

// The question texts name each procedure and its arguments in words. Each text must give the same
// JSON that the direct cases above expect for those inputs.
TEST(LabellingAgreementProcedures, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {"ml_rand_index", "ml_normalized_mutual_information", "ml_homogeneity_completeness_v_measure",
         "ml_adjusted_mutual_information"},
        {
            {"Adjusted Rand index: labels_true = [0, 0, 1, 1, 2, 2], labels_pred = [0, 0, 1, 1, 1, 1]",
             R"({"rand_index":0.733333333333,"adjusted_rand_index":0.444444444444,"fowlkes_mallows":0.654653670708})"},
            {"Adjusted Rand index: labels_true = [0, 0, 0, 1, 1, 1], labels_pred = [0, 0, 1, 1, 2, 2]",
             R"({"rand_index":0.666666666667,"adjusted_rand_index":0.242424242424,"fowlkes_mallows":0.471404520791})"},
            {"Normalized mutual information: labels_true = [0, 0, 1, 1, 2, 2], labels_pred = [0, 0, 1, 1, 1, 1], method = arithmetic",
             R"({"nmi":0.733680436651,"mutual_information":0.636514168295})"},
            {"Normalized mutual information: labels_true = [0, 0, 0, 1, 1, 1], labels_pred = [1, 1, 0, 0, 0, 0], method = geometric",
             R"({"nmi":0.479138767492,"mutual_information":0.318257084147})"},
            {"V-measure: labels_true = [0, 0, 1, 1, 2, 2], labels_pred = [0, 0, 1, 1, 1, 1], beta = 1",
             R"({"homogeneity":0.579380164286,"completeness":1.0,"v_measure":0.733680436651})"},
            {"V-measure: labels_true = [0, 0, 0, 1, 1, 1], labels_pred = [0, 0, 1, 1, 2, 2], beta = 1",
             R"({"homogeneity":0.666666666667,"completeness":0.420619835714,"v_measure":0.515803742979})"},
            {"Adjusted mutual information: labels_true = [0, 0, 1, 1, 2, 2], labels_pred = [0, 0, 1, 1, 1, 1], method = arithmetic",
             R"({"ami":0.615384615385,"expected_mi":0.266835671996,"mutual_information":0.636514168295})"},
            {"Adjusted mutual information: labels_true = [0, 0, 0, 1, 1, 1, 2, 2, 2], labels_pred = [0, 0, 1, 1, 2, 2, 2, 0, 1], method = max",
             R"({"ami":-0.037037037037,"expected_mi":0.33629923055,"mutual_information":0.308065413582})"},
        });
}

TEST(LabellingAgreementProcedures, SecondRunsRepeatTheFirstExactly) {
    // The inputs repeat worked examples, given through the native argument helpers: labellings as
    // vectors, method as text and beta as a plain number.
    const std::vector<ResidualCase> cases = {
        {"ml_rand_index", {{"labels_true", vector_arg({0, 0, 1, 1, 2, 2})}, {"labels_pred", vector_arg({0, 0, 1, 1, 1, 1})}}},
        {"ml_normalized_mutual_information",
         {{"labels_true", vector_arg({0, 0, 1, 1, 2, 2})}, {"labels_pred", vector_arg({0, 0, 1, 1, 1, 1})}, {"method", text_arg("geometric")}}},
        {"ml_homogeneity_completeness_v_measure",
         {{"labels_true", vector_arg({0, 0, 1, 1, 2, 2})}, {"labels_pred", vector_arg({0, 0, 1, 1, 1, 1})}, {"beta", number_arg(0.5)}}},
        {"ml_adjusted_mutual_information",
         {{"labels_true", vector_arg({0, 0, 0, 1, 1, 1, 2, 2, 2})}, {"labels_pred", vector_arg({0, 0, 1, 1, 2, 2, 2, 0, 1})},
          {"method", text_arg("max")}}},
    };
    // The helper is handed every case at once and checks each solved result's residual.
    expect_zero_residuals(cases);
    // A rejection is the whole answer.
    const zv::NativeResult rejected = orbista::solve_native(
        "ml_adjusted_mutual_information",
        {{"labels_true", vector_arg({0, 1})}, {"labels_pred", vector_arg({0, 1})}, {"method", text_arg("min")}});
    // A refused input gives the Rejected variant, not Solved. Its message is the bare text,
    // without the prefix and the final period seen through solve.
    const auto* message = std::get_if<zv::NativeResult::Rejected>(&rejected.data);
    ASSERT_NE(message, nullptr);
    // Labels [0,1] on both sides with min give MI = E[MI] = norm = ln 2, the undefined case.
    EXPECT_EQ(message->message, "the adjusted mutual information is undefined (normaliser equals the expected MI)");
}

}  // namespace

}  // namespace clustering_agreement_test
