// The margin losses (binary hinge, multi-class hinge, triplet margin loss)
// through solve on the built-in model: the documented questions and their
// checks, the exact treatment of the margin itself, the rejections in the
// order they are tested, and direct calls for values the engine's typed
// reading never lets through. Expected values come from a plain Python
// reference (fractions.Fraction for the hinge losses, math.fsum and
// math.sqrt for the distances) rounded as the answers are.
#include "loss_and_gradient_checks_support.hpp"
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

namespace margin_losses_test {

namespace {

using native_runs::ResidualCase;
using native_runs::expect_zero_residuals;
using native_runs::matrix_arg;
using native_runs::number_arg;
using native_runs::vector_arg;
using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::rejection_of;
using zv_test::floats;
using zv_test::kNaN;
using zv_test::rows;

// Each documented question changes one number of a base example, and the answer shows whether that
// entry matters. In the first hinge example, y·f is 2, 0.5, 0.3 and −0.8, so the terms are 0, 0.5,
// 0.7 and 1.8, giving a mean of 0.75. Raising the first score to 3 changes nothing, because y·f =
// 2 already costs zero. Changing −0.5 to −0.79 cuts that term to 0.21, so the mean becomes 2.71/4
// = 0.6775. Any label of 2 or −2 is refused outright.
TEST(MlMarginLossesDocumented, QuestionsAndChecksAnswerAsDocumented) {
    // The three procedure names are passed together with the question/answer pairs. Multi-class
    // entries that move a wrong class which is neither the best wrong class nor within 1 of the
    // true score (for example −0.5 to −0.79 in row 0) keep both answers unchanged. In the triplet
    // example, an anchor of [1, 0] makes both distances 1, so the loss equals the margin.
    loss_and_gradient_checks::expect_documented_questions_and_checks(
        {"ml_hinge_loss", "ml_multiclass_hinge_loss", "ml_triplet_loss"},
        {
            {R"(Hinge loss: y_true = [1, -1, 1, -1], scores = [2, -0.5, 0.3, 0.8])", R"({"hinge":0.75,"squared_hinge":0.995,"n_violations":3})"},
            {R"(Hinge loss: y_true = [2, -1, 1, -1], scores = [2, -0.5, 0.3, 0.8])", R"(INVALID_INPUT: Hinge and squared hinge loss: labels must be -1 or +1.)"},
            {R"(Hinge loss: y_true = [1, -2, 1, -1], scores = [2, -0.5, 0.3, 0.8])", R"(INVALID_INPUT: Hinge and squared hinge loss: labels must be -1 or +1.)"},
            {R"(Hinge loss: y_true = [1, -1, 2, -1], scores = [2, -0.5, 0.3, 0.8])", R"(INVALID_INPUT: Hinge and squared hinge loss: labels must be -1 or +1.)"},
            {R"(Hinge loss: y_true = [1, -1, 1, -2], scores = [2, -0.5, 0.3, 0.8])", R"(INVALID_INPUT: Hinge and squared hinge loss: labels must be -1 or +1.)"},
            {R"(Hinge loss: y_true = [1, -1, 1, -1], scores = [3, -0.5, 0.3, 0.8])", R"({"hinge":0.75,"squared_hinge":0.995,"n_violations":3})"},
            {R"(Hinge loss: y_true = [1, -1, 1, -1], scores = [2, -0.79, 0.3, 0.8])", R"({"hinge":0.6775,"squared_hinge":0.943525,"n_violations":3})"},
            {R"(Hinge loss: y_true = [1, -1, 1, -1], scores = [2, -0.5, 0.51, 0.8])", R"({"hinge":0.6975,"squared_hinge":0.932525,"n_violations":3})"},
            {R"(Hinge loss: y_true = [1, -1, 1, -1], scores = [2, -0.5, 0.3, 1.20])", R"({"hinge":0.85,"squared_hinge":1.395,"n_violations":3})"},
            {R"(Hinge loss: y_true = [1, 1, -1], scores = [0.9, 1.5, -2])", R"({"hinge":0.0333333333333,"squared_hinge":0.00333333333333,"n_violations":1})"},
            {R"(Hinge loss: y_true = [2, 1, -1], scores = [0.9, 1.5, -2])", R"(INVALID_INPUT: Hinge and squared hinge loss: labels must be -1 or +1.)"},
            {R"(Hinge loss: y_true = [1, 2, -1], scores = [0.9, 1.5, -2])", R"(INVALID_INPUT: Hinge and squared hinge loss: labels must be -1 or +1.)"},
            {R"(Hinge loss: y_true = [1, 1, -2], scores = [0.9, 1.5, -2])", R"(INVALID_INPUT: Hinge and squared hinge loss: labels must be -1 or +1.)"},
            {R"(Hinge loss: y_true = [1, 1, -1], scores = [1.33, 1.5, -2])", R"({"hinge":0.0,"squared_hinge":0.0,"n_violations":0})"},
            {R"(Hinge loss: y_true = [1, 1, -1], scores = [0.9, 2.16, -2])", R"({"hinge":0.0333333333333,"squared_hinge":0.00333333333333,"n_violations":1})"},
            {R"(Hinge loss: y_true = [1, 1, -1], scores = [0.9, 1.5, -3])", R"({"hinge":0.0333333333333,"squared_hinge":0.00333333333333,"n_violations":1})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]])", R"({"crammer_singer":0.433333333333,"weston_watkins":0.2})"},
            {R"(Multiclass hinge loss: y_true = [1, 1, 2], D = [[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]])", R"({"crammer_singer":1.03333333333,"weston_watkins":0.422222222222})"},
            {R"(Multiclass hinge loss: y_true = [0, 2, 2], D = [[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]])", R"({"crammer_singer":0.3,"weston_watkins":0.133333333333})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 3], D = [[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]])", R"(INVALID_INPUT: Multi-class hinge loss (Crammer-Singer and Weston-Watkins): every label must be a column index of D (0 to K-1).)"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.74, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]])", R"({"crammer_singer":0.4,"weston_watkins":0.188888888889})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.51, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]])", R"({"crammer_singer":0.503333333333,"weston_watkins":0.223333333333})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.3, -0.79], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]])", R"({"crammer_singer":0.433333333333,"weston_watkins":0.2})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.3, -0.5], [0.65, 0.9, 1.1], [-0.2, 0.1, 2]])", R"({"crammer_singer":0.433333333333,"weston_watkins":0.227777777778})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.3, -0.5], [0.4, 1.33, 1.1], [-0.2, 0.1, 2]])", R"({"crammer_singer":0.29,"weston_watkins":0.104444444444})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.3, -0.5], [0.4, 0.9, 1.61], [-0.2, 0.1, 2]])", R"({"crammer_singer":0.603333333333,"weston_watkins":0.256666666667})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.37, 0.1, 2]])", R"({"crammer_singer":0.433333333333,"weston_watkins":0.2})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.24, 2]])", R"({"crammer_singer":0.433333333333,"weston_watkins":0.2})"},
            {R"(Multiclass hinge loss: y_true = [0, 1, 2], D = [[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 3]])", R"({"crammer_singer":0.433333333333,"weston_watkins":0.2})"},
            {R"(Multiclass hinge loss: y_true = [2, 0], D = [[0.5, 0.2, 0.4], [1, 1.5, -1]])", R"({"crammer_singer":1.3,"weston_watkins":0.566666666667})"},
            {R"(Multiclass hinge loss: y_true = [3, 0], D = [[0.5, 0.2, 0.4], [1, 1.5, -1]])", R"(INVALID_INPUT: Multi-class hinge loss (Crammer-Singer and Weston-Watkins): every label must be a column index of D (0 to K-1).)"},
            {R"(Multiclass hinge loss: y_true = [2, 1], D = [[0.5, 0.2, 0.4], [1, 1.5, -1]])", R"({"crammer_singer":0.8,"weston_watkins":0.4})"},
            {R"(Multiclass hinge loss: y_true = [2, 0], D = [[0.79, 0.2, 0.4], [1, 1.5, -1]])", R"({"crammer_singer":1.445,"weston_watkins":0.615})"},
            {R"(Multiclass hinge loss: y_true = [2, 0], D = [[0.5, 0.37, 0.4], [1, 1.5, -1]])", R"({"crammer_singer":1.3,"weston_watkins":0.595})"},
            {R"(Multiclass hinge loss: y_true = [2, 0], D = [[0.5, 0.2, 0.65], [1, 1.5, -1]])", R"({"crammer_singer":1.175,"weston_watkins":0.483333333333})"},
            {R"(Multiclass hinge loss: y_true = [2, 0], D = [[0.5, 0.2, 0.4], [2, 1.5, -1]])", R"({"crammer_singer":0.8,"weston_watkins":0.4})"},
            {R"(Multiclass hinge loss: y_true = [2, 0], D = [[0.5, 0.2, 0.4], [1, 2.16, -1]])", R"({"crammer_singer":1.63,"weston_watkins":0.676666666667})"},
            {R"(Multiclass hinge loss: y_true = [2, 0], D = [[0.5, 0.2, 0.4], [1, 1.5, -2]])", R"({"crammer_singer":1.3,"weston_watkins":0.566666666667})"},
            {R"(Triplet loss: anchor = [0, 0], positive = [1, 1], negative = [2, 0], margin = 1)", R"({"loss":0.414213562373,"d_ap":1.41421356237,"d_an":2.0})"},
            {R"(Triplet loss: anchor = [1, 0], positive = [1, 1], negative = [2, 0], margin = 1)", R"({"loss":1.0,"d_ap":1.0,"d_an":1.0})"},
            {R"(Triplet loss: anchor = [0, 1], positive = [1, 1], negative = [2, 0], margin = 1)", R"({"loss":0.0,"d_ap":1.0,"d_an":2.2360679775})"},
            {R"(Triplet loss: anchor = [0, 0], positive = [2, 1], negative = [2, 0], margin = 1)", R"({"loss":1.2360679775,"d_ap":2.2360679775,"d_an":2.0})"},
            {R"(Triplet loss: anchor = [0, 0], positive = [1, 2], negative = [2, 0], margin = 1)", R"({"loss":1.2360679775,"d_ap":2.2360679775,"d_an":2.0})"},
            {R"(Triplet loss: anchor = [0, 0], positive = [1, 1], negative = [3, 0], margin = 1)", R"({"loss":0.0,"d_ap":1.41421356237,"d_an":3.0})"},
            {R"(Triplet loss: anchor = [0, 0], positive = [1, 1], negative = [2, 1], margin = 1)", R"({"loss":0.178145584873,"d_ap":1.41421356237,"d_an":2.2360679775})"},
            {R"(Triplet loss: anchor = [0, 0], positive = [1, 1], negative = [2, 0], margin = 2)", R"({"loss":1.41421356237,"d_ap":1.41421356237,"d_an":2.0})"},
            {R"(Triplet loss: anchor = [1, 2, 3], positive = [1.5, 2, 2], negative = [0, 3, 3.5], margin = 0.5)", R"({"loss":0.11803398875,"d_ap":1.11803398875,"d_an":1.5})"},
            {R"(Triplet loss: anchor = [2, 2, 3], positive = [1.5, 2, 2], negative = [0, 3, 3.5], margin = 0.5)", R"({"loss":0.0,"d_ap":1.11803398875,"d_an":2.29128784748})"},
            {R"(Triplet loss: anchor = [1, 3, 3], positive = [1.5, 2, 2], negative = [0, 3, 3.5], margin = 0.5)", R"({"loss":0.88196601125,"d_ap":1.5,"d_an":1.11803398875})"},
            {R"(Triplet loss: anchor = [1, 2, 4], positive = [1.5, 2, 2], negative = [0, 3, 3.5], margin = 0.5)", R"({"loss":1.06155281281,"d_ap":2.06155281281,"d_an":1.5})"},
            {R"(Triplet loss: anchor = [1, 2, 3], positive = [2.16, 2, 2], negative = [0, 3, 3.5], margin = 0.5)", R"({"loss":0.531535177526,"d_ap":1.53153517753,"d_an":1.5})"},
            {R"(Triplet loss: anchor = [1, 2, 3], positive = [1.5, 3, 2], negative = [0, 3, 3.5], margin = 0.5)", R"({"loss":0.5,"d_ap":1.5,"d_an":1.5})"},
            {R"(Triplet loss: anchor = [1, 2, 3], positive = [1.5, 2, 3], negative = [0, 3, 3.5], margin = 0.5)", R"({"loss":0.0,"d_ap":0.5,"d_an":1.5})"},
            {R"(Triplet loss: anchor = [1, 2, 3], positive = [1.5, 2, 2], negative = [1, 3, 3.5], margin = 0.5)", R"({"loss":0.5,"d_ap":1.11803398875,"d_an":1.11803398875})"},
            {R"(Triplet loss: anchor = [1, 2, 3], positive = [1.5, 2, 2], negative = [0, 4, 3.5], margin = 0.5)", R"({"loss":0.0,"d_ap":1.11803398875,"d_an":2.29128784748})"},
            {R"(Triplet loss: anchor = [1, 2, 3], positive = [1.5, 2, 2], negative = [0, 3, 4.89], margin = 0.5)", R"({"loss":0.0,"d_ap":1.11803398875,"d_an":2.36052960159})"},
            {R"(Triplet loss: anchor = [1, 2, 3], positive = [1.5, 2, 2], negative = [0, 3, 3.5], margin = 0.79)", R"({"loss":0.40803398875,"d_ap":1.11803398875,"d_an":1.5})"},
        });
}

