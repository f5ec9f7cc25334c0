// 2-D convolution and pooling through solve on the built-in model: exact
// sums and means on the entries' double values, the window geometry, and the
// rejections in the order they are tested, with direct calls for the values
// the engine's typed reading never lets through. Expected numbers from the
// worked examples and from CPython 3.11 with fractions.Fraction.
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"
#include "rejections_support.hpp"
#include "support/number_lists.hpp"
#include "support/special_numbers.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace conv2d_pooling_test {

namespace {

using procedure_test::Case;
using procedure_test::answer_text;
using procedure_test::expect_answers;
using procedure_test::solve_json;
using rejections::expect_rejections;
using zv::RuntimeValue;
using zv_test::kInf;
using zv_test::kNaN;
using zv_test::rows;

// Procedure names passed to solve_json, expect_answers and the documented-answer check.
constexpr const char* kConv = "ml_conv2d_forward";
constexpr const char* kPool = "ml_pooling";

// The text of a rows x columns matrix with every entry `entry`.
std::string filled_matrix(int rows, int columns, const char* entry) {
    // The row text is built once and then repeated, so filled_matrix(2, 3, "1") gives "[[1, 1, 1],
    // [1, 1, 1]]" and zero rows give "[]".
    std::string row = "[";
    // The std::string on the left of + is needed because both branches of the ternary and entry
    // are plain character pointers.
    for (int j = 0; j < columns; ++j) row += std::string(j == 0 ? "" : ", ") + entry;
    row += "]";
    std::string text = "[";
    for (int i = 0; i < rows; ++i) text += (i == 0 ? "" : ", ") + row;
    return text + "]";
}

TEST(Conv2dForward, DocumentedAnswers) {
    // For the first question, a 4 x 4 image and a 3 x 3 kernel at stride 1 give (4 − 3) / 1 + 1 =
    // 2 positions a side. The top-left window gives 2 + 0 + 3 + 0 + 1 + 4 + 3 + 0 + 2 = 15, and
    // the four outputs sum to 52.
    documented_answers::expect_documented_answers(
        {kConv},
        {
            {"2D convolution: image = [[1, 2, 3, 0], [0, 1, 2, 3], [3, 0, 1, 2], [2, 3, 0, 1]], kernel = [[2, 0, 1], [0, 1, 2], [1, 0, 2]], stride = 1, padding = 0",
             R"({"output":[[15.0,16.0],[6.0,15.0]],"output_sum":52.0})"},
            {"2D convolution: image = [[1, 2, 0], [4, 5, 6], [7, 8, 9]], kernel = [[1, -1], [0, 2]], stride = 2, padding = 1",
             R"({"output":[[2.0,0.0],[10.0,17.0]],"output_sum":29.0})"},
        });
}

TEST(Conv2dForward, ExactCrossCorrelation) {
    // Each output entry and output_sum come from the doubles' exact values, rounded once. The
    // answer text shows 12 significant digits, so in the fourth case each entry reads 1.0, while
    // the exact total 2.000000000008 reads 2.00000000001.
    const std::vector<Case> cases = {
        // Not flipped: a flipped kernel would give 20.
        {R"({"image": "[[1, 2], [3, 4]]", "kernel": "[[1, 2], [3, 4]]", "stride": 1, "padding": 0})",
         R"({"output":[[30.0]],"output_sum":30.0})"},
        // A left-to-right float sum gives 0 here.
        {R"({"image": "[[1e16, 1, -1e16]]", "kernel": "[[1, 1, 1]]", "stride": 1, "padding": 0})",
         R"({"output":[[1.0]],"output_sum":1.0})"},
        // 0.1 + 0.2 - 0.3 on the doubles' exact values is 2^-55.
        {R"({"image": "[[0.1, 0.2, -0.3]]", "kernel": "[[1, 1, 1]]", "stride": 1, "padding": 0})",
         R"({"output":[[2.77555756156e-17]],"output_sum":2.77555756156e-17})"},
        // The total is rounded once, from the exact sum.
        {R"({"image": "[[1.000000000004, 1.000000000004]]", "kernel": "[[1]]", "stride": 1, "padding": 0})",
         R"({"output":[[1.0,1.0]],"output_sum":2.00000000001})"},
        {R"({"image": "[[0.1234567890123, 2]]", "kernel": "[[1]]", "stride": 1, "padding": 0})",
         R"({"output":[[0.123456789012,2.0]],"output_sum":2.12345678901})"},
        {R"({"image": "[[-1]]", "kernel": "[[0]]", "stride": 1, "padding": 0})", R"({"output":[[0.0]],"output_sum":0.0})"},
    };
    expect_answers(kConv, cases);
}

TEST(Conv2dForward, StrideAndPaddingGeometry) {
    // The output size per side is (n + 2·padding − k) // stride + 1. The first case gives (4 − 3)
    // // 2 + 1 = 1 and the second (3 − 1) // 5 + 1 = 1. In the third, the 3 x 3 padded image gives
    // a 3 x 3 output with only its centre on the image.
    const std::vector<Case> cases = {
        // Floor division leaves out what no full window reaches.
        {R"({"image": "[[1, 2, 3, 0], [0, 1, 2, 3], [3, 0, 1, 2], [2, 3, 0, 1]]", "kernel": "[[2, 0, 1], [0, 1, 2], [1, 0, 2]]", "stride": 2, "padding": 0})",
         R"({"output":[[15.0]],"output_sum":15.0})"},
        {R"({"image": "[[4, 2, 3], [0, 1, 2], [3, 0, 1]]", "kernel": "[[1]]", "stride": 5, "padding": 0})",
         R"({"output":[[4.0]],"output_sum":4.0})"},
        {R"({"image": "[[1]]", "kernel": "[[2]]", "stride": 1, "padding": 1})",
         R"({"output":[[0.0,0.0,0.0],[0.0,2.0,0.0],[0.0,0.0,0.0]],"output_sum":2.0})"},
        // A kernel exactly as large as the padded image: one entry.
        {R"({"image": "[[1, 2], [3, 4]]", "kernel": "[[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 0.5]]", "stride": 1, "padding": 1})",
         R"({"output":[[10.0]],"output_sum":10.0})"},
    };
    expect_answers(kConv, cases);

    // Padding 100 is the largest accepted, and it turns a 1 x 1 image into a 201 x 201 output. The
    // value solve reports, 3.0, is 1.5 × 2, the one product not taken against padding.
    const zv::SolveResult widest = solve_json(kConv, R"({"image": "[[1.5]]", "kernel": "[[2]]", "stride": 1, "padding": 100})");
    ASSERT_EQ(widest.outcome, "SOLVED") << widest.message;
    ASSERT_TRUE(widest.value.has_value());
    EXPECT_EQ(*widest.value, 3.0);
}

// Independent values: exact sums with fractions.Fraction, matched against
// scipy.signal.correlate2d of the zero-padded image taken every stride-th
// entry: non-square kernels, strides that skip rows and columns, padding
// wider than the image.
TEST(Conv2dForward, AgreesWithScipyCorrelate) {
    // Here image and kernel are JSON arrays rather than strings holding the matrix text, and both
    // forms are accepted. In the third case, padding 2 makes the image 7 x 7 and stride 3 gives (7
    // − 1) // 3 + 1 = 3 positions a side. Only the centre position lands on the image, at entry 5,
    // giving 5 × 3 = 15.
    const std::vector<Case> cases = {
        {R"({"image": [[1, 2, 0, -1, 3], [0.5, 1, 2, 2, -2], [3, -1, 0, 1, 1], [2, 2, -3, 0.25, 1], [0, 1, 1, 1, 4]], "kernel": [[1, 0, -1], [2, 1, 0]], "stride": 2, "padding": 1})",
         R"({"output":[[1.0,4.0,1.0],[2.0,-3.0,5.0],[-2.0,4.75,6.25]],"output_sum":19.0})"},
        {R"({"image": [[1, 2, 3, 4, 5, 6], [0, 1, 0, 1, 0, 1], [2, 0, 2, 0, 2, 0], [1, 1, 1, 1, 1, 1]], "kernel": [[0.5, -1, 0.5], [1, 0, -1], [0.25, 0.25, 0.25]], "stride": 2, "padding": 0})",
         R"({"output":[[1.0,1.0]],"output_sum":2.0})"},
        {R"({"image": [[1, 2, 3], [4, 5, 6], [7, 8, 9]], "kernel": [[3]], "stride": 3, "padding": 2})",
         R"({"output":[[0.0,0.0,0.0],[0.0,15.0,0.0],[0.0,0.0,0.0]],"output_sum":15.0})"},
        {R"({"image": [[1, -2], [3, 0.5]], "kernel": [[1, 2, 1], [0, 1, 0], [-1, 0, 1], [2, 2, 2]], "stride": 1, "padding": 1})",
         R"({"output":[[1.5,-5.0]],"output_sum":-3.5})"},
        {R"({"image": [[0.1, 0.7, -0.3, 1.9], [2.2, -1.1, 0.4, 0.6], [1.3, 0.0, -0.8, 0.9]], "kernel": [[0.3, -0.2], [0.1, 0.5]], "stride": 1, "padding": 0})",
         R"({"output":[[-0.44,0.36,-0.13],[1.01,-0.81,0.37]],"output_sum":0.36})"},
    };
    // Each mismatch is reported together with the inputs that produced it.
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kConv, c.inputs)), c.expected) << c.inputs;
}

