// Distances and cosine similarity through solve on the built-in model (answers
// computed once with CPython's math), their rejections in order, and the
// squared-distance kernel that clustering and its metrics share.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <zv/native/native_result.hpp>
#include <zv/native/procedure_arg.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace distance_metrics_test {

namespace {

using procedure_test::Case;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::kNaN;

// The procedure key that every test in this file solves or calls, naming the distance-metrics
// capability.
constexpr const char* kKey = "ml_distance_metrics";

TEST(DistanceMetricsAnswers, MeasureBothVectors) {
    // Each case pairs JSON inputs, with each vector given as a string, with the full answer text.
    // In the first case x − z = [−3, −4, 0], which gives euclidean √25 = 5, manhattan 7 and
    // chebyshev 4. The dot product is 4 + 12 + 9 = 25.
    const std::vector<Case> cases = {
        // 25 / (sqrt(14) · sqrt(61)).
        {R"({"x": "[1, 2, 3]", "z": "[4, 6, 3]"})",
         R"({"euclidean":5.0,"manhattan":7.0,"chebyshev":4.0,"cosine_similarity":0.855482388536,"cosine_distance":0.144517611464})"},
        {R"({"x": "[1, 0]", "z": "[1, 1]"})",
         R"({"euclidean":1.0,"manhattan":1.0,"chebyshev":1.0,"cosine_similarity":0.707106781187,"cosine_distance":0.292893218813})"},
        // The similarity is 0.9999999999999998 before rounding, and the
        // distance is formed from it.
        {R"({"x": "[1, 1]", "z": "[1, 1]"})",
         R"({"euclidean":0.0,"manhattan":0.0,"chebyshev":0.0,"cosine_similarity":1.0,"cosine_distance":2.22044604925e-16})"},
        {R"({"x": "[1, 2]", "z": "[-1, -2]"})",
         R"({"euclidean":4.472135955,"manhattan":6.0,"chebyshev":4.0,"cosine_similarity":-1.0,"cosine_distance":2.0})"},
        {R"({"x": "[1, 0]", "z": "[0, 1]"})",
         R"({"euclidean":1.41421356237,"manhattan":2.0,"chebyshev":1.0,"cosine_similarity":0.0,"cosine_distance":1.0})"},
        // Never a negative zero.
        {R"({"x": "[-1, 0]", "z": "[0, -1]"})",
         R"({"euclidean":1.41421356237,"manhattan":2.0,"chebyshev":1.0,"cosine_similarity":0.0,"cosine_distance":1.0})"},
        {R"({"x": "[3]", "z": "[-4]"})",
         R"({"euclidean":7.0,"manhattan":7.0,"chebyshev":7.0,"cosine_similarity":-1.0,"cosine_distance":2.0})"},
        {R"({"x": "[0.1, 0.2, 0.3]", "z": "[0.3, -0.2, 0.1]"})",
         R"({"euclidean":0.489897948557,"manhattan":0.8,"chebyshev":0.4,"cosine_similarity":0.142857142857,"cosine_distance":0.857142857143})"},
    };
    // Solves every case under kKey and compares the result with the expected answer or rejection
    // text.
    expect_answers(kKey, cases);
}

TEST(DistanceMetricsAnswers, DocumentedQuestionsGiveTheirWorkedAnswers) {
    // Fails on any documented SOLVED question for this key that is missing from the table, and on
    // any table entry that no form documents. These two questions must therefore be exactly the
    // documented ones.
    documented_answers::expect_documented_answers(
        {kKey},
        {
            {"Distance metrics: x = [1, 2, 3], z = [4, 6, 3]",
             R"({"euclidean":5.0,"manhattan":7.0,"chebyshev":4.0,"cosine_similarity":0.855482388536,"cosine_distance":0.144517611464})"},
            {"Distance metrics: x = [1, 0], z = [1, 1]",
             R"({"euclidean":1.0,"manhattan":1.0,"chebyshev":1.0,"cosine_similarity":0.707106781187,"cosine_distance":0.292893218813})"},
        });
    // For the first worked question, the single solved value is the first output, euclidean, with
    // the value 5.0.
    const zv::SolveResult answer = solve_json(kKey, R"({"x": "[1, 2, 3]", "z": "[4, 6, 3]"})");
    EXPECT_EQ(answer.solved_for, "euclidean");
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(*answer.value, 5.0);
}

TEST(DistanceMetricsAnswers, RejectInTheOrderOfTheirChecks) {
    const std::string prefix = "INVALID_INPUT: Distances and cosine similarity between two vectors: ";
    // The same rejection text is given whichever vector is all zeros.
    const std::string zero = prefix + "cosine similarity needs two non-zero vectors.";
    // Overflow is judged on the sums themselves: 1e200² = 1e400 is past the double range. So is
    // 1e154² + 1e154² = 2e308, and so is (2e154)² = 4e308 for the difference in the last case.
    const std::string overflow = prefix + "the vectors are too large in magnitude (a sum of squares or products overflows).";
    const std::vector<Case> cases = {
        {R"({"x": "[0, 0]", "z": "[1, 1]"})", zero},
        {R"({"x": "[1, 1]", "z": "[0, 0]"})", zero},
        // The length test comes before the norms.
        {R"({"x": "[0, 0]", "z": "[1, 1, 1]"})", prefix + "x and z must have the same length."},
        // Norms beyond the double range would give a similarity of 0 or NaN.
        {R"({"x": "[1e200]", "z": "[1]"})", overflow},
        {R"({"x": "[1e154, 1e154]", "z": "[1e154, -1e154]"})", overflow},
        {R"({"x": "[1e154]", "z": "[-1e154]"})", overflow},
    };
    expect_answers(kKey, cases);
    // A missing x leaves the request incomplete, so the outcome is NEEDS_INPUT rather than a
    // rejection.
    EXPECT_EQ(solve_json(kKey, R"({"z": "[4, 6, 3]"})").outcome, "NEEDS_INPUT");
}

// These cases call the entry point directly with runtime values, bypassing solve. The messages
// show that x is checked for count and then finiteness before z is looked at, and that the length
// comparison comes last. For example, when both vectors hold NaN, only x is reported.
TEST(DistanceMetricsAnswers, DirectCallsCheckXBeforeZ) {
    struct DirectCase {
        RuntimeValue x, z;
        // The rejection text that expect_rejection must find for this pair.
        std::string message;
    };
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), floats({1}), "x needs at least 1 values"},
        {zv::int_value(3), floats({1}), "x needs at least 1 values"},
        {floats({kNaN}), floats({kNaN}), "every value in x must be a finite number"},
        {floats({1}), zv::list_value({}), "z needs at least 1 values"},
        {floats({1, 2}), floats({INFINITY, 0}), "every value in z must be a finite number"},
        {floats({1, 2}), floats({1}), "x and z must have the same length"},
    };
    for (const DirectCase& c : cases) {
        expect_rejection(orbista::ml_distance_metrics({c.x, c.z}), c.message);
    }
    // Passes typed vectors through the native dispatch path, which must report a solved result
    // with a residual of exactly zero.
    const zv::NativeResult result = orbista::solve_native(
        kKey, {{"x", zv::ProcedureArg{zv::ProcedureArg::Vector{{0.1, 0.2, 0.3}}}},
               {"z", zv::ProcedureArg{zv::ProcedureArg::Vector{{0.3, -0.2, 0.1}}}}});
    const auto* solved = std::get_if<zv::NativeResult::Solved>(&result.data);
    ASSERT_NE(solved, nullptr);
    EXPECT_EQ(solved->residual, 0.0);
}