// Each argument is a JSON string that holds a Python-style list. Accepted answers come first, then
// rejections in the order the procedure tests them.
TEST(MlHingeLoss, ExactAtTheMarginAndRejectsInOrder) {
    // This is the common prefix of every rejection text for the binary hinge loss. Each case
    // appends only its own reason.
    const std::string name = "INVALID_INPUT: Hinge and squared hinge loss: ";
    // In the base case, squared_hinge is (0 + 0.25 + 0.49 + 3.24)/4 = 0.995. n_violations counts
    // samples with y·f below 1: three here, since the first sample has y·f = 2. Labels written as
    // 1.0 and −1.0 are taken as whole numbers. In the −1e200/1e200 case, each hinge term is about
    // 1e200, which fits in a double, but its square, 1e400, does not. So only squared_hinge forces
    // the rejection.
    expect_answers("ml_hinge_loss", {
        {R"({"y_true": "[1, -1, 1, -1]", "scores": "[2, -0.5, 0.3, 0.8]"})", R"({"hinge":0.75,"squared_hinge":0.995,"n_violations":3})"},
        // The exact value 1 − 0.9 of the double 0.9, divided by 3.
        {R"({"y_true": "[1, 1, -1]", "scores": "[0.9, 1.5, -2]"})", R"({"hinge":0.0333333333333,"squared_hinge":0.00333333333333,"n_violations":1})"},
        {R"({"y_true": "[1, 1, -1]", "scores": "[1.33, 1.5, -2]"})", R"({"hinge":0.0,"squared_hinge":0.0,"n_violations":0})"},
        // y·f exactly 1 is no violation; the largest double below 1 is one.
        {R"({"y_true": "[1, -1]", "scores": "[1, -1]"})", R"({"hinge":0.0,"squared_hinge":0.0,"n_violations":0})"},
        {R"({"y_true": "[1, -1]", "scores": "[0.9999999999999999, -1]"})", R"({"hinge":5.55111512313e-17,"squared_hinge":6.16297582204e-33,"n_violations":1})"},
        {R"({"y_true": "[1.0, -1.0]", "scores": "[0.5, 0.5]"})", R"({"hinge":1.0,"squared_hinge":1.25,"n_violations":2})"},
        {R"({"y_true": "[1, 0, 1]", "scores": "[2, -0.5, 0.3]"})", name + "labels must be -1 or +1."},
        // The labels are judged before the scores are read.
        {R"({"y_true": "[1, 0, 1]", "scores": "[2, -0.5]"})", name + "labels must be -1 or +1."},
        {R"({"y_true": "[1, 2]", "scores": "[0.5, 0.5]"})", name + "labels must be -1 or +1."},
        {R"({"y_true": "[1, 0.5]", "scores": "[0.5, 0.5]"})", name + "every label in y_true must be a whole number."},
        {R"({"y_true": "[1, 1]", "scores": "[0.5, 0.5]"})", name + "both classes (-1 and +1) must occur."},
        {R"({"y_true": "[-1, -1]", "scores": "[0.5, 0.5]"})", name + "both classes (-1 and +1) must occur."},
        // Lengths are compared before both classes are looked for.
        {R"({"y_true": "[1, 1]", "scores": "[0.5, 0.5, 1]"})", name + "y_true and scores must have the same length."},
        // The exact mean of the squares exceeds the double range.
        {R"({"y_true": "[1, -1]", "scores": "[-1e200, 1e200]"})", name + "squared_hinge is too large to represent."},
    });
}

