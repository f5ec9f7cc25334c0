// Scaled dot-product attention and multi-head attention through solve on the
// built-in model, and called directly for the checks the engine's typed
// reading never lets through. Expected numbers come from the worked examples
// and from CPython 3.11 (math.fsum, math.exp, math.sqrt in the same order),
// rounded to 12 significant digits.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace attention_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejections;
using zv::RuntimeValue;
using zv_test::kInf;
using zv_test::rows;

// Capability keys passed to solve_json, expect_answers and the documented-answer check; the two
// procedures are also called directly through orbista's entries further down.
constexpr const char* kSdpa = "ml_scaled_dot_product_attention";
constexpr const char* kMha = "ml_multihead_attention";

// The text of a rows x columns matrix with every entry `entry`.
std::string filled_matrix(int rows, int columns, const char* entry) {
    // Builds one row's text once and repeats it for every row. For example, filled_matrix(2, 3,
    // "1") gives "[[1, 1, 1], [1, 1, 1]]". The result is spliced into a JSON string, so each entry
    // must be text that the matrix reader accepts.
    std::string row = "[";
    for (int j = 0; j < columns; ++j) row += std::string(j == 0 ? "" : ", ") + entry;
    row += "]";
    std::string text = "[";
    for (int i = 0; i < rows; ++i) text += (i == 0 ? "" : ", ") + row;
    return text + "]";
}

// Each pair is a documented question in words and the exact JSON of its answer. In the first
// question, query 0 scores keys 0 and 2 both at 1/sqrt 2, so they share a weight p and 2p + q = 1.
// The first output entry is then 1p + 3q + 5p = 3(2p + q) = 3.
TEST(ScaledDotProductAttention, DocumentedAnswers) {
    documented_answers::expect_documented_answers(
        {kSdpa},
        {
            // Keys 0 and 2 score alike for query 0; its output row is exactly [3, 4].
            {"Scaled dot-product attention: Q = [[1, 0], [0, 1]], K = [[1, 0], [0, 1], [1, 1]], V = [[1, 2], [3, 4], [5, 6]], causal = no",
             R"({"weights":[[0.40111209268,0.19777581464,0.40111209268],[0.19777581464,0.40111209268,0.40111209268]],"output":[[3.0,4.0],[3.40667255608,4.40667255608]],"output_sum":14.8133451122})"},
            // Under the mask every weight after position i is exactly 0.
            {"Scaled dot-product attention: Q = [[1, 0], [0, 1], [1, 1]], K = [[1, 0], [0, 1], [1, 1]], V = [[1], [2], [3]], causal = yes",
             R"({"weights":[[1.0,0.0,0.0],[0.330238450673,0.669761549327,0.0],[0.248255078258,0.248255078258,0.503489843485]],"output":[[1.0],[1.66976154933],[2.25523476523]],"output_sum":4.92499631455})"},
        });
}

// Inputs here are given as text ("[[1, 0]]") and words ("no"), as a question would state them. The
// NumPy test below sends typed arrays and booleans for the same inputs, so both forms must read
// alike.
TEST(ScaledDotProductAttention, WeightsAndOutputs) {
    const std::vector<Case> cases = {
        // V sets the width of the output.
        {R"({"Q": "[[1, 0], [0, 1]]", "K": "[[1, 0], [0, 1], [1, 1]]", "V": "[[1, 2, 0.5], [3, 4, -1], [5, 6, 2]]", "causal": "no"})",
         R"({"weights":[[0.40111209268,0.19777581464,0.40111209268],[0.19777581464,0.40111209268,0.40111209268]],"output":[[3.0,4.0,0.805004417059],[3.40667255608,4.40667255608,0.5]],"output_sum":16.1183495292})"},
        // A single key takes all the weight.
        {R"({"Q": "[[1, 2], [3, -1]]", "K": "[[0.5, 0.5]]", "V": "[[7, -2]]", "causal": "no"})",
         R"({"weights":[[1.0],[1.0]],"output":[[7.0,-2.0],[7.0,-2.0]],"output_sum":10.0})"},
        // d = 1: the scale is 1, the weights are softmax([2, 0]).
        {R"({"Q": "[[2]]", "K": "[[1], [0]]", "V": "[[1], [0]]", "causal": "no"})",
         R"({"weights":[[0.880797077978,0.119202922022]],"output":[[0.880797077978]],"output_sum":0.880797077978})"},
        {R"({"Q": "[[1, 1]]", "K": "[[1, 0], [0, 1]]", "V": "[[1, 3], [2, 5]]", "causal": "no"})",
         R"({"weights":[[0.5,0.5]],"output":[[1.5,4.0]],"output_sum":5.5})"},
        // A column of negative zeros answers 0.0.
        {R"({"Q": "[[1], [2]]", "K": "[[3], [4]]", "V": "[[-0.0], [-0.0]]", "causal": "yes"})",
         R"({"weights":[[1.0,0.0],[0.119202922022,0.880797077978]],"output":[[0.0],[0.0]],"output_sum":0.0})"},
    };
    // expect_answers compares each answer's exact text, so a change in rounding or summation order
    // shows up as a failure.
    expect_answers(kSdpa, cases);
}

