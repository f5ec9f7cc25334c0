// Gaussian, multinomial and Bernoulli naive Bayes through solve on the built-in
// model (answers computed once with CPython's fractions and math), their
// rejections in the order they are tested, and the shared input checks and
// posterior step called directly for what the engine's typed reading never
// lets through.
#include "documented_answers_support.hpp"
#include "native_runs_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/dispatch.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/procedures/classical_algorithms/naive_bayes_kernels.hpp>

#include <zv/native/native_result.hpp>
#include <zv/native/procedure_arg.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace naive_bayes_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::matrix_arg;
using native_runs::number_arg;
using native_runs::vector_arg;
using procedure_test::KeyedCase;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejection;
using zv::RuntimeValue;
using zv_test::floats;
using zv_test::kNaN;
using zv_test::rows;

// Procedure keys; the multinomial and Bernoulli ones also take alpha, the additive smoothing.
constexpr const char* kGaussian = "ml_gaussian_naive_bayes";
constexpr const char* kMultinomial = "ml_multinomial_naive_bayes";
constexpr const char* kBernoulli = "ml_bernoulli_naive_bayes";

// Second Gaussian case: class 0 has mean 1 and population variance 0.08/3, and class 1 has mean
// 9.2/3 and variance 0.26/9. At x = 2 the squared deviations over the variances are 37.5 and about
// 39.4, so class 0 wins with 0.7276. Relabelling the classes as 2 and 5 changes only prediction
// and classes.
TEST(NaiveBayesAnswers, ClassifyAsTheWorkedExamplesSay) {
    // The second Bernoulli case matches feature probabilities (count + alpha) / (rows + 2·alpha).
    // That gives class 1 the values 2.5/3 and 1.5/3, and class 2 the values 0.5/3 and 1.5/3. For x
    // = [0, 1] the likelihoods are (1/6)(1/2) and (5/6)(1/2), so with equal priors class 1 gets
    // 1/6.
    expect_answers({
        // Gaussian: exact class means (1.2 + 0.8 is exactly 2 in binary) and
        // population variances.
        {kGaussian,
         R"({"X": "[[6, 180, 12], [5.92, 190, 11], [5.58, 170, 12], [5.92, 165, 10], [5, 100, 6], [5.5, 150, 8], [5.42, 130, 7], [5.75, 150, 9]]", "y": "[0, 0, 0, 0, 1, 1, 1, 1]", "x": "[6, 130, 8]"})",
         R"({"prediction":1,"classes":[0,1],"posteriors":[1.54428667821e-7,0.999999845571]})"},
        {kGaussian, R"({"X": "[[1], [1.2], [0.8], [3], [3.3], [2.9]]", "y": "[0, 0, 0, 1, 1, 1]", "x": "[2]"})",
         R"({"prediction":0,"classes":[0,1],"posteriors":[0.727570105482,0.272429894518]})"},
        // Other labels, same posteriors; labels written as floats are whole.
        {kGaussian, R"({"X": "[[1], [1.2], [0.8], [3], [3.3], [2.9]]", "y": "[2, 2, 2, 5, 5, 5]", "x": "[2]"})",
         R"({"prediction":2,"classes":[2,5],"posteriors":[0.727570105482,0.272429894518]})"},
        {kGaussian, R"({"X": "[[1], [1.2], [0.8], [3], [3.3], [2.9]]", "y": "[2.0, 2, 2, 5.0, 5, 5]", "x": "[2]"})",
         R"({"prediction":2,"classes":[2,5],"posteriors":[0.727570105482,0.272429894518]})"},
        // Labels sort numerically (-1 before 1), not by first appearance.
        {kGaussian, R"({"X": "[[1, 2], [3, 5], [5, 1], [7, 7], [2, 2]]", "y": "[1, 1, -1, -1, 1]", "x": "[4, 3]"})",
         R"({"prediction":1,"classes":[-1,1],"posteriors":[0.397524144851,0.602475855149]})"},
        {kGaussian, R"({"X": "[[1, 2], [3, 5], [5, 1], [7, 7], [2, 2], [4, 4]]", "y": "[2, 1, 2, 1, 2, 1]", "x": "[4, 3]"})",
         R"({"prediction":1,"classes":[1,2],"posteriors":[0.818737038969,0.181262961031]})"},
        // A variance beyond the double range: that class's density is 0 and
        // the other class takes the whole posterior.
        {kGaussian, R"({"X": "[[1e200], [-1e200], [0], [1]]", "y": "[0, 0, 1, 1]", "x": "[0]"})",
         R"({"prediction":1,"classes":[0,1],"posteriors":[0.0,1.0]})"},

        {kMultinomial,
         R"({"X": "[[2, 1, 0, 0], [1, 1, 0, 1], [0, 0, 3, 1], [0, 1, 2, 2]]", "y": "[0, 0, 1, 1]", "x": "[1, 0, 1, 0]", "alpha": 1})",
         R"({"prediction":0,"classes":[0,1],"posteriors":[0.529780564263,0.470219435737]})"},
        {kMultinomial,
         R"({"X": "[[3, 0, 1], [2, 1, 0], [0, 2, 3], [1, 3, 2], [0, 1, 4]]", "y": "[1, 1, 2, 2, 2]", "x": "[2, 1, 1]", "alpha": 0.5})",
         R"({"prediction":1,"classes":[1,2],"posteriors":[0.854392490787,0.145607509213]})"},
        // Fractional counts are counts too.
        {kMultinomial, R"({"X": "[[0.5, 1], [0, 3], [2, 0.25]]", "y": "[0, 1, 0]", "x": "[1.5, 1]", "alpha": 0.1})",
         R"({"prediction":0,"classes":[0,1],"posteriors":[0.985551097946,0.0144489020538]})"},

        {kBernoulli,
         R"({"X": "[[1, 0, 1], [1, 1, 0], [0, 1, 1], [0, 0, 1], [1, 1, 1]]", "y": "[0, 0, 1, 1, 0]", "x": "[1, 0, 0]", "alpha": 1})",
         R"({"prediction":0,"classes":[0,1],"posteriors":[0.860022396417,0.139977603583]})"},
        {kBernoulli, R"({"X": "[[1, 0], [0, 1], [1, 1], [0, 0]]", "y": "[1, 2, 1, 2]", "x": "[0, 1]", "alpha": 0.5})",
         R"({"prediction":2,"classes":[1,2],"posteriors":[0.166666666667,0.833333333333]})"},
        // Three classes, one of them with a single row.
        {kBernoulli,
         R"({"X": "[[1, 0, 1], [1, 1, 0], [0, 1, 1], [0, 0, 1], [1, 1, 1], [0, 1, 0]]", "y": "[0, 0, 1, 1, 0, 2]", "x": "[0, 1, 1]", "alpha": 0.3})",
         R"({"prediction":1,"classes":[0,1,2],"posteriors":[0.101197885799,0.776050059142,0.122752055059]})"},
    });
}