// Crammer-Singer averages max(0, 1 + best wrong score − true score) over the rows. Weston-Watkins
// sums that hinge over every wrong class, divides by K, then averages. Tracing the four-column
// case: row 0 gives CS 1+4−1 = 4 and WW 2+3+4 = 9. Row 1 gives CS 1+4−3 = 2 and WW 2+0+0 = 2. So
// CS is (4+2)/2 = 3 and WW is 11/2/4 = 1.375.
TEST(MlMulticlassHingeLoss, BestWrongClassAndAllWrongClasses) {
    // This is the common prefix of every multi-class rejection. It is kept separate so each case
    // lists only the specific reason.
    const std::string name = "INVALID_INPUT: Multi-class hinge loss (Crammer-Singer and Weston-Watkins): ";
    // The label 2.0 is accepted like 2, since only its whole-number value is tested. The labels −1
    // and 3 are both refused with the same range message. With only two columns, the column
    // minimum fires even though label 2 would also be out of range. So K is always at least 3 when
    // a loss is computed.
    expect_answers("ml_multiclass_hinge_loss", {
        {R"({"y_true": "[0, 1, 2]", "D": "[[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]]"})", R"({"crammer_singer":0.433333333333,"weston_watkins":0.2})"},
        {R"({"y_true": "[2, 0]", "D": "[[0.5, 0.2, 0.4], [1, 1.5, -1]]"})", R"({"crammer_singer":1.3,"weston_watkins":0.566666666667})"},
        // Two wrong classes with hinge 1 each, divided by K = 3 (not K − 1).
        {R"({"y_true": "[0]", "D": "[[0, 0, 0]]"})", R"({"crammer_singer":1.0,"weston_watkins":0.666666666667})"},
        {R"({"y_true": "[2.0]", "D": "[[0, 0, 0]]"})", R"({"crammer_singer":1.0,"weston_watkins":0.666666666667})"},
        // A true score ahead by at least 1 (exactly 1 included) costs nothing.
        {R"({"y_true": "[1]", "D": "[[0, 2, 1]]"})", R"({"crammer_singer":0.0,"weston_watkins":0.0})"},
        {R"({"y_true": "[1]", "D": "[[0, 1, 0]]"})", R"({"crammer_singer":0.0,"weston_watkins":0.0})"},
        {R"({"y_true": "[0, 1]", "D": "[[1, 2, 3, 4], [4, 3, 2, 1]]"})", R"({"crammer_singer":3.0,"weston_watkins":1.375})"},
        {R"({"y_true": "[0, 1, 3]", "D": "[[1.2, 0.3, -0.5], [0.4, 0.9, 1.1], [-0.2, 0.1, 2]]"})", name + "every label must be a column index of D (0 to K-1)."},
        {R"({"y_true": "[-1, 0]", "D": "[[1, 2, 3], [4, 3, 2]]"})", name + "every label must be a column index of D (0 to K-1)."},
        {R"({"y_true": "[0, 1.5]", "D": "[[1, 2, 3, 4], [4, 3, 2, 1]]"})", name + "every label in y_true must be a whole number."},
        // The column minimum is tested before any label's range.
        {R"({"y_true": "[0, 1, 2]", "D": "[[1, 2], [3, 4]]"})", name + "D needs at least 3 columns."},
        {R"({"y_true": "[0, 1, 2]", "D": "[[1, 2, 3], [3, 4, 5]]"})", name + "y_true and the rows of D must have the same length."},
    });
}