// Products beyond 64 bits, and sums beyond 128 bits (63 products of 2^122
// and one of 1), stay exact: Fraction values.
TEST(Conv2dForward, SumsBeyondMachineWordsStayExact) {
    // The entry 2305843009213693952 is 2^61. The matrix is 8 x 8 with a single 1 in the corner, so
    // image and kernel multiplied entry by entry give 1 + 63·2^122, about 3.35e38.
    const std::string powers = "[[1, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952], [2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952], [2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952], [2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952], [2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952], [2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952], [2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952], [2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952, 2305843009213693952]]";
    // The first case sums 0.1·0.3 + 0.7·3.3 + 0.001·7 = 0.03 + 2.31 + 0.007 = 2.347.
    const std::vector<Case> cases = {
        {R"({"image": "[[0.1, 0.7, 0.001]]", "kernel": "[[0.3, 3.3, 7.0]]", "stride": 1, "padding": 0})",
         R"({"output":[[2.347]],"output_sum":2.347})"},
        {R"({"image": ")" + powers + R"(", "kernel": ")" + powers + R"(", "stride": 1, "padding": 0})",
         R"({"output":[[3.34965454938e+38]],"output_sum":3.34965454938e+38})"},
        {R"({"image": "[[1e300, 1e-300]]", "kernel": "[[1e-300, 1e300]]", "stride": 1, "padding": 0})",
         R"({"output":[[2.0]],"output_sum":2.0})"},
    };
    expect_answers(kConv, cases);
}