TEST(SquaredDistanceKernel, SumsSquaredDifferencesOfPairedCoordinates) {
    struct KernelCase {
        RuntimeValue a, b;
        // The value_repr text expected for the kernel's result.
        const char* repr;
    };
    // Builds a list of exact Int values, so that integer coordinates can be compared with float
    // ones.
    const auto ints = [](std::vector<std::int64_t> ns) {
        std::vector<RuntimeValue> items;
        for (std::int64_t n : ns) items.push_back(zv::int_value(n));
        return zv::list_value(std::move(items));
    };
    // Worked values: [1.5, 2.5, 9] against [0.5, 0.5] gives 1² + 2² = 5, with the 9 left unpaired.
    // The tuple (0.5, 1) against [0.25, −1] gives 0.0625 + 4 = 4.0625. Float rounding turns 0.04 +
    // 0 + 0.04 into 0.07999999999999999.
    const std::vector<KernelCase> cases = {
        {ints({0, 0}), ints({3, 4}), "25.0"},  // a Float also for integer coordinates
        {floats({0, 0}), floats({3, 4}), "25.0"},
        {floats({1.5, 2.5, 9}), floats({0.5, 0.5}), "5.0"},
        {floats({0.1, 0.2, 0.3}), floats({0.3, 0.2, 0.1}), "0.07999999999999999"},
        {zv::list_value({}), zv::list_value({}), "0.0"},
        {ints({1, 2, 3}), ints({1, 2}), "0.0"},  // the unpaired coordinate is ignored
        {zv::tuple_value({zv::float_value(0.5), zv::int_value(1)}), floats({0.25, -1}), "4.0625"},
        // The exact squares of Fractions are rounded once, in the sum.
        {zv::list_value({zv::fraction_value(zv::rational_from_ints(1, 3))}), ints({0}), "0.1111111111111111"},
    };
    for (const KernelCase& c : cases) {
        const auto d = orbista::squared_distance(c.a, c.b);
        ASSERT_TRUE(d.has_value()) << c.repr;
        EXPECT_EQ(zv::value_repr(*d), c.repr);
    }
    // A string coordinate and a non-iterable argument both fail with a Type error instead of
    // yielding a number.
    const auto not_numbers = orbista::squared_distance(zv::list_value({zv::str_value("a")}), ints({1}));
    ASSERT_FALSE(not_numbers.has_value());
    EXPECT_EQ(not_numbers.error().kind, zv::ErrorKind::Type);
    const auto not_iterable = orbista::squared_distance(zv::int_value(1), ints({1}));
    ASSERT_FALSE(not_iterable.has_value());
    EXPECT_EQ(not_iterable.error().kind, zv::ErrorKind::Type);
    // Floats and exact Ints of the same values take one work step per pair.
    const std::uint64_t start = zv::work_counter();
    ASSERT_TRUE(orbista::squared_distance(floats({1, 2, 3}), floats({4, 5, 6})).has_value());
    const std::uint64_t float_steps = zv::work_counter() - start;
    ASSERT_TRUE(orbista::squared_distance(ints({1, 2, 3}), ints({4, 5, 6})).has_value());
    // Three pairs cost three steps, whether the coordinates are Floats or Ints.
    EXPECT_EQ(float_steps, 3u);
    EXPECT_EQ(zv::work_counter() - start - float_steps, 3u);
    // Squaring 1e200 exceeds the double range, so the kernel reports an Overflow error instead of
    // returning infinity.
    const auto too_large = orbista::squared_distance(floats({1e200}), floats({0}));
    ASSERT_FALSE(too_large.has_value());
    EXPECT_EQ(too_large.error().kind, zv::ErrorKind::Overflow);
}

}  // namespace

}  // namespace distance_metrics_test