// The loss is max(0, d_ap − d_an + margin), using Euclidean distances. For the first case, d_ap =
// √2 ≈ 1.414 and d_an = 2, so the loss is 1.414 − 2 + 1 ≈ 0.414.
TEST(MlTripletLoss, EuclideanDistancesAndTheMargin) {
    // This is the common prefix of every triplet rejection. The cases below add only the reason
    // text.
    const std::string name = "INVALID_INPUT: Triplet margin loss: ";
    // Here margin is a bare JSON number, while the three embeddings are list strings. When all
    // three points coincide, both distances are 0 and the loss is exactly the margin. In the
    // [1e154, 1e154] case, each square (1e308) fits in a double, but their sum (2e308) does not.
    // In the 1e308/−1e308 case, the difference itself is already infinite before squaring.
    expect_answers("ml_triplet_loss", {
        {R"({"anchor": "[0, 0]", "positive": "[1, 1]", "negative": "[2, 0]", "margin": 1})", R"({"loss":0.414213562373,"d_ap":1.41421356237,"d_an":2.0})"},
        {R"({"anchor": "[1, 2, 3]", "positive": "[1.5, 2, 2]", "negative": "[0, 3, 3.5]", "margin": 0.5})", R"({"loss":0.11803398875,"d_ap":1.11803398875,"d_an":1.5})"},
        // A negative difference is clipped to the zero; both distances are
        // still reported.
        {R"({"anchor": "[0, 0]", "positive": "[1, 1]", "negative": "[2, 0]", "margin": 0})", R"({"loss":0.0,"d_ap":1.41421356237,"d_an":2.0})"},
        {R"({"anchor": "[1, 2]", "positive": "[1, 2]", "negative": "[1, 2]", "margin": 0})", R"({"loss":0.0,"d_ap":0.0,"d_an":0.0})"},
        {R"({"anchor": "[1, 2]", "positive": "[1, 2]", "negative": "[1, 2]", "margin": 1})", R"({"loss":1.0,"d_ap":0.0,"d_an":0.0})"},
        {R"({"anchor": "[0, 0]", "positive": "[1, 1, 1]", "negative": "[2, 0]", "margin": 1})", name + "anchor, positive and negative must have the same length."},
        {R"({"anchor": "[0, 0]", "positive": "[1, 1]", "negative": "[2]", "margin": 1})", name + "anchor, positive and negative must have the same length."},
        {R"({"anchor": "[0, 0]", "positive": "[1, 1]", "negative": "[2, 0]", "margin": -0.5})", name + "the margin must be >= 0."},
        // Finiteness is tested before the sign.
        {R"({"anchor": "[0, 0]", "positive": "[1, 1]", "negative": "[2, 0]", "margin": 1e999})", name + "margin must be a finite number."},
        {R"({"anchor": "[0, 0]", "positive": "[1, 1]", "negative": "[2, 0]", "margin": -1e999})", name + "margin must be a finite number."},
        // A square, or a sum of squares, beyond the double range is refused
        // as a property of the input.
        {R"({"anchor": "[1e200]", "positive": "[-1e200]", "negative": "[0]", "margin": 1})", name + "a squared distance between the embeddings is too large to represent in floating point."},
        {R"({"anchor": "[1e154, 1e154]", "positive": "[0, 0]", "negative": "[0, 0]", "margin": 1})", name + "a squared distance between the embeddings is too large to represent in floating point."},
        // A difference that itself overflows squares to inf: refused the same
        // way, not answered as an infinite distance.
        {R"({"anchor": "[1e308]", "positive": "[-1e308]", "negative": "[0]", "margin": 1})", name + "a squared distance between the embeddings is too large to represent in floating point."},
        {R"({"anchor": "[1e308, 0]", "positive": "[-1e308, 0]", "negative": "[1e308, 0]", "margin": 1})", name + "a squared distance between the embeddings is too large to represent in floating point."},
    });
}