TEST(Conv2dForward, Rejections) {
    const std::string name = "INVALID_INPUT: 2-D convolution of an image with a kernel (deep-learning convention): ";
    // The first two cases fail on height (5 kernel rows against 2 + 2·1 = 4 padded rows) and then
    // on width (5 columns against 4). In the last two, 1e308 times 1e308 overflows every entry.
    // With kernel 1, each entry fits and only their total of 2e308 is too large.
    const std::vector<Case> cases = {
        {R"({"image": "[[1, 2], [3, 4]]", "kernel": "[[1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1], [1, 1, 1, 1]]", "stride": 1, "padding": 1})",
         name + "the kernel is larger than the padded image."},
        {R"({"image": "[[1, 2], [3, 4]]", "kernel": "[[1, 1, 1, 1, 1]]", "stride": 1, "padding": 1})",
         name + "the kernel is larger than the padded image."},
        {R"({"image": "[[1]]", "kernel": "[[2]]", "stride": 1, "padding": 101})", name + "padding must be at most 100."},
        // Exact sums beyond the doubles: each entry, or only their total.
        {R"({"image": "[[1e308, 1e308]]", "kernel": "[[1e308]]", "stride": 1, "padding": 0})", name + "output is too large to represent."},
        {R"({"image": "[[1e308, 1e308]]", "kernel": "[[1]]", "stride": 1, "padding": 0})", name + "output_sum is too large to represent."},
    };
    expect_answers(kConv, cases);
}