// Independent values: NumPy (Q @ K.T / sqrt(d), weights @ V) and SciPy softmax;
// the last case has scores in the hundreds and a weight of 4e-277.
TEST(ScaledDotProductAttention, AgreesWithNumPy) {
    // Unlike the cases above, Q, K and V are JSON arrays of numbers and causal is a JSON boolean
    // rather than text.
    const std::vector<Case> cases = {
        {R"({"Q": [[1.0, 0.5], [-0.5, 2.0], [0.25, -1.0]], "K": [[0.5, 1.0], [-1.0, 0.0], [2.0, 0.5], [0.0, -0.75]], "V": [[1.0, 0.0, 2.0], [0.5, -1.0, 0.0], [3.0, 1.5, -0.5], [-2.0, 0.25, 1.0]], "causal": false})",
         R"({"weights":[[0.247425529803,0.0601532868214,0.598839205309,0.0935819780661],[0.554399955263,0.229064332191,0.160846340128,0.0556893724176],[0.132144705694,0.205580835284,0.245332887042,0.41694157198]],"output":[[1.88685583301,0.861501015659,0.289013435017],[1.04009239691,0.0261275211062,1.08406611288],[0.137050640502,0.266653888273,0.558564539848]],"output_sum":6.1499253832})"},
        {R"({"Q": [[1.0, 0.0, 2.0], [0.5, 1.5, -1.0], [2.0, 2.0, 0.0], [-1.0, 0.5, 0.5]], "K": [[0.0, 1.0, 1.0], [1.0, -1.0, 0.5], [0.5, 0.5, 0.5], [2.0, 0.0, -1.0]], "V": [[1.0], [-2.0], [0.5], [4.0]], "causal": true})",
         R"({"weights":[[1.0,0.0,0.0,0.0],[0.760368441858,0.239631558142,0.0,0.0],[0.431937101222,0.136125797557,0.431937101222,0.0],[0.508456346069,0.138703873996,0.285439213552,0.0674005663836]],"output":[[1.0],[0.281105325574],[0.375654056718],[0.643370470387]],"output_sum":2.30012985268})"},
        {R"({"Q": [[30.0, 0.0]], "K": [[30.0, 0.0], [0.0, 30.0], [29.0, 1.0]], "V": [[1.0, 2.0], [3.0, 4.0], [5.0, 6.0]], "causal": false})",
         R"({"weights":[[0.999999999387,4.13698677555e-277,6.12664623716e-10]],"output":[[1.00000000245,2.00000000245]],"output_sum":3.0000000049})"},
    };
    // The third case's weight of 4e-277 would become 0 if the exponentials were not formed
    // relative to the largest score, and the expected text would no longer match.
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kSdpa, c.inputs)), c.expected) << c.inputs;
}