// Further cases: the hinge losses worked out with fractions.Fraction (the
// Crammer-Singer and binary means also with sklearn's hinge_loss), the
// distances with mpmath at 60 digits, rounded as the answers are.
TEST(MlMarginLossesCrossChecked, AgreeWithIndependentReferences) {
    // Here each entry names its own procedure, so the three losses can be mixed in one list. For
    // the second hinge case, y·f is 0.1 on both samples, so each term is 0.9 and each square is
    // 0.81. In the last triplet case, d_ap = 2e150 and d_an = √2·1e150. The margin of 1 disappears
    // in rounding: the loss is 2e150 − 1.414e150 ≈ 5.858e149.
    procedure_test::expect_answers({
        {"ml_hinge_loss", R"({"y_true": "[1, -1, -1, 1, 1]", "scores": "[0.25, 0.75, -3, -0.5, 2.5]"})", R"({"hinge":0.8,"squared_hinge":1.175,"n_violations":3})"},
        {"ml_hinge_loss", R"({"y_true": "[-1, 1]", "scores": "[-0.1, 0.1]"})", R"({"hinge":0.9,"squared_hinge":0.81,"n_violations":2})"},
        {"ml_multiclass_hinge_loss", R"({"y_true": "[3, 0, 2]", "D": "[[0.2, 0.5, -0.3, 0.9], [1.5, 1.2, 0.4, -2], [0.1, 0.1, 0.1, 0.1]]"})", R"({"crammer_singer":0.766666666667,"weston_watkins":0.383333333333})"},
        {"ml_multiclass_hinge_loss", R"({"y_true": "[1, 1]", "D": "[[0.1, 0.35, 0.2], [-1, 2, 3.25]]"})", R"({"crammer_singer":1.55,"weston_watkins":0.641666666667})"},
        {"ml_triplet_loss", R"({"anchor": "[0.5, -1, 2, 0]", "positive": "[1, -1.5, 2.25, 0.5]", "negative": "[0.25, 0, 1, -0.5]", "margin": 0.2})", R"({"loss":0.0,"d_ap":0.901387818866,"d_an":1.52069063257})"},
        {"ml_triplet_loss", R"({"anchor": "[3]", "positive": "[-1]", "negative": "[2]", "margin": 0})", R"({"loss":3.0,"d_ap":4.0,"d_an":1.0})"},
        // Squares of 4e300 and a sum of 2e300 still fit the doubles.
        {"ml_triplet_loss", R"({"anchor": "[1e150, 0]", "positive": "[-1e150, 0]", "negative": "[0, 1e150]", "margin": 1})", R"({"loss":5.85786437627e+149,"d_ap":2e+150,"d_an":1.41421356237e+150})"},
    });
}