// Image and kernel have no size limit of their own; the work of one run is
// bounded instead, after the checks of the inputs.
TEST(Conv2dForward, RejectsMoreThanAMillionProducts) {
    const std::string name = "INVALID_INPUT: 2-D convolution of an image with a kernel (deep-learning convention): ";
    // 1002 positions of a 1 x 1000 kernel: 1002000 products.
    const std::string image = filled_matrix(1, 2001, "1");
    const std::string kernel = filled_matrix(1, 1000, "0.5");
    // The count is output positions times kernel entries, so 1002 positions of 1000 entries make
    // 1002000, and the bound is strict. This check runs after the input checks, which is why
    // padding 101 below is reported instead.
    EXPECT_EQ(answer_text(solve_json(kConv, R"({"image": ")" + image + R"(", "kernel": ")" + kernel +
                                                R"(", "stride": 1, "padding": 0})")),
              name + "the convolution is too large (more than 1000000 products).");
    // The padding check comes first.
    EXPECT_EQ(answer_text(solve_json(kConv, R"({"image": ")" + image + R"(", "kernel": ")" + kernel +
                                                R"(", "stride": 1, "padding": 101})")),
              name + "padding must be at most 100.");
    // A stride that leaves 1001 positions: 1001000 products; 1000 positions would pass.
    EXPECT_EQ(answer_text(solve_json(kConv, R"({"image": ")" + filled_matrix(1, 3001, "1") + R"(", "kernel": ")" +
                                                kernel + R"(", "stride": 2, "padding": 0})")),
              name + "the convolution is too large (more than 1000000 products).");
}

TEST(Conv2dForward, DirectCallsCheckImageKernelStridePadding) {
    // The arguments are copied into the list, so the same zero and one values can be reused across
    // rows.
    auto call = [](RuntimeValue image, RuntimeValue kernel, RuntimeValue stride, RuntimeValue padding) {
        return orbista::ml_conv2d_forward({image, kernel, stride, padding});
    };
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue zero = zv::int_value(0);
    // The first two rows carry bad values in both image and kernel, plus a float stride and
    // padding 101. The messages show image entries are checked first, then kernel entries, and
    // both before stride and padding. Float 1.0 and 0.0 are refused even though whole, and a
    // big-integer padding passes as whole and fails only the bound of 100.
    expect_rejections({
        {call(rows({{1, kNaN}}), rows({{kNaN}}), zv::float_value(1.0), zv::int_value(101)),
         "every entry of image must be a finite number"},
        {call(rows({{1}}), rows({{kNaN}}), zv::float_value(1.0), zv::int_value(101)), "every entry of kernel must be a finite number"},
        {call(zv::list_value({}), rows({{1}}), one, zero), "image needs at least 1 rows"},
        {call(rows({{}}), rows({{1}}), one, zero), "image needs at least 1 columns"},
        {call(rows({{1}}), rows({{1}, {1, 2}}), one, zero), "kernel must be rectangular"},
        {call(rows({{1}}), rows({{1}}), zv::float_value(1.0), zero), "stride must be a whole number >= 1"},
        {call(rows({{1}}), rows({{1}}), zero, zero), "stride must be a whole number >= 1"},
        {call(rows({{1}}), rows({{1}}), one, zv::float_value(0.0)), "padding must be a whole number >= 0"},
        {call(rows({{1}}), rows({{1}}), one, zv::int_value(-1)), "padding must be a whole number >= 0"},
        {call(rows({{1}}), rows({{1}}), one, zv::int_value_from_bigint(zv::BigInteger("100000000000000000000"))),
         "padding must be at most 100"},
    });
    // A stride beyond 64 bits leaves room for one window only.
    const auto huge_stride = call(rows({{4, 2}, {3, 1}}), rows({{1}}), zv::int_value_from_bigint(zv::BigInteger("100000000000000000000")),
                                  zv::bool_value(true));
    // With padding True read as 1, the 2 x 2 image becomes 4 x 4, and (4 − 1) // 10^20 + 1 = 1
    // position a side.
    ASSERT_TRUE(huge_stride.has_value()) << huge_stride.error().message;
    // This looks up "output" in the returned dict; its outer list must hold one row of one entry.
    const auto output = zv::value_getitem(*huge_stride, zv::str_value("output"));
    ASSERT_TRUE(output.has_value());
    const std::vector<RuntimeValue> rows = output->list_cell().items;
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].list_cell().items.size(), 1u);
}

TEST(Pooling, DocumentedAnswers) {
    // Windows of 2 x 2 at stride 2 tile the 4 x 4 map. The top-left window holds 1, 3, 5 and 6,
    // giving max 6 and mean 15/4 = 3.75.
    documented_answers::expect_documented_answers(
        {kPool},
        {
            {"Max pooling: X = [[1, 3, 2, 4], [5, 6, 1, 2], [7, 2, 9, 0], [1, 8, 3, 4]], size = 2, stride = 2",
             R"({"max_pool":[[6.0,4.0],[8.0,9.0]],"avg_pool":[[3.75,2.25],[4.5,4.0]]})"},
            {"Max pooling: X = [[1, 2, 3], [4, 5, 6], [7, 8, 9]], size = 2, stride = 1",
             R"({"max_pool":[[5.0,6.0],[8.0,9.0]],"avg_pool":[[3.0,4.0],[6.0,7.0]]})"},
        });
}