TEST(ScaledDotProductAttention, RejectsMismatchedShapes) {
    const std::string name = "INVALID_INPUT: Scaled dot-product attention: ";
    // Together these cases fix the order of the shape checks. Case 2 has both a column mismatch
    // and unequal K and V rows, yet reports the columns. Case 4 has both unequal K and V rows and
    // a mask over 2 queries and 3 keys, yet reports the rows. So the order is columns, then K and
    // V rows, then the mask.
    const std::vector<Case> cases = {
        {R"({"Q": "[[1, 0], [0, 1]]", "K": "[[1, 0], [0, 1], [1, 1]]", "V": "[[1, 2], [3, 4], [5, 6]]", "causal": "yes"})",
         name + "a causal mask needs as many queries as keys."},
        {R"({"Q": "[[1, 0], [0, 1]]", "K": "[[1, 0, 1], [0, 1, 1]]", "V": "[[1], [2], [3]]", "causal": "yes"})",
         name + "Q and K need the same number of columns (the key dimension)."},
        {R"({"Q": "[[1, 0], [0, 1]]", "K": "[[1, 0], [0, 1], [1, 1]]", "V": "[[1, 2], [3, 4]]", "causal": "no"})",
         name + "K and V need the same number of rows."},
        {R"({"Q": "[[1, 0], [0, 1]]", "K": "[[1, 0], [0, 1], [1, 1]]", "V": "[[1, 2], [3, 4]]", "causal": "yes"})",
         name + "K and V need the same number of rows."},
        // Finite entries whose dot product leaves the double range.
        {R"({"Q": "[[1e308, 1e308]]", "K": "[[1, 1]]", "V": "[[1]]", "causal": "no"})",
         name + "a weighted sum overflows the range of doubles (the values are too large)."},
    };
    // The last case has finite inputs only: 1e308 + 1e308 already exceeds the largest double
    // before any scaling, so the rejection comes from the arithmetic, not from reading.
    expect_answers(kSdpa, cases);
}

// Q, K and V have no size limit of their own; the work of one run is bounded
// instead, after the shape checks: n_q n_k (d + d_v) products at most.
TEST(ScaledDotProductAttention, RejectsMoreThanTwoMillionProducts) {
    const std::string name = "INVALID_INPUT: Scaled dot-product attention: ";
    // 1000 x 1001 x (1 + 1) products.
    const std::string inputs = R"({"Q": ")" + filled_matrix(1000, 1, "0.5") + R"(", "K": ")" +
                               filled_matrix(1001, 1, "0.25") + R"(", "V": ")" + filled_matrix(1001, 1, "1") +
                               R"(", "causal": "no"})";
    // The work is 1000 queries x 1001 keys x (1 + 1) widths = 2,002,000 products, just over the
    // 2,000,000 limit.
    EXPECT_EQ(answer_text(solve_json(kSdpa, inputs)), name + "the attention is too large (more than 2000000 products).");
    // The mask's shape check comes first.
    const std::string masked = R"({"Q": ")" + filled_matrix(1000, 1, "0.5") + R"(", "K": ")" +
                               filled_matrix(1001, 1, "0.25") + R"(", "V": ")" + filled_matrix(1001, 1, "1") +
                               R"(", "causal": "yes"})";
    // These are the same sizes with causal = yes. 1000 queries against 1001 keys fails the mask
    // check, so the size limit is only reached after every shape check passes.
    EXPECT_EQ(answer_text(solve_json(kSdpa, masked)), name + "a causal mask needs as many queries as keys.");
}

TEST(ScaledDotProductAttention, DirectCallsReadQThenKThenV) {
    auto call = [](RuntimeValue Q, RuntimeValue K, RuntimeValue V) {
        // causal is fixed at false, so the mask check never decides these cases and only the
        // readings of Q, K and V are tested.
        return orbista::ml_scaled_dot_product_attention({Q, K, V, zv::bool_value(false)});
    };
    // Each case breaks one more input than the case above it, so every message shows which input
    // is read first. A ragged K wins over a V holding infinity, and an empty Q wins over both. A V
    // that is the int 3 rather than a list is reported as having no rows.
    expect_rejections({
        {call(rows({{1, 0}}), rows({{1, 0}}), rows({{1, kInf}})), "every entry of V must be a finite number"},
        {call(rows({{1, 0}}), rows({{1, 0}, {1}}), rows({{1, kInf}})), "K must be rectangular"},
        {call(zv::list_value({}), rows({{1, 0}, {1}}), rows({{kInf}})), "Q needs at least 1 rows"},
        {call(rows({{}}), rows({{1}}), rows({{1}})), "Q needs at least 1 columns"},
        {call(rows({{1}}), rows({{1}}), zv::int_value(3)), "V needs at least 1 rows"},
    });
}