// The exact class moments must not depend on how far apart the magnitudes
// of a class's values and the query lie: a spread of two hundred decades
// needs integers of hundreds of bits, digits near 2^62 squares at the edge
// of 128 bits. Expected values: Python's Fractions of the same doubles, the
// densities in floats.
TEST(NaiveBayesAnswers, GaussianMomentsAreExactAtAnySpread) {
    // In the first case class 0 has mean 2e-100 and variance 1e-200, so the query sits on its
    // mean. Class 1 has variance 1e200, with the query about two standard deviations off, so the
    // ratio is near e^-2 · 1e-200, hence 1.35e-201. In the last case 2^62 + 1024 gives class 1 a
    // variance of 512^2, so its squared deviation near 2^122 scales to about 2^104. Class 2, of
    // variance 1, keeps 2^122, so class 1 takes everything.
    expect_answers({
        {kGaussian, R"({"X": "[[1e-100], [3e-100], [1e100], [3e100]]", "y": "[0, 0, 1, 1]", "x": "[2e-100]"})",
         R"({"prediction":0,"classes":[0,1],"posteriors":[1.0,1.35335283237e-201]})"},
        {kGaussian, R"({"X": "[[1e-100, 5], [3e-100, 7], [1e100, 5.5], [3e100, 6]]", "y": "[0, 0, 1, 1]", "x": "[2e100, 6.1]"})",
         R"({"prediction":1,"classes":[0,1],"posteriors":[0.0,1.0]})"},
        {kGaussian, R"({"X": "[[0.1], [0.7], [5.3], [100.1], [100.7], [105.3]]", "y": "[0, 0, 0, 1, 1, 1]", "x": "[52.9]"})",
         R"({"prediction":1,"classes":[0,1],"posteriors":[1.05706117349e-7,0.999999894294]})"},
        {kGaussian, R"({"X": "[[1000000000000000.5], [1000000000000001.5], [0.1], [0.3]]", "y": "[0, 0, 1, 1]", "x": "[3e14]"})",
         R"({"prediction":0,"classes":[0,1],"posteriors":[1.0,0.0]})"},
        {kGaussian, R"({"X": "[[4611686018427387904], [4611686018427388928], [1], [3]]", "y": "[1, 1, 2, 2]", "x": "[2305843009213693952]"})",
         R"({"prediction":1,"classes":[1,2],"posteriors":[1.0,0.0]})"},
    });
}