TEST(Pooling, WindowsAndExactMeans) {
    // Windows per side are (n − size) // stride + 1. Size 2 at stride 2 on 3 gives 1, and size 1
    // at stride 3 on 4 gives 2, at offsets 0 and 3. Means come from the exact sum, so 1e16 + 1 −
    // 1e16 + 1 = 2 over 4 is 0.5. A −0.0 entry is answered as 0.0 in both pools.
    const std::vector<Case> cases = {
        {R"({"X": "[[1, 2, 3], [4, 5, 6], [7, 8, 9]]", "size": 3, "stride": 1})", R"({"max_pool":[[9.0]],"avg_pool":[[5.0]]})"},
        // The last row and column are not pooled.
        {R"({"X": "[[1, 2, 3], [4, 5, 6], [7, 8, 9]]", "size": 2, "stride": 2})", R"({"max_pool":[[5.0]],"avg_pool":[[3.0]]})"},
        {R"({"X": "[[1, 2, 3, 4, 5], [6, 7, 8, 9, 10]]", "size": 2, "stride": 1})",
         R"({"max_pool":[[7.0,8.0,9.0,10.0]],"avg_pool":[[4.0,5.0,6.0,7.0]]})"},
        // A stride beyond the size skips entries: the four corners.
        {R"({"X": "[[1, 2, 3, 4], [5, 6, 7, 8], [9, 10, 11, 12], [13, 14, 15, 16]]", "size": 1, "stride": 3})",
         R"({"max_pool":[[1.0,4.0],[13.0,16.0]],"avg_pool":[[1.0,4.0],[13.0,16.0]]})"},
        {R"({"X": "[[0.1, 0.2], [0.3, 0.4]]", "size": 2, "stride": 1})", R"({"max_pool":[[0.4]],"avg_pool":[[0.25]]})"},
        // A running float sum would lose the first 1.
        {R"({"X": "[[1e16, 1], [-1e16, 1]]", "size": 2, "stride": 1})", R"({"max_pool":[[1e+16]],"avg_pool":[[0.5]]})"},
        {R"({"X": "[[0.1234567890123, -0.0]]", "size": 1, "stride": 1})",
         R"({"max_pool":[[0.123456789012,0.0]],"avg_pool":[[0.123456789012,0.0]]})"},
    };
    expect_answers(kPool, cases);
}

// Independent values: numpy sliding_window_view taken every stride-th window,
// the means exact with fractions.Fraction; windows that do not tile the map.
TEST(Pooling, AgreesWithNumPyWindows) {
    // In the second case, a 4 x 7 map with size 3 at stride 2 gives (4 − 3) // 2 + 1 = 1 row and
    // (7 − 3) // 2 + 1 = 3 columns of windows. The first window sums to 11, and 11/9 shows as
    // 1.22222222222.
    const std::vector<Case> cases = {
        {R"({"X": [[1, -2, 3, 0, 5], [4, 1, -1, 2, 2], [0, 3, 2, -4, 1], [7, -1, 0, 1, 0], [2, 2, 6, 1, -3]], "size": 2, "stride": 2})",
         R"({"max_pool":[[4.0,3.0],[7.0,2.0]],"avg_pool":[[1.0,1.0],[2.25,-0.25]]})"},
        {R"({"X": [[1, -2, 3, 0, 5, 1, 1], [4, 1, -1, 2, 2, 0, -1], [0, 3, 2, -4, 1, 8, 2], [7, -1, 0, 1, 0, 2, 3]], "size": 3, "stride": 2})",
         R"({"max_pool":[[4.0,5.0,8.0]],"avg_pool":[[1.22222222222,1.11111111111,2.11111111111]]})"},
        {R"({"X": [[1, -2, 3, 0, 5], [4, 1, -1, 2, 2], [0, 3, 2, -4, 1], [7, -1, 0, 1, 0], [2, 2, 6, 1, -3]], "size": 2, "stride": 3})",
         R"({"max_pool":[[4.0,5.0],[7.0,1.0]],"avg_pool":[[1.0,2.25],[2.5,-0.25]]})"},
        {R"({"X": [[-0.5, -0.25], [-1.5, -0.125]], "size": 2, "stride": 1})",
         R"({"max_pool":[[-0.125]],"avg_pool":[[-0.59375]]})"},
        {R"({"X": [[0.1, 0.2, 0.3], [0.4, 0.5, 0.6]], "size": 2, "stride": 1})",
         R"({"max_pool":[[0.5,0.6]],"avg_pool":[[0.3,0.4]]})"},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kPool, c.inputs)), c.expected) << c.inputs;
}

