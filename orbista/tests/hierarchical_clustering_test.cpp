// Agglomerative clustering through solve on the built-in model: the merge
// heights of the four linkages, the tie rule (single linkage takes the first
// pair in order, the others reject), the point cap, and the documented
// questions with every documented variant solved.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/solve/solve.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace hierarchical_clustering_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;
using rejections::expect_rejections;

constexpr const char* kKey = "ml_hierarchical_clustering";
const std::string kRejected = "INVALID_INPUT: Agglomerative hierarchical clustering merge heights: ";
// This is the full answer text expected from complete, average and Ward linkage when tied
// candidates leave the merge order ambiguous.
const std::string kTie = kRejected + "two merges are tied at the same distance (the order is ambiguous).";

// X is spliced into the JSON unescaped as its text form, so it must contain no double quotes.
std::string request(const std::string& x, const std::string& method) {
    return R"({"X": ")" + x + R"(", "method": ")" + method + R"("})";
}

// Both arguments are number text already formatted as the answer prints them.
std::string heights(const std::string& list, const std::string& last) {
    return R"({"heights":)" + list + R"(,"final_height":)" + last + "}";
}

// expected holds one answer per linkage, in the order of methods in the test below. Each answer is
// either a heights JSON or a rejection text.
struct Case {
    std::string x;
    // single, complete, average, ward
    std::vector<std::string> expected;
};

TEST(HierarchicalClustering, MergeHeightsOfTheFourLinkages) {
    const std::vector<std::string> methods = {"single", "complete", "average", "ward"};
    // In the first case the pairs at 1.0 and 1.5 merge first. The two pair clusters then join at
    // 4.0 under single linkage (the nearest points, (0,0) and (4,0)) and at sqrt(18.25) = 4.272
    // under complete linkage. Average linkage gives the mean of 4, 4.123, 4.272 and 4.031, which
    // is 4.107. For [[0],[1],[3]], Ward gives sqrt(2*2*1/3) * 2.5 = 2.88675 from the centroid gap
    // 0.5 to 3.
    const std::vector<Case> cases = {
        {"[[0, 0], [0, 1], [4, 0], [4, 1.5], [10, 10]]",
         {heights("[1.0,1.5,4.0,10.4043260233]", "10.4043260233"),
          heights("[1.0,1.5,4.27200187266,14.1421356237]", "14.1421356237"),
          heights("[1.0,1.5,4.10655909311,12.415497371]", "12.415497371"),
          heights("[1.0,1.5,5.66789202438,15.5892591229]", "15.5892591229")}},
        // One merge needs no tie test.
        {"[[0, 0], [3, 4]]", {heights("[5.0]", "5.0"), heights("[5.0]", "5.0"), heights("[5.0]", "5.0"), heights("[5.0]", "5.0")}},
        {"[[0], [1], [3]]",
         {heights("[1.0,2.0]", "2.0"), heights("[1.0,3.0]", "3.0"), heights("[1.0,2.5]", "2.5"),
          heights("[1.0,2.88675134595]", "2.88675134595")}},
        // Two pairs at distance 1: single linkage merges (0, 1) first, the others cannot choose.
        {"[[0], [1], [2]]", {heights("[1.0,1.0]", "1.0"), kTie, kTie, kTie}},
        {"[[0, 0], [0, 1], [5, 0], [5, 1]]", {heights("[1.0,1.0,5.0]", "5.0"), kTie, kTie, kTie}},
        // Duplicate points merge at 0.0; the next candidate is far enough above it.
        {"[[0, 1], [0, 1], [4, 0], [4, 1.5], [10, 10]]",
         {heights("[0.0,1.5,4.03112887415,10.4043260233]", "10.4043260233"),
          heights("[0.0,1.5,4.12310562562,13.4536240471]", "13.4536240471"),
          heights("[0.0,1.5,4.07711724988,12.2433694768]", "12.2433694768"),
          heights("[0.0,1.5,5.66789202438,15.350081433]", "15.350081433")}},
        {"[[0], [0], [1e-150]]",
         {heights("[0.0,1e-150]", "1e-150"), heights("[0.0,1e-150]", "1e-150"), heights("[0.0,1e-150]", "1e-150"),
          heights("[0.0,1.15470053838e-150]", "1.15470053838e-150")}},
        {"[[1, 1], [1, 1], [1, 1]]", {heights("[0.0,0.0]", "0.0"), kTie, kTie, kTie}},
        // The tie tolerance is relative 1e-12: a runner-up 5e-13 above the best is a tie,
        // one 1e-12 above (a little more once both are doubles) is not.
        {"[[0], [1], [2.0000000000005]]", {heights("[1.0,1.0]", "1.0"), kTie, kTie, kTie}},
        {"[[0], [1], [2.000000000001]]",
         {heights("[1.0,1.0]", "1.0"), heights("[1.0,2.0]", "2.0"), heights("[1.0,1.5]", "1.5"),
          heights("[1.0,1.73205080757]", "1.73205080757")}},
        {"[[0], [1e150], [3e150]]",
         {heights("[1e+150,2e+150]", "2e+150"), heights("[1e+150,3e+150]", "3e+150"), heights("[1e+150,2.5e+150]", "2.5e+150"),
          heights("[1e+150,2.88675134595e+150]", "2.88675134595e+150")}},
    };
    // Each point set is solved once per linkage, and the failure message names the X and the
    // method.
    for (const Case& c : cases) {
        for (std::size_t m = 0; m < methods.size(); ++m) {
            EXPECT_EQ(answer_text(solve_json(kKey, request(c.x, methods[m]))), c.expected[m]) << c.x << " " << methods[m];
        }
    }
}