TEST(MultiheadAttention, DocumentedAnswers) {
    // The two heads split the width 4 into two blocks of width 2, each scaled by 1/sqrt 2. In the
    // sum the p terms cancel: (5 - 4p) + (6 - 4p) + (3 + 4p) + (4 + 4p) = 18 exactly.
    documented_answers::expect_documented_answers(
        {kMha},
        {
            // [5 - 4p, 6 - 4p, 3 + 4p, 4 + 4p] with p = e^(1/sqrt 2) / (e^(1/sqrt 2) + 1).
            {"Multi-head attention: Q = [[1, 0, 1, 0]], K = [[1, 0, 0, 1], [0, 1, 1, 0]], V = [[1, 2, 3, 4], [5, 6, 7, 8]], heads = 2",
             R"({"output":[[2.32095380269,3.32095380269,5.67904619731,6.67904619731]],"output_sum":18.0})"},
            {"Multi-head attention: Q = [[0.5, -1], [1, 1]], K = [[1, 0], [0, 1], [1, 1]], V = [[1, 0], [0, 1], [2, 2]], heads = 2",
             R"({"output":[[1.15095519357,0.635824672851],[1.26695639475,1.26695639475]],"output_sum":4.32069265592})"},
        });
}

TEST(MultiheadAttention, HeadsSplitTheModelDimension) {
    // With heads = 3 on width 3, each head has width 1, so its scale is 1/sqrt 1 = 1. With heads =
    // 1 on the same inputs, the whole width is one head with scale 1/sqrt 3, which gives the
    // different output.
    const std::vector<Case> cases = {
        // One head is the plain attention's output; its sum is taken over
        // the rounded entries (the plain attention's sum ends in ...082).
        {R"({"Q": "[[0.5, -1], [1, 1]]", "K": "[[1, 0], [0, 1], [1, 1]]", "V": "[[1, 0], [0, 1], [2, 2]]", "heads": 1})",
         R"({"output":[[1.07983572919,0.724388381176],[1.25523476523,1.25523476523]],"output_sum":4.31469364083})"},
        // One column per head, each with the scale 1.
        {R"({"Q": "[[1, 2, 3]]", "K": "[[1, 0, 1], [0, 1, 0]]", "V": "[[1, 2, 3], [4, 5, 6]]", "heads": 3})",
         R"({"output":[[1.80682426411,4.64239123393,3.14227761953]],"output_sum":9.59149311757})"},
        {R"({"Q": "[[1, 2, 3]]", "K": "[[1, 0, 1], [0, 1, 0]]", "V": "[[1, 2, 3], [4, 5, 6]]", "heads": 1})",
         R"({"output":[[1.71889467443,2.71889467443,3.71889467443]],"output_sum":8.15668402329})"},
    };
    expect_answers(kMha, cases);
    // This is the plain attention on the first case's inputs with causal = no. Its output rows
    // match the one-head case exactly, while its output_sum differs in the last digit.
    EXPECT_EQ(answer_text(solve_json(
                  kSdpa, R"({"Q": "[[0.5, -1], [1, 1]]", "K": "[[1, 0], [0, 1], [1, 1]]", "V": "[[1, 0], [0, 1], [2, 2]]", "causal": "no"})")),
              R"({"weights":[[0.54368632228,0.188238974263,0.268074703456],[0.248255078258,0.248255078258,0.503489843485]],"output":[[1.07983572919,0.724388381176],[1.25523476523,1.25523476523]],"output_sum":4.31469364082})");
}