// Prose questions for all three procedures; the answers repeat the first two worked cases of each
// family above.
TEST(NaiveBayesAnswers, DocumentedQuestionsGiveTheirWorkedAnswers) {
    documented_answers::expect_documented_answers(
        {kGaussian, kMultinomial, kBernoulli},
        {
            {"Gaussian naive Bayes: X = [[6, 180, 12], [5.92, 190, 11], [5.58, 170, 12], [5.92, 165, 10], [5, 100, 6], [5.5, 150, 8], [5.42, 130, 7], [5.75, 150, 9]], y = [0, 0, 0, 0, 1, 1, 1, 1], x = [6, 130, 8]",
             R"({"prediction":1,"classes":[0,1],"posteriors":[1.54428667821e-7,0.999999845571]})"},
            {"Gaussian naive Bayes: X = [[1], [1.2], [0.8], [3], [3.3], [2.9]], y = [0, 0, 0, 1, 1, 1], x = [2]",
             R"({"prediction":0,"classes":[0,1],"posteriors":[0.727570105482,0.272429894518]})"},
            {"Multinomial naive Bayes: X = [[2, 1, 0, 0], [1, 1, 0, 1], [0, 0, 3, 1], [0, 1, 2, 2]], y = [0, 0, 1, 1], x = [1, 0, 1, 0], alpha = 1",
             R"({"prediction":0,"classes":[0,1],"posteriors":[0.529780564263,0.470219435737]})"},
            {"Multinomial naive Bayes: X = [[3, 0, 1], [2, 1, 0], [0, 2, 3], [1, 3, 2], [0, 1, 4]], y = [1, 1, 2, 2, 2], x = [2, 1, 1], alpha = 0.5",
             R"({"prediction":1,"classes":[1,2],"posteriors":[0.854392490787,0.145607509213]})"},
            {"Bernoulli naive Bayes: X = [[1, 0, 1], [1, 1, 0], [0, 1, 1], [0, 0, 1], [1, 1, 1]], y = [0, 0, 1, 1, 0], x = [1, 0, 0], alpha = 1",
             R"({"prediction":0,"classes":[0,1],"posteriors":[0.860022396417,0.139977603583]})"},
            {"Bernoulli naive Bayes: X = [[1, 0], [0, 1], [1, 1], [0, 0]], y = [1, 2, 1, 2], x = [0, 1], alpha = 0.5",
             R"({"prediction":2,"classes":[1,2],"posteriors":[0.166666666667,0.833333333333]})"},
        });
}