// Means of entries too far apart for machine words, and means below the
// normal doubles, are still the exact means rounded once.
TEST(Pooling, MeansBeyondMachineWordsStayExact) {
    // (1e300 + 1e-300 + 1 + 3) / 4 rounds to 2.5e299; the small terms are lost only in that final
    // rounding.
    const std::vector<Case> cases = {
        {R"({"X": "[[1e300, 1e-300], [1, 3]]", "size": 2, "stride": 1})", R"({"max_pool":[[1e+300]],"avg_pool":[[2.5e+299]]})"},
        // 3/4 of the smallest subnormal rounds to it.
        {R"({"X": "[[5e-324, 5e-324], [5e-324, 0]]", "size": 2, "stride": 1})",
         R"({"max_pool":[[5e-324]],"avg_pool":[[5e-324]]})"},
    };
    expect_answers(kPool, cases);
}

TEST(Pooling, RejectsMoreThanAMillionWindowEntries) {
    const std::string name = "INVALID_INPUT: Max pooling and average pooling: ";
    // 51 x 51 windows of 50 x 50 entries: 6502500.
    const std::string map = filled_matrix(100, 100, "0.5");
    // The work is windows times entries per window, and it must not exceed 1000000.
    EXPECT_EQ(answer_text(solve_json(kPool, R"({"X": ")" + map + R"(", "size": 50, "stride": 1})")),
              name + "the pooling is too large (more than 1000000 window entries).");
    // Size 101 exceeds the 100 x 100 map, and this is reported as a window larger than the input,
    // not as too much work.
    EXPECT_EQ(answer_text(solve_json(kPool, R"({"X": ")" + map + R"(", "size": 101, "stride": 1})")),
              name + "the pooling window is larger than the input.");
    // 1 x 1 windows over the whole map: 10000 entries.
    const zv::SolveResult small = solve_json(kPool, R"({"X": ")" + map + R"(", "size": 1, "stride": 1})");
    EXPECT_EQ(small.outcome, "SOLVED") << small.message;
}

TEST(Pooling, Rejections) {
    const std::string larger = "INVALID_INPUT: Max pooling and average pooling: the pooling window is larger than the input.";
    // A 2 x 3 map is too short for a 3 x 3 window, and a 3 x 2 map too narrow, so either dimension
    // alone triggers the rejection.
    EXPECT_EQ(answer_text(solve_json(kPool, R"({"X": "[[1, 2, 3], [4, 5, 6]]", "size": 3, "stride": 1})")), larger);
    EXPECT_EQ(answer_text(solve_json(kPool, R"({"X": "[[1, 2], [4, 5], [7, 8]]", "size": 3, "stride": 1})")), larger);

    auto call = [](RuntimeValue X, RuntimeValue size, RuntimeValue stride) {
        return orbista::ml_pooling({X, size, stride});
    };
    const RuntimeValue one = zv::int_value(1);
    const std::string sizes = "size and stride must be whole numbers >= 1";
    // The first row pairs an infinite entry with size 5, which is larger than the 1 x 2 map, so
    // entries are checked before the window's fit. Size and stride share one message, and the
    // floats 1.0 and 2.0 are refused though whole. A 10^20 size passes as whole and fails only the
    // fit.
    expect_rejections({
        {call(rows({{1, kInf}}), zv::int_value(5), one), "every entry of X must be a finite number"},
        {call(zv::list_value({}), one, one), "X needs at least 1 rows"},
        {call(rows({{1}}), zv::float_value(1.0), one), sizes},
        {call(rows({{1}}), zv::int_value(0), one), sizes},
        {call(rows({{1}}), one, zv::float_value(2.0)), sizes},
        {call(rows({{1}}), one, zv::int_value(0)), sizes},
        {call(rows({{1}}), zv::int_value_from_bigint(zv::BigInteger("100000000000000000000")), one),
         "the pooling window is larger than the input"},
    });
}

}  // namespace

}  // namespace conv2d_pooling_test