// Values the engine's typed reading stops earlier still get the procedures'
// own messages, in the order of the checks.
TEST(MlMarginLossesDirectCalls, RejectInTheOrderOfTheChecks) {
    // This is a valid pair of labels containing both classes, reused so the hinge calls can get
    // past the label checks and reach the score checks.
    const zv::RuntimeValue two = floats({1.0, -1.0});
    // Every call runs while this vector is being built. Each pair holds the returned Result and
    // the bare message expected from rejection_of. Unlike the solve answers above, these messages
    // carry no code or procedure prefix. The kNaN margins show that the embeddings are checked
    // before the margin is read. A boolean margin gets the same finiteness message as NaN.
    const std::vector<std::pair<zv::Result<zv::RuntimeValue>, std::string>> cases = {
        {orbista::ml_hinge_loss({floats({}), floats({})}), "y_true needs at least 1 labels"},
        {orbista::ml_hinge_loss({floats({1.0, kNaN}), floats({})}), "every label in y_true must be a finite number"},
        {orbista::ml_hinge_loss({two, floats({})}), "scores needs at least 1 values"},
        {orbista::ml_hinge_loss({two, floats({0.5, kNaN})}), "every value in scores must be a finite number"},
        {orbista::ml_multiclass_hinge_loss({floats({}), rows({})}), "y_true needs at least 1 labels"},
        {orbista::ml_multiclass_hinge_loss({floats({0.0}), rows({})}), "D needs at least 1 rows"},
        {orbista::ml_multiclass_hinge_loss({floats({0.0}), rows({{1, 2, 3}, {1, 2}})}), "D must be rectangular"},
        {orbista::ml_multiclass_hinge_loss({floats({0.0}), rows({{1, kNaN, 3}})}), "every entry of D must be a finite number"},
        // The first label out of range decides, after the samples before it.
        {orbista::ml_multiclass_hinge_loss({floats({0.0, 5.0}), rows({{1, 2, 3}, {1, 2, 3}})}),
         "every label must be a column index of D (0 to K-1)"},
        {orbista::ml_triplet_loss({floats({}), floats({}), floats({}), zv::float_value(kNaN)}), "anchor needs at least 1 values"},
        {orbista::ml_triplet_loss({floats({0.0}), floats({kNaN}), floats({}), zv::float_value(kNaN)}),
         "every value in positive must be a finite number"},
        {orbista::ml_triplet_loss({floats({0.0}), floats({1.0}), floats({}), zv::float_value(kNaN)}), "negative needs at least 1 values"},
        // When anchor and positive differ, the negative's length is not looked at.
        {orbista::ml_triplet_loss({floats({0.0}), floats({1.0, 2.0}), floats({1.0, 2.0}), zv::float_value(1)}),
         "anchor, positive and negative must have the same length"},
        {orbista::ml_triplet_loss({floats({0.0}), floats({1.0}), floats({2.0}), zv::float_value(kNaN)}), "margin must be a finite number"},
        {orbista::ml_triplet_loss({floats({0.0}), floats({1.0}), floats({2.0}), zv::bool_value(true)}), "margin must be a finite number"},
    };
    // Structured bindings give the result and the expected message. Each mismatch is reported on
    // its own, without stopping the loop. The −0.0 case passes because −0.0 ≥ 0 is true for IEEE
    // doubles.
    for (const auto& [result, message] : cases) EXPECT_EQ(rejection_of(result), message);
    // A margin of −0.0 passes the sign test.
    EXPECT_TRUE(orbista::ml_triplet_loss({floats({0.0}), floats({1.0}), floats({2.0}), zv::float_value(-0.0)}).has_value());
}