// Independent values: NumPy attention per column block, each head rounded to
// 12 significant digits before the blocks are joined and summed.
TEST(MultiheadAttention, AgreesWithNumPy) {
    // On width 6, heads of 3, 2 and 6 give blocks of width 2, 3 and 1. Each block has its own
    // scale of 1/sqrt of that width.
    const std::vector<Case> cases = {
        {R"({"Q": [[1.0, 0.5, -0.5, 2.0, 0.25, -1.0], [0.0, 1.0, 1.0, 0.0, -2.0, 0.5]], "K": [[0.5, 1.0, -1.0, 0.0, 2.0, 0.5], [0.0, -0.75, 1.0, 1.0, 0.0, 0.5], [1.5, 0.5, 0.5, -0.5, 1.0, 1.0]], "V": [[1.0, 0.0, 2.0, 0.5, -1.0, 0.0], [3.0, 1.5, -0.5, -2.0, 0.25, 1.0], [0.0, 2.0, 1.0, 1.0, 0.5, -1.5]], "heads": 3})",
         R"({"output":[[0.693588497642,1.28872209049,0.384561901878,-0.98428721615,-0.231488562432,-0.0787687191099],[0.938797490506,0.92333139179,0.353888920638,-0.60466250223,0.24899909158,0.418615464362]],"output_sum":3.35129784896})"},
        {R"({"Q": [[1.0, 0.5, -0.5, 2.0, 0.25, -1.0], [0.0, 1.0, 1.0, 0.0, -2.0, 0.5]], "K": [[0.5, 1.0, -1.0, 0.0, 2.0, 0.5], [0.0, -0.75, 1.0, 1.0, 0.0, 0.5], [1.5, 0.5, 0.5, -0.5, 1.0, 1.0]], "V": [[1.0, 0.0, 2.0, 0.5, -1.0, 0.0], [3.0, 1.5, -0.5, -2.0, 0.25, 1.0], [0.0, 2.0, 1.0, 1.0, 0.5, -1.5]], "heads": 2})",
         R"({"output":[[0.781524994607,1.05630499892,1.27478000431,-1.03989520086,-0.0597605688297,0.489455577505],[1.13444031197,1.34521006729,0.81382065551,-1.0839447072,0.227361604406,0.310145867996]],"output_sum":5.24944360562})"},
        {R"({"Q": [[1.0, 0.5, -0.5, 2.0, 0.25, -1.0], [0.0, 1.0, 1.0, 0.0, -2.0, 0.5]], "K": [[0.5, 1.0, -1.0, 0.0, 2.0, 0.5], [0.0, -0.75, 1.0, 1.0, 0.0, 0.5], [1.5, 0.5, 0.5, -0.5, 1.0, 1.0]], "V": [[1.0, 0.0, 2.0, 0.5, -1.0, 0.0], [3.0, 1.5, -0.5, -2.0, 0.25, 1.0], [0.0, 2.0, 1.0, 1.0, 0.5, -1.5]], "heads": 6})",
         R"({"output":[[0.65195704712,0.99418480512,1.24354398256,-1.58848180314,-0.192412230562,0.0346069247622],[1.33333333333,0.827792183418,0.216550089697,-0.166666666667,0.259482306986,-0.281982630319]],"output_sum":3.33190734231})"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kMha, c.inputs)), c.expected) << c.inputs;
}

TEST(MultiheadAttention, RejectsWidthsRowsAndHeads) {
    const std::string name = "INVALID_INPUT: Multi-head attention (identity projections): ";
    const std::string divisible = name + "the model dimension must be divisible by the number of heads.";
    const std::string widths = name + "Q, K and V need the same width (the model dimension).";
    // The second case, width 2 with 4 heads, shows that the model dimension must be divisible by
    // the count of heads, not the other way round. The width cases fail with the same message
    // whichever of Q, K or V is the odd one.
    const std::vector<Case> cases = {
        {R"({"Q": "[[1, 0, 1]]", "K": "[[1, 0, 0]]", "V": "[[1, 2, 3]]", "heads": 2})", divisible},
        {R"({"Q": "[[1, 0]]", "K": "[[1, 0]]", "V": "[[1, 2]]", "heads": 4})", divisible},
        {R"({"Q": "[[1, 0]]", "K": "[[1, 0]]", "V": "[[1]]", "heads": 1})", widths},
        {R"({"Q": "[[1, 0]]", "K": "[[1, 0]]", "V": "[[1, 2, 3]]", "heads": 1})", widths},
        {R"({"Q": "[[1, 0]]", "K": "[[1, 0, 1]]", "V": "[[1, 2]]", "heads": 1})", widths},
        {R"({"Q": "[[1, 0]]", "K": "[[1, 0], [0, 1], [1, 1]]", "V": "[[1, 2], [3, 4]]", "heads": 1})",
         name + "K and V need the same number of rows."},
    };
    expect_answers(kMha, cases);
}