// With 40 points there are 39 merges, and the last single-linkage gap is 39^2 - 38^2 = 77.
TEST(HierarchicalClustering, FortyPointsAtMost) {
    // Points at the squares 0, 1, 4, ..., 39^2: the gaps 1, 3, 5, ... are merged in order.
    std::string forty = "[";
    std::string gaps = "[";
    for (int i = 0; i < 40; ++i) {
        // The leading comma is omitted only before the first point.
        forty += (i ? ", [" : "[") + std::to_string(i * i) + "]";
        // Gaps are written with ".0" to match how float heights print, and a comma precedes every
        // gap but the first.
        if (i) gaps += (i > 1 ? "," : "") + std::to_string(2 * i - 1) + ".0";
    }
    gaps += "]";
    EXPECT_EQ(answer_text(solve_json(kKey, request(forty + "]", "single"))), heights(gaps, "77.0"));
    EXPECT_EQ(answer_text(solve_json(kKey, request(forty + "]", "ward"))),
              heights("[1.0,4.04145188433,7.0,11.0,15.0,16.7829278336,19.0,23.0,27.0,31.0,35.0,36.7695526217,39.0,43.0,"
                      "47.0,51.0,55.0,59.0,59.3969696197,63.0,67.0,71.0,75.0,79.0569415042,82.0243866176,104.651803616,"
                      "127.279220614,132.213211644,149.906637612,172.53405461,195.161471607,200.0,328.0,404.064351311,"
                      "456.0,468.773577185,1108.7434329,2117.4342965,3271.93826348]",
                      "3271.93826348"));
    // A 41st point takes the set past the cap and is rejected.
    EXPECT_EQ(answer_text(solve_json(kKey, request(forty + ", [2000]]", "single"))), kRejected + "at most 40 points.");
    // A single point leaves nothing to merge.
    EXPECT_EQ(answer_text(solve_json(kKey, request("[[1, 2]]", "single"))), kRejected + "X needs at least 2 rows.");
}