// The hinge losses take their exact values on 64-bit integers over one power
// of two when the scores and 1 fit in 60 bits and the sums in 128, and on
// Fractions otherwise: both roads give the same answers and count the same
// work steps for the same shape (seven per sample and one per violation for
// the binary loss, five per score for the multi-class one, plus the means).
// Expected values from fractions.Fraction, rounded as the answers are.
TEST(MlMarginLossesExactRoads, WordsAndFractionsGiveTheSameValuesAndSteps) {
    // Two samples at ±2^-58 each cost 1 − 2^-58, so both hinge means round to 1.0.
    const double tiny = 0x1p-58;     // 1 is 2^58 of these: the words
    // At ±2^-61 the costs are 1 − 2^-61, with the same rounded answers. The only difference is
    // which exact road computes them.
    const double tinier = 0x1p-61;   // 1 is 2^61 of these: the Fractions
    // With the score −1e18, a +1 label gives y·f = −1e18 and a term of 1e18 + 1. A −1 label gives
    // y·f = 1e18 and no violation.
    const std::vector<double> many(200, -1e18);
    // There are 199 positive labels, so the answer has 199 violations and a hinge mean of
    // 199·(1e18+1)/200 ≈ 9.95e17.
    std::vector<double> many_labels(199, 1.0);
    // One −1 label is needed, because the procedure refuses input unless both classes occur.
    many_labels.push_back(-1.0);
    // There are 200 rows of three columns, the fewest D may have. Label 1 gives a true score of
    // −1e18 against 1e18 on the other two classes. So CS is 2e18 + 1 per row, and WW is 2·(2e18 +
    // 1)/3.
    const std::vector<std::vector<double>> wide_rows(200, std::vector<double>{1e18, -1e18, 1e18});
    // Each case holds its result, its step count and its expected repr. These are checked together
    // after all runs, so a failure names the case through its label.
    struct StepCase {
        const char* label;
        zv::Result<zv::RuntimeValue> result;
        std::uint64_t steps;
        const char* expected;
    };
    // Cases are appended in call order. That order must match the steps vector further down.
    std::vector<StepCase> cases;
    // The work counter is read immediately before and after call(). So the delta covers everything
    // the lambda does, including building the floats and rows arguments. The runs are sequential,
    // so the deltas never overlap.
    const auto run = [&cases](const char* label, auto call, const char* expected) {
        const std::uint64_t before = zv::work_counter();
        zv::Result<zv::RuntimeValue> result = call();
        cases.push_back({label, std::move(result), zv::work_counter() - before, expected});
    };
    // Binary hinge, two samples and two violations on each road.
    run("binary words", [&] { return orbista::ml_hinge_loss({floats({1, -1}), floats({tiny, -tiny})}); },
        "{'hinge': 1.0, 'squared_hinge': 1.0, 'n_violations': 2}");
    // 1 is 2^61 units of 2^-61, which is beyond 60 bits, so this run takes the Fraction road. It
    // still expects the same values and the same 20 steps as the run above.
    run("binary fractions", [&] { return orbista::ml_hinge_loss({floats({1, -1}), floats({tinier, -tinier})}); },
        "{'hinge': 1.0, 'squared_hinge': 1.0, 'n_violations': 2}");
    // The scores 1e-30 and 3 cannot share a power of two within 60 bits. Hinge terms are about 1
    // and 1.5, so the hinge mean is 2.5/3 and squared_hinge is 3.25/3.
    run("binary far apart", [&] { return orbista::ml_hinge_loss({floats({1, -1, 1}), floats({1e-30, 0.5, 3})}); },
        "{'hinge': 0.833333333333, 'squared_hinge': 1.08333333333, 'n_violations': 2}");
    // The integers 1e18 and 1e15 need no fractional bits and fit in 60 bits. Only the first sample
    // violates the margin, with a term of 1e18 + 1. So the hinge mean is that term divided by 3,
    // and the count is 1.
    run("binary large words", [&] { return orbista::ml_hinge_loss({floats({1, -1, 1}), floats({-1e18, -1e18, 1e15})}); },
        "{'hinge': 3.33333333333e+17, 'squared_hinge': 3.33333333333e+35, 'n_violations': 1}");
    // 199 squares near 2^120 leave 128 bits: the Fractions take the sums.
    run("binary squares past 128 bits", [&] { return orbista::ml_hinge_loss({floats(many_labels), floats(many)}); },
        "{'hinge': 9.95e+17, 'squared_hinge': 9.95e+35, 'n_violations': 199}");
    // 1 − 2^-53 with label 1 costs 2^-53. −1 − 2^-52 with label −1 gives y·f = 1 + 2^-52, which
    // costs nothing. The mean is 2^-54 ≈ 5.55e-17, and squared_hinge is 2^-106/2 ≈ 6.16e-33.
    run("binary one ulp", [&] { return orbista::ml_hinge_loss({floats({1, -1}), floats({1 - 0x1p-53, -1 - 0x1p-52})}); },
        "{'hinge': 5.55111512313e-17, 'squared_hinge': 6.16297582204e-33, 'n_violations': 1}");
    // Multi-class, two samples of three scores on each road.
    run("multi-class fractions",
        [&] { return orbista::ml_multiclass_hinge_loss({floats({0, 2}), rows({{1e-30, 0.5, -0.25}, {3, 2, 1}})}); },
        "{'crammer_singer': 2.25, 'weston_watkins': 1.20833333333}");
    // 2^-50 replaces 1e-30, so the scores fit the word road. Rounded to the printed digits, the
    // answers match the Fraction run: CS (1.5 + 3)/2 = 2.25.
    run("multi-class words",
        [&] { return orbista::ml_multiclass_hinge_loss({floats({0, 2}), rows({{0x1p-50, 0.5, -0.25}, {3, 2, 1}})}); },
        "{'crammer_singer': 2.25, 'weston_watkins': 1.20833333333}");
    // 1e17 over 2^-1 still fits 60 bits, 1e18 does not.
    run("multi-class large words",
        [&] {
            // 0.5 sets the shared scale at 2^-1, and 1e17 scaled by 2 is 2e17. Row 2 has equal
            // scores, so it costs 1 for CS and 2/3 for WW. Rows 0 and 1 put the true class far
            // ahead and cost nothing, which gives CS 1/3 and WW 2/9.
            return orbista::ml_multiclass_hinge_loss(
                {floats({1, 0, 2}), rows({{-1e17, 1e17, -1e17}, {1e17, -1e17, 0}, {0.5, 0.5, 0.5}})});
        },
        "{'crammer_singer': 0.333333333333, 'weston_watkins': 0.222222222222}");
    // Same shape and answers as above. Here 1e18 scaled by 2 exceeds 60 bits, so the Fraction road
    // is used.
    run("multi-class large fractions",
        [&] {
            // This is the same construction as the word-road call above, changed only in
            // magnitude, so any difference in steps would come from the road taken.
            return orbista::ml_multiclass_hinge_loss(
                {floats({1, 0, 2}), rows({{-1e18, 1e18, -1e18}, {1e18, -1e18, 0}, {0.5, 0.5, 0.5}})});
        },
        "{'crammer_singer': 0.333333333333, 'weston_watkins': 0.222222222222}");
    // 200 rows × 3 scores at 5 steps each make 3000 of the 3405 steps.
    run("multi-class many rows",
        [&] { return orbista::ml_multiclass_hinge_loss({floats(std::vector<double>(200, 1.0)), rows(wide_rows)}); },
        "{'crammer_singer': 2e+18, 'weston_watkins': 1.33333333333e+18}");
    // From these counts, the binary loss adds a constant 4 on top of its per-sample and
    // per-violation steps. For example, 2·7 + 2 + 4 = 20, and 200·7 + 199 + 4 = 1603. The
    // multi-class extra grows as 2n + 5 with n rows: 9, 11 and 405. The counts are in the same
    // order as the run calls.
    const std::vector<std::uint64_t> steps = {20, 20, 27, 26, 1603, 19, 39, 39, 56, 56, 3405};
    // The sizes are checked first so the indexed loop below cannot read past either vector.
    ASSERT_EQ(cases.size(), steps.size());
    for (std::size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(cases[i].label);
        // This must hold before the result is dereferenced on the next line. ASSERT stops this
        // case instead of touching an empty Result.
        ASSERT_TRUE(cases[i].result.has_value());
        // The expected texts use Python dict repr, with single quotes, rounded the same way as the
        // solve answers.
        EXPECT_EQ(zv::value_repr(*cases[i].result), cases[i].expected);
        // Equal counts on both roads for the same shape show that the road taken leaves the step
        // count unchanged.
        EXPECT_EQ(cases[i].steps, steps[i]);
    }
}

// Each case reuses the first documented example of its procedure, whose answers are checked above:
// 0.75/0.995/3, 1.3/0.5667 and 0.118/1.118/1.5.
TEST(MlMarginLossesResiduals, SecondRunAgreesExactly) {
    // Arguments are given by name, with typed helpers for vectors, matrices and numbers rather
    // than the JSON strings used by solve.
    const std::vector<ResidualCase> cases = {
        {"ml_hinge_loss", {{"y_true", vector_arg({1, -1, 1, -1})}, {"scores", vector_arg({2, -0.5, 0.3, 0.8})}}},
        {"ml_multiclass_hinge_loss", {{"y_true", vector_arg({2, 0})}, {"D", matrix_arg({{0.5, 0.2, 0.4}, {1, 1.5, -1}})}}},
        {"ml_triplet_loss", {{"anchor", vector_arg({1, 2, 3})}, {"positive", vector_arg({1.5, 2, 2})}, {"negative", vector_arg({0, 3, 3.5})}, {"margin", number_arg(0.5)}}},
    };
    // Every listed case must give residuals that are exactly zero, not merely small.
    expect_zero_residuals(cases);
}

}  // namespace

}  // namespace margin_losses_test