// The single-value form names prediction as solved_for and gives the predicted class, 0 here, as a
// double.
TEST(NaiveBayesAnswers, AnswerWithThePredictionAsValue) {
    const zv::SolveResult answer =
        solve_json(kGaussian, R"({"X": "[[1], [1.2], [0.8], [3], [3.3], [2.9]]", "y": "[0, 0, 0, 1, 1, 1]", "x": "[2]"})");
    ASSERT_EQ(answer.outcome, "SOLVED") << answer.message;
    EXPECT_EQ(answer.solved_for, "prediction");
    ASSERT_TRUE(answer.value.has_value());
    EXPECT_EQ(*answer.value, 0.0);
}

// Each case trips one check; where two could trip, the message of the check reached first is
// expected.
TEST(NaiveBayesAnswers, RejectInTheOrderOfTheirChecks) {
    const std::string gaussian = "INVALID_INPUT: Gaussian naive Bayes prediction: ";
    const std::string multinomial = "INVALID_INPUT: Multinomial naive Bayes prediction (word counts): ";
    const std::string bernoulli = "INVALID_INPUT: Bernoulli naive Bayes prediction (binary features): ";
    // The tie message is shared by all three families.
    const std::string tie = "two classes are tied (equal posteriors to within rounding).";
    // Shared checks come before a family's own: y = [0, 0] with alpha 0 is refused for its
    // classes, not its alpha. The Gaussian tie has means 2 and 6 with equal variance 1 around x =
    // 4. The pair {0, 5e-324} has a positive exact variance whose double underflows to 0. The
    // multinomial ties come from x = [0, 0], where only the equal priors remain, and from mirrored
    // counts that give 2/3 · 1/3 to each class.
    expect_answers({
        // The shared checks, each before the next.
        {kGaussian, R"({"X": "[[1], [1.2], [0.8], [3]]", "y": "[0, 0.5, 1, 1]", "x": "[2]"})",
         gaussian + "every label in y must be a whole number."},
        {kGaussian, R"({"X": "[[1, 0], [1.2, 0], [0.8, 0]]", "y": "[0, 0, 1, 1]", "x": "[2]"})",
         gaussian + "y needs one label per row of X."},
        {kGaussian, R"({"X": "[[1, 0, 1], [1.2, 0, 1], [0.8, 0, 1], [3, 1, 1]]", "y": "[0, 0, 1, 1]", "x": "[2, 1]"})",
         gaussian + "x needs one value per column of X."},
        {kGaussian, R"({"X": "[[1], [1.2]]", "y": "[0, 0]", "x": "[2]"})", gaussian + "naive Bayes needs at least two classes."},
        {kGaussian, R"({"X": "[[1], [1.2], [3]]", "y": "[3, 3, 3]", "x": "[2]"})",
         gaussian + "naive Bayes needs at least two classes."},
        // Zero variance: the documented question, and any class of one row.
        {kGaussian, R"({"X": "[[1], [1], [3], [4]]", "y": "[0, 0, 1, 1]", "x": "[2]"})",
         gaussian + "a feature has zero variance within a class (the Gaussian likelihood is undefined)."},
        {kGaussian, R"({"X": "[[1], [3], [4]]", "y": "[0, 1, 1]", "x": "[2]"})",
         gaussian + "a feature has zero variance within a class (the Gaussian likelihood is undefined)."},
        // A positive variance whose float is 0.
        {kGaussian, R"({"X": "[[0], [5e-324], [1], [2]]", "y": "[0, 0, 1, 1]", "x": "[0]"})", gaussian + "math domain error."},
        // Equal variances, query midway between the means.
        {kGaussian, R"({"X": "[[1], [3], [5], [7]]", "y": "[0, 0, 1, 1]", "x": "[4]"})", gaussian + tie},
        // Scores that are not numbers (an infinite variance against an
        // infinite squared deviation) are refused with their cause.
        {kGaussian, R"({"X": "[[1e200], [-1e200], [0], [1]]", "y": "[0, 0, 1, 1]", "x": "[1e300]"})",
         gaussian + "the class scores are not finite numbers (the inputs are too large in magnitude)."},

        // alpha first (also before a negative count), then the counts, the
        // query only after all training counts.
        {kMultinomial, R"({"X": "[[2, 1], [0, 3]]", "y": "[0, 1]", "x": "[1, 1]", "alpha": 0})",
         multinomial + "alpha (additive smoothing) must be positive."},
        {kMultinomial, R"({"X": "[[2, -1], [0, 3]]", "y": "[0, 1]", "x": "[1, 1]", "alpha": 0})",
         multinomial + "alpha (additive smoothing) must be positive."},
        {kMultinomial, R"({"X": "[[2, -1], [0, 3]]", "y": "[0, 1]", "x": "[1, 1]", "alpha": 1})",
         multinomial + "counts must be >= 0."},
        {kMultinomial, R"({"X": "[[2, 1], [0, 3]]", "y": "[0, 1]", "x": "[1, -1]", "alpha": 1})",
         multinomial + "counts must be >= 0."},
        {kMultinomial, R"({"X": "[[2, 1], [0, 3]]", "y": "[0, 1]", "x": "[0, 0]", "alpha": 1})", multinomial + tie},
        {kMultinomial, R"({"X": "[[1, 0], [0, 1]]", "y": "[0, 1]", "x": "[1, 1]", "alpha": 1})", multinomial + tie},
        {kMultinomial, R"({"X": "[[2, 1], [0, 3]]", "y": "[0, 0]", "x": "[1, 1]", "alpha": 0})",
         multinomial + "naive Bayes needs at least two classes."},
        // Counts whose total leaves the double range.
        {kMultinomial, R"({"X": "[[1e308, 1e308], [1, 2]]", "y": "[0, 1]", "x": "[1, 1]", "alpha": 1})",
         multinomial + "the counts are too large to add up."},

        {kBernoulli, R"({"X": "[[1, 0], [0, 1]]", "y": "[0, 1]", "x": "[1, 1]", "alpha": -1})",
         bernoulli + "alpha (additive smoothing) must be positive."},
        {kBernoulli, R"({"X": "[[2, 0, 1], [1, 1, 0], [0, 1, 1]]", "y": "[0, 0, 1]", "x": "[1, 0, 0]", "alpha": 1})",
         bernoulli + "features must be 0 or 1."},
        {kBernoulli, R"({"X": "[[1, 0], [0, 1]]", "y": "[0, 1]", "x": "[2, 1]", "alpha": 1})", bernoulli + "features must be 0 or 1."},
        {kBernoulli, R"({"X": "[[1, 0], [0, 1]]", "y": "[0, 1]", "x": "[0.5, 1]", "alpha": 1})",
         bernoulli + "features must be 0 or 1."},
        {kBernoulli, R"({"X": "[[1, 0], [0, 1]]", "y": "[0, 1]", "x": "[1, 1]", "alpha": 1})", bernoulli + tie},
    });
}

