// Kernel matrices through solve on the built-in model: the RBF Gram matrix
// (unit diagonal, exact symmetry, underflow to 0.0) and the exact polynomial
// kernel, each with its rejections in the order of its checks and its
// documented questions.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace kernel_matrices_test {

namespace {

using procedure_test::KeyedCase;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejections;
using zv_test::kNaN;

// kRbf and kPoly are the procedure keys given to solve_json and to the documented-answers helper.
// kRbfRejected and kPolyRejected are the prefixes the solve path puts before each kernel's
// rejection message: the outcome first, then the procedure's title.
constexpr const char* kRbf = "ml_rbf_kernel_matrix";
constexpr const char* kPoly = "ml_polynomial_kernel";
const std::string kRbfRejected = "INVALID_INPUT: RBF (Gaussian) kernel matrix: ";
const std::string kPolyRejected = "INVALID_INPUT: Polynomial kernel: ";

TEST(RbfKernelMatrix, GramMatrixAndMeanOffDiagonal) {
    const std::vector<KeyedCase> cases = {
        // Squared distances 1, 4 and 5: the mean of e^-0.5, e^-2 and e^-2.5.
        {kRbf, R"({"X": "[[0, 0], [1, 0], [0, 2]]", "gamma": 0.5})",
         R"({"K":[[1.0,0.606530659713,0.135335283237],[0.606530659713,1.0,0.0820849986239],[0.135335283237,0.0820849986239,1.0]],"mean_offdiagonal":0.274650313858})"},
        {kRbf, R"({"X": "[[1], [2], [4]]", "gamma": 1})",
         R"({"K":[[1.0,0.367879441171,0.000123409804087],[0.367879441171,1.0,0.0183156388887],[0.000123409804087,0.0183156388887,1.0]],"mean_offdiagonal":0.128772829955})"},
        {kRbf, R"({"X": "[[0, 0, 1], [1, 2, 0], [0.5, -1, 2], [3, 0, 0]]", "gamma": 0.25})",
         R"({"K":[[1.0,0.223130160148,0.569782824731,0.0820849986239],[0.223130160148,1.0,0.0364249973374,0.135335283237],[0.569782824731,0.0364249973374,1.0,0.0600546678953],[0.0820849986239,0.135335283237,0.0600546678953,1.0]],"mean_offdiagonal":0.184468821995})"},
        // Equal points are fully similar; far points underflow to 0.0, which is no error.
        {kRbf, R"({"X": "[[0, 0], [0, 0]]", "gamma": 0.3})", R"({"K":[[1.0,1.0],[1.0,1.0]],"mean_offdiagonal":1.0})"},
        {kRbf, R"({"X": "[[0], [1]]", "gamma": 1000})", R"({"K":[[1.0,0.0],[0.0,1.0]],"mean_offdiagonal":0.0})"},
    };
    expect_answers(cases);
    // The comparison is exact. The value solve reports must be the double nearest 0.274650313858,
    // the same digits the answer text prints for mean_offdiagonal.
    const zv::SolveResult answer = solve_json(kRbf, R"({"X": "[[0, 0], [1, 0], [0, 2]]", "gamma": 0.5})");
    EXPECT_EQ(answer.solved_for, "mean_offdiagonal");
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(*answer.value, 0.274650313858);
}

TEST(RbfKernelMatrix, RejectionsInOrder) {
    // In the 1e154 case each coordinate difference squares to 1e308, which fits in a double. Their
    // sum, 2e308, passes the largest double (near 1.8e308), so the refusal also covers the summed
    // distance and not only each square.
    const std::vector<KeyedCase> cases = {
        {kRbf, R"({"X": "[[0, 0], [1, 0]]", "gamma": -1})", kRbfRejected + "gamma must be positive."},
        {kRbf, R"({"X": "[[0, 0], [1, 0]]", "gamma": 0})", kRbfRejected + "gamma must be positive."},
        // The matrix is read before gamma is looked at.
        {kRbf, R"({"X": "[[0, 0]]", "gamma": -1})", kRbfRejected + "X needs at least 2 rows."},
        // A difference whose square leaves the double range has no representable distance.
        {kRbf, R"({"X": "[[0], [1e200]]", "gamma": 1})",
         kRbfRejected + "a squared distance between two points is too large to represent in floating point."},
        {kRbf, R"({"X": "[[0, 1e154], [1e154, 0]]", "gamma": 1})",
         kRbfRejected + "a squared distance between two points is too large to represent in floating point."},
    };
    expect_answers(cases);
    // A missing X is not a rejection, so only the NEEDS_INPUT outcome is checked, not a message.
    EXPECT_EQ(solve_json(kRbf, R"({"gamma": 0.5})").outcome, "NEEDS_INPUT");

    // n x n x d coordinate differences are bounded: 501 points of 4
    // coordinates, or 1001 on a line, are refused before any entry is formed.
    const auto points = [](int count, int width) {
        // Row i holds i, i+1, …, i+width-1, so points(2, 2) builds "[[0, 1], [1, 2]]". Every row
        // is distinct and every entry is a small integer, so only the size can trigger a refusal.
        std::string text = "[";
        for (int i = 0; i < count; ++i) {
            text += i ? ", [" : "[";
            for (int j = 0; j < width; ++j) text += (j ? ", " : "") + std::to_string(i + j);
            text += "]";
        }
        return text + "]";
    };
    // 501·501·4 = 1004004 and 1001·1001·1 = 1002001, both just over 1000000. 500 points of 4
    // coordinates give exactly 1000000.
    for (const auto& [count, width] : {std::pair{501, 4}, std::pair{1001, 1}}) {
        EXPECT_EQ(answer_text(solve_json(kRbf, R"({"X": ")" + points(count, width) + R"(", "gamma": 0.5})")),
                  kRbfRejected + "the kernel matrix is too large (more than 1000000 coordinate differences).");
    }
    // The bound comes after gamma's own tests.
    EXPECT_EQ(answer_text(solve_json(kRbf, R"({"X": ")" + points(1001, 1) + R"(", "gamma": -1})")),
              kRbfRejected + "gamma must be positive.");

    // The matrix is built from runtime values rather than JSON text, so the direct calls below can
    // pass NaN, infinity or a bool, which solve's reading of the inputs would not produce.
    const zv::RuntimeValue two_points =
        zv::list_value({zv::float_list_value(std::vector<double>{0.0}), zv::float_list_value(std::vector<double>{1.0})});
    // The arguments are positional: X first, then gamma.
    auto call = [](zv::RuntimeValue x, zv::RuntimeValue gamma) {
        return orbista::ml_rbf_kernel_matrix(std::vector<zv::RuntimeValue>{std::move(x), std::move(gamma)});
    };
    // The empty X with a NaN gamma shows that the row count is checked before gamma. The NaN,
    // infinity and bool cases show that finiteness comes before positivity. A bool gets the
    // finite-number message, and -0.0 counts as not positive.
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> direct = {
        {call(zv::list_value({}), zv::float_value(kNaN)), "X needs at least 2 rows"},
        {call(two_points, zv::float_value(kNaN)), "gamma must be a finite number"},
        {call(two_points, zv::float_value(INFINITY)), "gamma must be a finite number"},
        {call(two_points, zv::bool_value(true)), "gamma must be a finite number"},
        {call(two_points, zv::float_value(-0.0)), "gamma must be positive"},
    };
    // These messages carry neither the kRbfRejected prefix nor the final period. Comparing them
    // with the solve-path texts above shows that solve adds both.
    expect_rejections(direct);
}

TEST(PolynomialKernel, ExactOnTheBinaryValuesOfTheInputs) {
    // First case: gamma·(1·3 + 2·4) + 1 = 12, and 12² = 144. The gamma -0.5 case: the dot product
    // is 2·4 + 3·5 = 23, and -0.5·23 + 0.25 = -11.25. The even degree 10 turns this into the
    // positive 11.25^10 ≈ 3.2473e10.
    const std::vector<KeyedCase> cases = {
        {kPoly, R"({"x": "[1, 2]", "z": "[3, 4]", "gamma": 1, "coef0": 1, "degree": 2})", R"({"kernel":144.0})"},
        // (0.5 * 2.5 + 2)^3 = 2197/64.
        {kPoly, R"({"x": "[1, -1, 0.5]", "z": "[2, 0, 1]", "gamma": 0.5, "coef0": 2, "degree": 3})", R"({"kernel":34.328125})"},
        // The dot product 10000000000000001 keeps its last unit; in floats the kernel would be 0.0.
        {kPoly, R"({"x": "[1e16, 1]", "z": "[1, 1]", "gamma": 1, "coef0": -1e16, "degree": 1})", R"({"kernel":1.0})"},
        // Degree 1 is the affine kernel itself.
        {kPoly, R"({"x": "[1, 2]", "z": "[3, 4]", "gamma": 1, "coef0": 1, "degree": 1})", R"({"kernel":12.0})"},
        {kPoly, R"({"x": "[1]", "z": "[-3]", "gamma": 1, "coef0": 0, "degree": 3})", R"({"kernel":-27.0})"},
        // Decimal inputs are taken at their binary values, not as tenths.
        {kPoly, R"({"x": "[0.1, 0.2]", "z": "[0.3, 0.4]", "gamma": 0.7, "coef0": 0.1, "degree": 5})",
         R"({"kernel":0.000173726604657})"},
        {kPoly, R"({"x": "[2, 3]", "z": "[4, 5]", "gamma": -0.5, "coef0": 0.25, "degree": 10})", R"({"kernel":32473210254.7})"},
        // An exact value beyond the double range cannot be answered as a number.
        {kPoly, R"({"x": "[1e300]", "z": "[1e300]", "gamma": 1, "coef0": 0, "degree": 2})",
         kPolyRejected + "kernel is too large to represent."},
    };
    expect_answers(cases);
    // As with the RBF procedure, the solve names one scalar output as its value, here kernel, and
    // compares it exactly.
    const zv::SolveResult answer = solve_json(kPoly, R"({"x": "[1, 2]", "z": "[3, 4]", "gamma": 1, "coef0": 1, "degree": 2})");
    EXPECT_EQ(answer.solved_for, "kernel");
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(*answer.value, 144.0);
}

TEST(PolynomialKernel, RejectionsInOrder) {
    // A length mismatch gets through the declared input checks and reaches the kernel, so its full
    // message comes back through solve.
    EXPECT_EQ(answer_text(solve_json(kPoly, R"({"x": "[1, 2, 3]", "z": "[3, 4]", "gamma": 1, "coef0": 1, "degree": 2})")),
              kPolyRejected + "x and z must have the same length.");
    // The declared bounds of degree stop 0 and 11 before the computation.
    EXPECT_EQ(solve_json(kPoly, R"({"x": "[1, 2]", "z": "[3, 4]", "gamma": 1, "coef0": 1, "degree": 0})").outcome, "INVALID_INPUT");
    EXPECT_EQ(solve_json(kPoly, R"({"x": "[1, 2]", "z": "[3, 4]", "gamma": 1, "coef0": 1, "degree": 11})").outcome, "INVALID_INPUT");
    // A missing x gives NEEDS_INPUT, not a rejection.
    EXPECT_EQ(solve_json(kPoly, R"({"z": "[3, 4]", "gamma": 1, "coef0": 1, "degree": 2})").outcome, "NEEDS_INPUT");

    // pair is [1, 2], and its dot product with itself is 1·1 + 2·2 = 5. The affine case at the end
    // relies on that value.
    const zv::RuntimeValue pair = zv::float_list_value(std::vector<double>{1.0, 2.0});
    // The arguments are copied into the vector, so pair stays usable for every case.
    auto call = [](zv::RuntimeValue x, zv::RuntimeValue z, zv::RuntimeValue gamma, zv::RuntimeValue coef0,
                   zv::RuntimeValue degree) {
        return orbista::ml_polynomial_kernel(std::vector<zv::RuntimeValue>{x, z, gamma, coef0, degree});
    };
    // Out-of-range integers, a whole float, a string and a 20-digit big integer all share this one
    // message, so a single check covers the degree's kind and its range.
    const std::string degree = "degree must be a whole number from 1 to 10";
    // Each case also leaves every later input invalid: NaN gamma, NaN coef0, degree 0. The
    // expected message therefore shows which check fires first. The order is x's size, then z's
    // entries, then equal lengths, then gamma, coef0 and degree.
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> cases = {
        {call(zv::list_value({}), zv::list_value({}), zv::float_value(kNaN), zv::float_value(kNaN), zv::int_value(0)),
         "x needs at least 1 values"},
        {call(pair, zv::float_list_value(std::vector<double>{kNaN, 1.0}), zv::float_value(kNaN), zv::float_value(kNaN), zv::int_value(0)),
         "every value in z must be a finite number"},
        {call(pair, zv::float_list_value(std::vector<double>{1.0}), zv::float_value(kNaN), zv::float_value(kNaN), zv::int_value(0)),
         "x and z must have the same length"},
        {call(pair, pair, zv::float_value(kNaN), zv::float_value(kNaN), zv::int_value(0)), "gamma must be a finite number"},
        {call(pair, pair, zv::float_value(1.0), zv::float_value(-INFINITY), zv::int_value(0)), "coef0 must be a finite number"},
        {call(pair, pair, zv::float_value(1.0), zv::float_value(1.0), zv::int_value(0)), degree},
        {call(pair, pair, zv::float_value(1.0), zv::float_value(1.0), zv::int_value(11)), degree},
        // A whole float is not an integer kind.
        {call(pair, pair, zv::float_value(1.0), zv::float_value(1.0), zv::float_value(2.0)), degree},
        {call(pair, pair, zv::float_value(1.0), zv::float_value(1.0), zv::str_value("2")), degree},
        {call(pair, pair, zv::float_value(1.0), zv::float_value(1.0),
              zv::int_value_from_bigint(zv::BigInteger("100000000000000000000"))),
         degree},
    };
    expect_rejections(cases);
    // True is the integer 1: the affine kernel 1·5 + 1.
    const auto affine = call(pair, pair, zv::float_value(1.0), zv::float_value(1.0), zv::bool_value(true));
    ASSERT_TRUE(affine.has_value());
    // A direct call returns a dict keyed 'kernel'. Its repr shows the float 6.0 even though the
    // degree was given as a bool.
    EXPECT_EQ(zv::value_repr(*affine), "{'kernel': 6.0}");
}

TEST(PolynomialKernel, DocumentedQuestionsOfBothKernels) {
    // The question texts name the procedure and its inputs. Their answers must match the solve
    // cases above digit for digit, for both kernels.
    documented_answers::expect_documented_answers(
        {kRbf, kPoly},
        {
            {"RBF kernel matrix: X = [[0, 0], [1, 0], [0, 2]], gamma = 0.5",
             R"({"K":[[1.0,0.606530659713,0.135335283237],[0.606530659713,1.0,0.0820849986239],[0.135335283237,0.0820849986239,1.0]],"mean_offdiagonal":0.274650313858})"},
            {"RBF kernel matrix: X = [[1], [2], [4]], gamma = 1",
             R"({"K":[[1.0,0.367879441171,0.000123409804087],[0.367879441171,1.0,0.0183156388887],[0.000123409804087,0.0183156388887,1.0]],"mean_offdiagonal":0.128772829955})"},
            {"Polynomial kernel: x = [1, 2], z = [3, 4], gamma = 1, coef0 = 1, degree = 2", R"({"kernel":144.0})"},
            {"Polynomial kernel: x = [1, -1, 0.5], z = [2, 0, 1], gamma = 0.5, coef0 = 2, degree = 3", R"({"kernel":34.328125})"},
        });
    // The message is spelled out in full here, so this line also checks the kRbfRejected prefix
    // that the other tests build on.
    EXPECT_EQ(answer_text(solve_json(kRbf, R"({"X": "[[0, 0], [1, 0]]", "gamma": -1})")),
              "INVALID_INPUT: RBF (Gaussian) kernel matrix: gamma must be positive.");
}

}  // namespace

}  // namespace kernel_matrices_test
