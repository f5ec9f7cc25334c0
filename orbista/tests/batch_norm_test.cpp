// Batch normalisation in training mode through solve on the built-in model:
// exact batch means and biased variances, one square root per feature, and
// the rejections in the order they are tested. Expected numbers from the
// worked examples and from CPython 3.11 with fractions.Fraction and math.sqrt.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace batch_norm_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::solve_json;
using procedure_test::expect_answers;
using rejections::expect_rejections;
using zv::RuntimeValue;
using zv_test::kNaN;

constexpr const char* kKey = "ml_batch_norm_forward";

TEST(BatchNormForward, DocumentedAnswers) {
    documented_answers::expect_documented_answers(
        {kKey},
        {
            // Rows -sqrt(1.5), 0, sqrt(1.5); variances 8/3 and 32/3.
            {"Batch normalization: X = [[1, 2], [3, 6], [5, 10]], gamma = [1, 1], beta = [0, 0], eps = 0",
             R"({"output":[[-1.22474487139,-1.22474487139],[0.0,0.0],[1.22474487139,1.22474487139]],"batch_mean":[3.0,6.0],"batch_var":[2.66666666667,10.6666666667]})"},
            // A value equal to its column's mean gives that column's beta.
            {"Batch normalization: X = [[0.5, -1, 2], [1.5, 0, 2.5], [2.5, 1, 1]], gamma = [1, 0.5, 2], beta = [0, 1, -1], eps = 1e-05",
             R"({"output":[[-1.22473568591,0.387632157046,-0.465484388475],[0.0,1.0,1.1380624461],[1.22473568591,1.61236784295,-3.67257805763]],"batch_mean":[1.5,0.0,1.83333333333],"batch_var":[0.666666666667,0.666666666667,0.388888888889]})"},
        });
}

TEST(BatchNormForward, ExactMeansAndBiasedVariances) {
    const std::vector<Case> cases = {
        // The documented check with eps = 1: first row -sqrt(12/11), -sqrt(48/35).
        {R"({"X": "[[1, 2], [3, 6], [5, 10]]", "gamma": "[1, 1]", "beta": "[0, 0]", "eps": 1})",
         R"({"output":[[-1.04446593573,-1.17108008754],[0.0,0.0],[1.04446593573,1.17108008754]],"batch_mean":[3.0,6.0],"batch_var":[2.66666666667,10.6666666667]})"},
        // Divided by n, not n - 1.
        {R"({"X": "[[0], [1]]", "gamma": "[1]", "beta": "[0]", "eps": 0})",
         R"({"output":[[-1.0],[1.0]],"batch_mean":[0.5],"batch_var":[0.25]})"},
        // A running float sum would lose the 1: the mean is 1/3.
        {R"({"X": "[[1e16], [1], [-1e16]]", "gamma": "[1]", "beta": "[0]", "eps": 0})",
         R"({"output":[[1.22474487139],[8.16496580928e-17],[-1.22474487139]],"batch_mean":[0.333333333333],"batch_var":[6.66666666667e+31]})"},
        // A constant column with eps > 0: variance 0, output beta.
        {R"({"X": "[[2, 1], [2, 3]]", "gamma": "[1, 3]", "beta": "[0.5, -1]", "eps": 1e-05})",
         R"({"output":[[0.5,-3.99998500011],[0.5,1.99998500011]],"batch_mean":[2.0,2.0],"batch_var":[0.0,1.0]})"},
        {R"({"X": "[[3, 1], [4, 3], [5, 8]]", "gamma": "[2, 1]", "beta": "[1, 0]", "eps": 0.5})",
         R"({"output":[[-0.851640199545,-0.990867388614],[1.0,-0.330289129538],[2.85164019955,1.32115651815]],"batch_mean":[4.0,4.0],"batch_var":[0.666666666667,8.66666666667]})"},
    };
    expect_answers(kKey, cases);
}