// Without X none of the three can be computed, so solve asks for more input rather than rejecting.
TEST(NaiveBayesAnswers, QuestionsWithoutTheMatrixNeedIt) {
    for (const auto& [key, inputs] : std::vector<std::pair<const char*, const char*>>{
             {kGaussian, R"({"y": "[0, 0, 0, 0, 1, 1, 1, 1]", "x": "[6, 130, 8]"})"},
             {kMultinomial, R"({"y": "[0, 0, 1, 1]", "x": "[1, 0, 1, 0]", "alpha": 1})"},
             {kBernoulli, R"({"y": "[0, 0, 1, 1, 0]", "x": "[1, 0, 0]", "alpha": 1})"},
         }) {
        EXPECT_EQ(solve_json(key, inputs).outcome, "NEEDS_INPUT") << key;
    }
}

// Values that never pass the engine's typed reading still get the readers'
// messages, in the readers' order.
TEST(NaiveBayesKernels, InputChecksRejectInOrder) {
    // A valid two-class base; each case below replaces one or two of X, y and x.
    const RuntimeValue X = rows({{1, 2}, {3, 4}});
    const RuntimeValue y = floats({0, 1});
    const RuntimeValue x = floats({1, 1});
    // One reader input set and the message it must produce.
    struct DirectCase {
        RuntimeValue X, y, x;
        std::string message;
    };
    // The cases fix the order of the checks. A non-list X reads as having no rows. X's NaN is
    // reported even though y is empty, so X is checked before y. When both y and x have the wrong
    // length, the per-row message for y wins.
    const std::vector<DirectCase> cases = {
        {zv::list_value({}), y, x, "X needs at least 1 rows"},
        {zv::float_value(1.0), y, x, "X needs at least 1 rows"},
        {zv::list_value({zv::list_value({})}), y, x, "X needs at least 1 columns"},
        {zv::list_value({floats({1, 2}), floats({3})}), y, x, "X must be rectangular"},
        {rows({{1, kNaN}, {3, 4}}), zv::list_value({}), x, "every entry of X must be a finite number"},
        {X, zv::list_value({}), x, "y needs at least 1 labels"},
        {X, floats({0, INFINITY}), x, "every label in y must be a finite number"},
        {X, floats({0, 0.5}), x, "every label in y must be a whole number"},
        {X, y, zv::list_value({}), "x needs at least 1 values"},
        {X, y, floats({1, kNaN}), "every value in x must be a finite number"},
        {X, floats({0, 1, 1}), floats({1}), "y needs one label per row of X"},
        {X, y, floats({1}), "x needs one value per column of X"},
        {X, floats({4, 4}), x, "naive Bayes needs at least two classes"},
    };
    for (const DirectCase& c : cases) expect_rejection(orbista::naive_bayes_check(c.X, c.y, c.x), c.message);

    // On success the reader returns X as floats, y as ints in their given order, x, and the
    // classes sorted, here -1 before 2.
    const auto read = orbista::naive_bayes_check(X, floats({2.0, -1.0}), x);
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(zv::value_repr(*read), "([[1.0, 2.0], [3.0, 4.0]], [2, -1], [1.0, 1.0], [-1, 2])");
}