// Each head is an attention of its own that checks its own sum of outputs:
// the first head's two outputs of 1e308 overflow it, although every output
// together, with the second head's -1e308s, sums to 0.
TEST(MultiheadAttention, RejectsAHeadWhoseOutputsOverflow) {
    const std::string name = "INVALID_INPUT: Multi-head attention (identity projections): ";
    // All scores are 0 and there is one key, so each query gives that key weight 1. With two query
    // rows, head 1 holds two outputs of 1e308, and their sum of 2e308 overflows. With one query
    // row, as in the second case, head 1 sums to 1e308 and the whole answer is accepted.
    const std::vector<Case> cases = {
        {R"({"Q": "[[0, 0], [0, 0]]", "K": "[[0, 0]]", "V": "[[1e308, -1e308]]", "heads": 2})",
         name + "a weighted sum overflows the range of doubles (the values are too large)."},
        {R"({"Q": "[[0, 0]]", "K": "[[0, 0]]", "V": "[[1e308, -1e308]]", "heads": 2})",
         R"({"output":[[1e+308,-1e+308]],"output_sum":0.0})"},
    };
    expect_answers(kMha, cases);
}

TEST(MultiheadAttention, RejectsMoreThanTwoMillionProducts) {
    // The count uses the full model width for both d and d_v: 500 x 1001 x (2 + 2) = 2,002,000. So
    // splitting into more heads does not lower it below the limit.
    const std::string name = "INVALID_INPUT: Multi-head attention (identity projections): ";
    // The heads together: 500 x 1001 x (2 + 2) products, whatever their number.
    const std::string K = filled_matrix(1001, 2, "0.25");
    const std::string V = filled_matrix(1001, 2, "1");
    // Heads of 1 and 2 both divide the width 2, so both reach the size limit and get the same
    // rejection.
    for (const char* heads : {"1", "2"}) {
        const std::string inputs = R"({"Q": ")" + filled_matrix(500, 2, "0.5") + R"(", "K": ")" + K + R"(", "V": ")" +
                                   V + R"(", "heads": )" + heads + "}";
        EXPECT_EQ(answer_text(solve_json(kMha, inputs)), name + "the attention is too large (more than 2000000 products).");
    }
    // Three heads do not divide width 2. The divisibility rejection appears although the size is
    // also over the limit, so divisibility is checked before the product count.
    const std::string three_heads = R"({"Q": ")" + filled_matrix(500, 2, "0.5") + R"(", "K": ")" + K + R"(", "V": ")" +
                                    V + R"(", "heads": 3})";
    EXPECT_EQ(answer_text(solve_json(kMha, three_heads)),
              name + "the model dimension must be divisible by the number of heads.");
}

TEST(MultiheadAttention, DirectCallsTestTheHeadsKindBeforeDividing) {
    auto call = [](RuntimeValue heads) {
        // Q, K and V are fixed at width 2, so only the heads argument decides each case.
        return orbista::ml_multihead_attention({rows({{1, 0}}), rows({{1, 0}}), rows({{1, 2}}), heads});
    };
    const std::string divisible = "the model dimension must be divisible by the number of heads";
    // All four values are rejected with the divisibility message. Even the float 2.0, which would
    // divide 2, fails, so only whole-number kinds count. The integer 10^20 is also refused with
    // this message rather than failing on its size.
    expect_rejections({
        {call(zv::float_value(2.0)), divisible},
        {call(zv::int_value(0)), divisible},
        {call(zv::int_value(-2)), divisible},
        {call(zv::int_value_from_bigint(zv::BigInteger("100000000000000000000"))), divisible},
    });
    // A Bool is a whole number: True is one head.
    const auto one_head = call(zv::bool_value(true));
    // The result holds a value when the call succeeds, and error().message is only read for the
    // failure report.
    ASSERT_TRUE(one_head.has_value()) << one_head.error().message;
}

}  // namespace

}  // namespace attention_test