// Independent values: NumPy (X.mean(0), X.var(0), gamma (X - mean) /
// sqrt(var + eps) + beta), the means and variances exact with fractions.
TEST(BatchNormForward, AgreesWithNumPy) {
    const std::vector<Case> cases = {
        {R"({"X": [[0.5, -1.2, 3.0], [1.5, 0.3, -2.0], [-0.25, 2.2, 1.0], [2.0, 0.0, 0.5]], "gamma": [1.0, 0.5, -2.0], "beta": [0.0, 1.0, 0.25], "eps": 0.001})",
         R"({"output":[[-0.500951689853,0.374889743406,-2.41665681754],[0.644080744097,0.989752290876,3.19735753517],[-1.35972601532,1.76857818434,-0.171051076453],[1.21659696107,0.866779781382,0.390350358818]],"batch_mean":[0.9375,0.325,0.625],"batch_var":[0.76171875,1.486875,3.171875]})"},
        {R"({"X": [[0.001, 1000000.0], [0.002, -1000000.0], [0.004, 3000000.0]], "gamma": [2.0, 1.0], "beta": [-1.0, 0.0], "eps": 0.0})",
         R"({"output":[[-3.1380899353,0.0],[-1.53452248382,-1.22474487139],[1.67261241912,1.22474487139]],"batch_mean":[0.00233333333333,1000000.0],"batch_var":[1.55555555556e-6,2666666666670.0]})"},
        {R"({"X": [[1.0], [2.0], [3.0], [4.0], [100.0]], "gamma": [1.0], "beta": [0.0], "eps": 1e-05})",
         R"({"output":[[-0.538284614875],[-0.512652014167],[-0.487019413459],[-0.46138681275],[1.99934285525]],"batch_mean":[22.0],"batch_var":[1522.0]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kKey, c.inputs)), c.expected) << c.inputs;
}

// Columns whose entries differ so much in magnitude that their digits over one
// power of two do not fit in machine words: the statistics stay exact (big
// integers, or Fractions where those decline) and every value is the double
// the Fraction steps give. Expected values from CPython 3.11 with
// fractions.Fraction and math.sqrt, rounded to 12 significant digits.
TEST(BatchNormForward, WideColumnsStayExact) {
    const std::vector<Case> cases = {
        // Entries from 7.25e-5 to 1000.12: 72 bits over one power of two.
        {R"({"X": [[0.00123457, 1000.12], [1000.12, -3.5], [-3.5, 7.25e-05], [7.25e-05, 0.00123457]], "gamma": [1, 0.5], "beta": [0, -1], "eps": 1e-05})",
         R"({"output":[[-0.574654464597,-0.133979300878],[1.73204139824,-1.29136489441],[-0.582729788825,-1.28732857241],[-0.574657144821,-1.2873272323]],"batch_mean":[249.155326768,249.155326768],"batch_var":[187984.689244,187984.689244]})"},
        // 1e-30 beside 2.5, eps 0.
        {R"({"X": [[1e-30, 2.5], [2.5, 1e-30], [-0.75, 3.0]], "gamma": [2, -1], "beta": [0.25, 0], "eps": 0.0})",
         R"({"output":[[-0.589664201466,-0.508000508001],[3.00889666196,1.397001397],[-1.66923246049,-0.889000889001]],"batch_mean":[0.583333333333,1.83333333333],"batch_var":[1.93055555556,1.72222222222]})"},
        // A constant column (variance 0, output beta) beside a wide one, eps 0.5.
        {R"({"X": [[4.0, 1e-20], [4.0, 123456.789], [4.0, -0.001]], "gamma": [1, 1], "beta": [0.5, 0], "eps": 0.5})",
         R"({"output":[[0.5,-0.707106772543],[0.5,1.41421356227],[0.5,-0.707106789726]],"batch_mean":[4.0,41152.2626667],"batch_var":[0.0,3387017527.48]})"},
        // eps 2^-1074, a thousand binary places below the variances.
        {R"({"X": [[1e-15, -2.0], [3.0, 1e-18], [-7.0, 5.5]], "gamma": [1, 3], "beta": [0, 0], "eps": 5e-324})",
         R"({"output":[[0.31822291367,-2.995853488],[1.03422446943,-1.10373549558],[-1.3524473831,4.09958898358]],"batch_mean":[-1.33333333333,1.16666666667],"batch_var":[17.5555555556,10.0555555556]})"},
        // A variance below the smallest double, made positive by eps.
        {R"({"X": [[0.0], [1e-170]], "gamma": [1], "beta": [0], "eps": 1e-05})",
         R"({"output":[[-1.58113883008e-168],[1.58113883008e-168]],"batch_mean":[5e-171],"batch_var":[0.0]})"},
        // Twelve rows of magnitudes 1e-3 to 1e5.
        {R"({"X": [[-0.005, 0.0], [-13000.0, 1000.0126953125], [240.0, 2000.0087890625], [-4.0, 0.0048828125], [-0.003, 1000.0009765625], [340000.0, 2000.013671875], [-3000.0, 0.009765625], [7.0, 1000.005859375], [0.44, 2000.001953125], [-0.002, 0.0146484375], [17000.0, 1000.0107421875], [-470.0, 2000.0068359375]], "gamma": [0.5, -2], "beta": [1, 0.125], "eps": 1e-08})",
         R"({"output":[[0.849202326678,2.57450768334],[0.780169879375,0.124987441584],[0.8504767989,-2.32449213482],[0.849181112467,2.57449572294],[0.849202337298,0.125016146535],[2.654667054,-2.32450409522],[0.833271782339,2.57448376254],[0.849239524561,0.125004186139],[0.849204689712,-2.32447539027],[0.849202342608,2.57447180215],[0.939475588267,0.124992225742],[0.846706563789,-2.32448735066]],"batch_mean":[28397.7858333,1000.00756836],"batch_var":[8865838973.53,666666.99221]})"},
    };
    expect_answers(kKey, cases);
}

// An integer eps beyond the doubles' integers is taken exactly (Fraction
// values): var + eps = 9007199254740993 + 14/9.
TEST(BatchNormForward, IntegerEpsBeyondTheDoublesStaysExact) {
    const std::vector<Case> cases = {
        {R"({"X": "[[1], [2], [4]]", "gamma": "[1]", "beta": "[0]", "eps": 9007199254740993})",
         R"({"output":[[-1.40489495036e-8],[-3.51223737591e-9],[1.75611868795e-8]],"batch_mean":[2.33333333333],"batch_var":[1.55555555556]})"},
    };
    expect_answers(kKey, cases);
}

// The statistics take integers over one power of two where the digits fit
// (any eps that lines up with the variances within 127 bits, 1e-5 included)
// and Fractions otherwise; both roads count the same work steps for the same
// shape, pinned here for a 3 x 3 batch (readers included).
TEST(BatchNormForward, WorkStepsDoNotDependOnTheRoad) {
    const auto batch = [](double corner) {
        return zv::list_value({zv::float_list_value(std::vector<double>{corner, -1, 2}),
                               zv::float_list_value(std::vector<double>{1.5, 0, 2.5}),
                               zv::float_list_value(std::vector<double>{2.5, 1, 1})});
    };
    const RuntimeValue gamma = zv::float_list_value(std::vector<double>{1, 0.5, 2});
    const RuntimeValue beta = zv::float_list_value(std::vector<double>{0, 1, -1});
    struct Road {
        const char* label;
        double corner;
        double eps;
    };
    const std::vector<Road> roads = {
        {"words, eps 1e-5", 0.5, 1e-5},
        {"words, eps 0", 0.5, 0.0},
        {"words, eps 2", 0.5, 2.0},
        // eps 2^-1074 lies 1000 binary places below the variances.
        {"fractions, smallest eps", 0.5, 5e-324},
        // 1e-30 and 2.5 need more than 60 bits over one power of two.
        {"fractions, wide column", 1e-30, 1e-5},
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.label);
        const std::uint64_t before = zv::work_counter();
        const zv::Result<RuntimeValue> result =
            orbista::ml_batch_norm_forward({batch(road.corner), gamma, beta, zv::float_value(road.eps)});
        const std::uint64_t steps = zv::work_counter() - before;
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(steps, 80u);
    }
}

TEST(BatchNormForward, Rejections) {
    const std::string name = "INVALID_INPUT: Batch normalisation forward pass (training mode): ";
    const std::string per_column = name + "gamma and beta need one entry per column (feature) of X.";
    const std::vector<Case> cases = {
        {R"({"X": "[[1, 2]]", "gamma": "[1, 1]", "beta": "[0, 0]", "eps": -1})", name + "X needs at least 2 rows."},
        {R"({"X": "[[1, 2], [3, 4]]", "gamma": "[1]", "beta": "[0, 0]", "eps": -1})", per_column},
        {R"({"X": "[[1, 2], [3, 4]]", "gamma": "[1, 1]", "beta": "[0, 0, 0]", "eps": 0})", per_column},
        {R"({"X": "[[1, 2], [3, 4]]", "gamma": "[1, 1]", "beta": "[0, 0]", "eps": -1e-05})", name + "eps must be >= 0."},
        {R"({"X": "[[1, 2], [1, 4]]", "gamma": "[1, 1]", "beta": "[0, 0]", "eps": 0})",
         name + "a feature has zero variance and eps = 0."},
        // A positive variance too small for a double cannot be divided by.
        {R"({"X": "[[0], [5e-324]]", "gamma": "[1]", "beta": "[0]", "eps": 0})",
         name + "a feature's variance is too small to represent as a double and eps = 0."},
        // An exact variance of 1e616 has no double.
        {R"({"X": "[[1e308], [-1e308]]", "gamma": "[1]", "beta": "[0]", "eps": 0})", name + "batch_var is too large to represent."},
        // The same past the words: 1e200 beside 1e-200.
        {R"({"X": "[[1e200, 1], [1e-200, 2]]", "gamma": "[1, 1]", "beta": "[0, 0]", "eps": 1e-05})",
         name + "batch_var is too large to represent."},
    };
    expect_answers(kKey, cases);
}

TEST(BatchNormForward, DirectCallsCheckVectorsBeforeEps) {
    const RuntimeValue X = zv::list_value({zv::float_list_value(std::vector<double>{1, 2}),
                                           zv::float_list_value(std::vector<double>{3, 4})});
    const RuntimeValue two = zv::float_list_value(std::vector<double>{1, 1});
    auto call = [](RuntimeValue x, RuntimeValue gamma, RuntimeValue beta, RuntimeValue eps) {
        return orbista::ml_batch_norm_forward({x, gamma, beta, eps});
    };
    const std::vector<std::pair<zv::Result<RuntimeValue>, std::string>> cases = {
        {call(X, zv::float_list_value(std::vector<double>{kNaN}), zv::float_list_value(std::vector<double>{kNaN}),
              zv::float_value(kNaN)),
         "every value in gamma must be a finite number"},
        {call(X, two, zv::list_value({}), zv::float_value(kNaN)), "beta needs at least 1 values"},
        {call(X, two, two, zv::float_value(kNaN)), "eps must be a finite number"},
        {call(X, two, two, zv::float_value(std::numeric_limits<double>::infinity())), "eps must be a finite number"},
        {call(X, two, two, zv::bool_value(false)), "eps must be a finite number"},
        {call(zv::list_value({zv::float_list_value(std::vector<double>{1})}), two, two, zv::float_value(0.0)),
         "X needs at least 2 rows"},
    };
    expect_rejections(cases);
}

}  // namespace

}  // namespace batch_norm_test