TEST(NaiveBayesKernels, PosteriorStepNormalisesAndRefusesTies) {
    const RuntimeValue two_classes = zv::list_value({zv::int_value(0), zv::int_value(1)});
    // Scores are given per class in class order and normalised into posteriors.
    const auto posterior = [&](std::vector<double> scores) {
        return orbista::naive_bayes_posterior(two_classes, floats(std::move(scores)));
    };
    struct PosteriorCase {
        std::vector<double> scores;
        std::string repr;
    };
    // The first scores are the multinomial example's logs: log(1/2 · 0.4 · 0.1) = log 0.02 for
    // class 0 and log(1/2 · 1/13 · 6/13) = log(3/169) for class 1. Normalised, 0.02 / (0.02 +
    // 3/169) is 0.5298.
    const std::vector<PosteriorCase> answered = {
        {{-3.912023005428146, -4.0312864262549635},
         "{'prediction': 0, 'classes': [0, 1], 'posteriors': [0.529780564263, 0.470219435737]}"},
        // 4e-9 apart is no tie; the winner is chosen on the scores.
        {{-1.0, -1.0 + 4e-9}, "{'prediction': 1, 'classes': [0, 1], 'posteriors': [0.499999999, 0.500000001]}"},
    };
    for (const PosteriorCase& c : answered) {
        const auto result = posterior(c.scores);
        ASSERT_TRUE(result.has_value()) << c.repr << ": " << result.error().message;
        EXPECT_EQ(zv::value_repr(*result), c.repr);
    }
    // A gap of 5e-10 still counts as a tie, so the tie test's tolerance lies between this gap and
    // 4e-9.
    for (const std::vector<double>& tied : {std::vector<double>{-1.0, -1.0}, std::vector<double>{-1.0, -1.0 + 5e-10}}) {
        expect_rejection(posterior(tied), "two classes are tied (equal posteriors to within rounding)");
    }

    // A class far behind underflows to 0 without an error.
    const RuntimeValue three_classes = zv::list_value({zv::int_value(0), zv::int_value(1), zv::int_value(2)});
    // Posteriors are the softmax of the scores: e^-1 against e^-2 gives 1/(1 + e^-1) = 0.731 and
    // 0.269. The class at -800 sits e^-799 below the best, which is under the smallest double, so
    // it becomes 0.
    const auto far = orbista::naive_bayes_posterior(three_classes, floats({-1.0, -800.0, -2.0}));
    ASSERT_TRUE(far.has_value());
    EXPECT_EQ(zv::value_repr(*far), "{'prediction': 0, 'classes': [0, 1, 2], 'posteriors': [0.73105857863, 0.0, 0.26894142137]}");
    // A score of minus infinity gives that class 0 as long as another class has a finite score.
    const auto far_behind = orbista::naive_bayes_posterior(two_classes, floats({-5.0, -INFINITY}));
    ASSERT_TRUE(far_behind.has_value());
    EXPECT_EQ(zv::value_repr(*far_behind), "{'prediction': 0, 'classes': [0, 1], 'posteriors': [1.0, 0.0]}");

    const std::string not_finite = "the class scores are not finite numbers (the inputs are too large in magnitude)";
    // Refused: any NaN score, scores that are all minus infinity, and a score of plus infinity.
    expect_rejection(posterior({std::numeric_limits<double>::quiet_NaN(), -1.0}), not_finite);
    expect_rejection(posterior({-INFINITY, -INFINITY}), not_finite);
    expect_rejection(posterior({INFINITY, -1.0}), not_finite);
}