TEST(HierarchicalClustering, RejectsWhatTheEngineLetsThrough) {
    // The squared difference 1e400 is beyond the largest double.
    EXPECT_EQ(answer_text(solve_json(kKey, request("[[0], [1e200]]", "average"))),
              kRejected + "a squared distance between two points is too large to represent in floating point.");
    // A difference that is itself inf squares to inf without an overflow.
    EXPECT_EQ(answer_text(solve_json(kKey, request("[[1e308], [-1e308]]", "single"))),
              kRejected + "a squared distance between two points is too large to represent in floating point.");
    // Ward squares the distances again: (2 * 1.3e154) * 1.3e154 overflows,
    // where the average of the same distances does not.
    EXPECT_EQ(answer_text(solve_json(kKey, request("[[0], [1], [1.3e154]]", "ward"))),
              kRejected + "a Ward distance between clusters is too large to represent in floating point.");
    // Average linkage averages the distances 1.3e154 and 1.3e154 - 1, which round to the same
    // double, so no square of them is taken.
    EXPECT_EQ(answer_text(solve_json(kKey, request("[[0], [1], [1.3e154]]", "average"))),
              heights("[1.0,1.3e+154]", "1.3e+154"));
    // Only the four linkage names are accepted.
    EXPECT_EQ(solve_json(kKey, request("[[0], [1]]", "median")).outcome, "INVALID_INPUT");
    EXPECT_EQ(solve_json(kKey, R"({"method": "single"})").outcome, "NEEDS_INPUT");
    // Besides the answer text, solve reports final_height as the quantity solved for, with the
    // last merge height as its number.
    const zv::SolveResult answer = solve_json(kKey, request("[[0, 0], [0, 1], [4, 0], [4, 1.5], [10, 10]]", "single"));
    EXPECT_EQ(answer.solved_for, "final_height");
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_DOUBLE_EQ(*answer.value, 10.4043260233);
}

// The reader's messages, in order, for values only a direct call can pass.
TEST(HierarchicalClustering, DirectCallsReadTheMatrixFirst) {
    // The matrix goes straight to the procedure with method "single", bypassing the text reader.
    auto call = [](zv::RuntimeValue x) {
        return orbista::ml_hierarchical_clustering(std::vector<zv::RuntimeValue>{std::move(x), zv::str_value("single")});
    };
    const zv::RuntimeValue row = zv::float_list_value(std::vector<double>{1.0, 2.0});
    // A string is not read as a matrix here, so it fails the row count first. A row that is a bare
    // float, or empty, fails the column check. A bool entry is not accepted as a number.
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> cases = {
        {call(zv::str_value("[[0], [1]]")), "X needs at least 2 rows"},
        {call(zv::list_value({row, zv::float_value(1.0)})), "X needs at least 1 columns"},
        {call(zv::list_value({zv::list_value({}), zv::list_value({})})), "X needs at least 1 columns"},
        {call(zv::list_value({row, zv::float_list_value(std::vector<double>{1.0})})), "X must be rectangular"},
        {call(zv::list_value({row, zv::list_value({zv::float_value(1.0), zv::bool_value(true)})})),
         "every entry of X must be a finite number"},
    };
    expect_rejections(cases);
}

TEST(HierarchicalClustering, DocumentedQuestionsAndTheirVariantsSolve) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Hierarchical clustering: X = [[0, 0], [0, 1], [4, 0], [4, 1.5], [10, 10]], method = single",
             heights("[1.0,1.5,4.0,10.4043260233]", "10.4043260233")},
            {"Hierarchical clustering: X = [[0, 0], [0, 1], [4, 0], [4, 1.5], [10, 10]], method = ward",
             heights("[1.0,1.5,5.66789202438,15.5892591229]", "15.5892591229")},
        });
    // Each documented variant of this procedure must solve.
    int variants = 0;
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(orbista::builtin_model())) {
        // Forms of other procedures are skipped.
        if (form.key != kKey) continue;
        for (const zv_test::StatedQuestion& check : form.checks) {
            const zv::SolveResult answer = zv::solve(orbista::builtin_model(), check.request);
            EXPECT_EQ(answer.outcome, "SOLVED") << check.question << ": " << answer.message;
            ++variants;
        }
    }
    // The count ensures the loop ran, so an empty set of forms cannot pass unnoticed.
    EXPECT_GT(variants, 0);
}

}  // namespace

}  // namespace hierarchical_clustering_test