// alpha is tested only after the shared checks. NaN, infinity, a bool and numeric text are all
// refused, so neither a bool nor a string is taken as a number.
TEST(NaiveBayesKernels, AlphaMustBeAFiniteNumberFirst) {
    const RuntimeValue X = rows({{1, 2}, {0, 4}});
    const RuntimeValue y = floats({0, 1});
    const RuntimeValue x = floats({1, 1});
    // Both smoothing families keep this rule and are called through their entry pointers with four
    // runtime arguments.
    for (auto computation : {&orbista::ml_multinomial_naive_bayes, &orbista::ml_bernoulli_naive_bayes}) {
        for (const RuntimeValue& alpha : {zv::float_value(std::numeric_limits<double>::quiet_NaN()),
                                          zv::float_value(INFINITY), zv::bool_value(true), zv::str_value("1")}) {
            expect_rejection(computation({X, y, x, alpha}), "alpha must be a finite number");
        }
        // The shared checks come first.
        expect_rejection(computation({X, floats({0, 0}), x, zv::float_value(INFINITY)}),
                         "naive Bayes needs at least two classes");
    }
}

// The worked examples again, given as named native arguments instead of JSON text.
TEST(NaiveBayesKernels, SecondRunGivesResidualZero) {
    std::vector<ResidualCase> cases;
    // The Gaussian example whose posterior for class 0 is 0.7276 above.
    cases.push_back({kGaussian, {{"X", matrix_arg({{1}, {1.2}, {0.8}, {3}, {3.3}, {2.9}})}, {"y", vector_arg({0, 0, 0, 1, 1, 1})}, {"x", vector_arg({2})}}});
    cases.push_back({kMultinomial,
                     {{"X", matrix_arg({{2, 1, 0, 0}, {1, 1, 0, 1}, {0, 0, 3, 1}, {0, 1, 2, 2}})},
                      {"y", vector_arg({0, 0, 1, 1})},
                      {"x", vector_arg({1, 0, 1, 0})},
                      {"alpha", number_arg(1)}}});
    cases.push_back({kBernoulli,
                     {{"X", matrix_arg({{1, 0}, {0, 1}, {1, 1}, {0, 0}})},
                      {"y", vector_arg({1, 2, 1, 2})},
                      {"x", vector_arg({0, 1})},
                      {"alpha", number_arg(0.5)}}});
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace naive_bayes_test
