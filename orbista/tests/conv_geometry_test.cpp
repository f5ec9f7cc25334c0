// The output size of one sliding window and the receptive field of stacked
// layers, through solve on the built-in model, and called directly for the
// values the engine's typed reading never lets through. Both are exact
// integer arithmetic, so results beyond 64 bits are exact big integers.
// Expected numbers from the worked examples and from CPython 3.11 integers
// ((n + 2p - d(k - 1) - 1) // s + 1; r += (k - 1) d j, j *= s).
#include "documented_answers_support.hpp"
#include "procedure_solve_support.hpp"

#include <orbista/framework/procedure_entries.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace conv_geometry_test {

namespace {

using procedure_test::answer_text;
using procedure_test::solve_json;
using zv::RuntimeValue;

constexpr const char* kOutputSize = "ml_conv_output_size";
constexpr const char* kReceptive = "ml_receptive_field";

struct Case {
    std::string inputs;
    std::string expected;
};

void expect_rejections(const std::vector<std::pair<zv::Result<RuntimeValue>, std::string>>& cases) {
    for (const auto& [result, message] : cases) {
        ASSERT_FALSE(result.has_value()) << message;
        EXPECT_EQ(result.error().kind, zv::ErrorKind::Value);
        EXPECT_EQ(result.error().message, message);
    }
}

std::string size_answer(const char* output_size, const char* effective_kernel) {
    return std::string(R"({"output_size":)") + output_size + R"(,"effective_kernel":)" + effective_kernel + "}";
}

std::string field_answer(const char* receptive_field, const std::string& jump) {
    return std::string(R"({"receptive_field":)") + receptive_field + R"(,"jump":)" + jump + "}";
}

TEST(ConvOutputSize, DocumentedAnswersAndTheirChecks) {
    const std::string first = "Convolution output size: n = 32, kernel = 3, stride = 1, padding = 1, dilation = 1";
    const std::string second = "Convolution output size: n = 224, kernel = 7, stride = 2, padding = 3, dilation = 1";
    const std::string third = "Convolution output size: n = 64, kernel = 3, stride = 1, padding = 0, dilation = 2";
    documented_answers::expect_documented_answers(
        {kOutputSize}, {{first, size_answer("32", "3")}, {second, size_answer("112", "7")}, {third, size_answer("60", "5")}});
    // Each check raises n, kernel, stride, padding and dilation in turn.
    documented_answers::expect_documented_check_answers(
        first, {size_answer("33", "3"), size_answer("31", "4"), size_answer("16", "3"), size_answer("34", "3"),
                size_answer("30", "5")});
    documented_answers::expect_documented_check_answers(
        second, {size_answer("113", "7"), size_answer("112", "8"), size_answer("75", "7"), size_answer("113", "7"),
                 size_answer("109", "13")});
    documented_answers::expect_documented_check_answers(
        third, {size_answer("61", "5"), size_answer("58", "7"), size_answer("30", "5"), size_answer("62", "5"),
                size_answer("58", "7")});
}

TEST(ConvOutputSize, FloorDivisionAndTheFitBoundary) {
    auto inputs = [](const char* n, const char* kernel, const char* stride, const char* padding, const char* dilation) {
        return std::string(R"({"n": )") + n + R"(, "kernel": )" + kernel + R"(, "stride": )" + stride +
               R"(, "padding": )" + padding + R"(, "dilation": )" + dilation + "}";
    };
    const std::string rejected =
        "INVALID_INPUT: Convolution output size: the (dilated) kernel is larger than the padded input.";
    const std::vector<Case> cases = {
        // Floor, not rounding: 31 // 2 + 1 and 223 // 3 + 1.
        {inputs("32", "3", "2", "1", "1"), size_answer("16", "3")},
        {inputs("224", "7", "3", "3", "1"), size_answer("75", "7")},
        // A kernel exactly as large as the padded input fits; the padding counts twice.
        {inputs("5", "5", "1", "0", "1"), size_answer("1", "5")},
        {inputs("4", "5", "1", "0", "1"), rejected},
        {inputs("3", "5", "1", "1", "1"), size_answer("1", "5")},
        {inputs("3", "3", "1", "0", "2"), rejected},
        {inputs("2", "5", "1", "0", "1"), rejected},
        // A stride beyond the room left gives one position.
        {inputs("32", "3", "100", "1", "1"), size_answer("1", "3")},
        // A 1 x 1 kernel has effective size 1 whatever its dilation.
        {inputs("10", "1", "3", "0", "7"), size_answer("4", "1")},
        {inputs("10", "1", "3", "2", "7"), size_answer("5", "1")},
        {inputs("28", "5", "2", "2", "1"), size_answer("14", "5")},
        {inputs("7", "3", "3", "1", "2"), size_answer("2", "5")},
        // Sums and products past 64 bits stay exact.
        {inputs("9223372036854775807", "2", "1", "9223372036854775807", "1"), size_answer("27670116110564327420", "2")},
        {inputs("9223372036854775807", "9223372036854775807", "1", "9223372036854775807", "1"),
         size_answer("18446744073709551615", "9223372036854775807")},
        {inputs("9223372036854775807", "3", "9223372036854775807", "9223372036854775807", "9223372036854775807"),
         size_answer("1", "18446744073709551615")},
        {inputs("9223372036854775807", "9223372036854775807", "1", "9223372036854775807", "9223372036854775807"), rejected},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kOutputSize, c.inputs)), c.expected) << c.inputs;
}

TEST(ConvOutputSize, DirectCallsCheckEachBoundInOrder) {
    auto call = [](RuntimeValue n, RuntimeValue kernel, RuntimeValue stride, RuntimeValue padding, RuntimeValue dilation) {
        return orbista::ml_conv_output_size({n, kernel, stride, padding, dilation});
    };
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue zero = zv::int_value(0);
    expect_rejections({
        // The first failing row decides, whatever comes after it.
        {call(zero, zero, zero, zv::int_value(-1), zero), "n must be a whole number >= 1"},
        {call(zv::float_value(32.0), one, one, zero, one), "n must be a whole number >= 1"},
        {call(one, zv::float_value(1.0), one, zero, one), "kernel must be a whole number >= 1"},
        {call(one, one, zero, zero, one), "stride must be a whole number >= 1"},
        {call(one, one, one, zv::int_value(-1), zero), "padding must be a whole number >= 0"},
        {call(one, one, one, zv::float_value(0.0), one), "padding must be a whole number >= 0"},
        {call(one, one, one, zero, zero), "dilation must be a whole number >= 1"},
        {call(one, one, one, zero, zv::str_value("1")), "dilation must be a whole number >= 1"},
        {call(one, zv::int_value(2), one, zero, one), "the (dilated) kernel is larger than the padded input"},
    });
    // Bool and BigInt are whole numbers: True is 1.
    const auto big = call(zv::int_value_from_bigint(zv::BigInteger("100000000000000000000")), zv::bool_value(true),
                          zv::bool_value(true), zv::bool_value(false), zv::bool_value(true));
    ASSERT_TRUE(big.has_value()) << big.error().message;
    EXPECT_EQ(zv::value_repr(*big), "{'output_size': 100000000000000000000, 'effective_kernel': 1}");
}

TEST(ReceptiveField, DocumentedAnswersAndTheirChecks) {
    const std::string first = "Receptive field: kernels = [3, 3, 3], strides = [1, 1, 1], dilations = [1, 1, 1]";
    const std::string second =
        "Receptive field: kernels = [7, 3, 3, 3], strides = [2, 2, 1, 1], dilations = [1, 1, 1, 1]";
    documented_answers::expect_documented_answers({kReceptive},
                                                  {{first, field_answer("7", "1")}, {second, field_answer("27", "4")}});
    documented_answers::expect_documented_check_answers(
        first, {field_answer("8", "1"), field_answer("8", "1"), field_answer("8", "1"), field_answer("11", "2"),
                field_answer("9", "2"), field_answer("7", "2"), field_answer("9", "1"), field_answer("9", "1"),
                field_answer("9", "1")});
    documented_answers::expect_documented_check_answers(
        second, {field_answer("28", "4"), field_answer("29", "4"), field_answer("31", "4"), field_answer("31", "4"),
                 field_answer("37", "6"), field_answer("35", "6"), field_answer("35", "8"), field_answer("27", "8"),
                 field_answer("33", "4"), field_answer("31", "4"), field_answer("35", "4"), field_answer("35", "4")});
}

std::string layers(int count, const char* entry) {
    std::string list = "[";
    for (int i = 0; i < count; ++i) list += std::string(i == 0 ? "" : ", ") + entry;
    return list + "]";
}

std::string field_inputs(const std::string& kernels, const std::string& strides, const std::string& dilations) {
    return R"({"kernels": ")" + kernels + R"(", "strides": ")" + strides + R"(", "dilations": ")" + dilations + R"("})";
}

TEST(ReceptiveField, RecursionAndLimits) {
    const std::string name = "INVALID_INPUT: Receptive field of stacked convolutions: ";
    const std::string too_large = name + "the receptive field is too large (more than 20000).";
    const std::string at_least_one = name + "kernel sizes, strides and dilations must be >= 1.";
    const std::vector<Case> cases = {
        // The last layer's stride enters only the jump.
        {field_inputs("[3, 3, 3]", "[1, 1, 2]", "[1, 1, 1]"), field_answer("7", "2")},
        {field_inputs("[5]", "[4]", "[3]"), field_answer("13", "4")},
        // A kernel of size 1 adds nothing, whatever its dilation.
        {field_inputs("[3, 1, 3]", "[2, 1, 1]", "[1, 9, 1]"), field_answer("7", "2")},
        // Dilations doubling layer by layer: 2^10.
        {field_inputs("[2, 2, 2, 2, 2, 2, 2, 2, 2, 2]", "[1, 1, 1, 1, 1, 1, 1, 1, 1, 1]",
                      "[1, 2, 4, 8, 16, 32, 64, 128, 256, 512]"),
         field_answer("1024", "1")},
        {field_inputs("[3, 3, 3]", "[2, 2, 2]", "[1, 2, 4]"), field_answer("43", "8")},
        {field_inputs("[5, 1, 3]", "[2, 3, 1]", "[1, 7, 2]"), field_answer("29", "6")},
        {field_inputs("[11, 3, 5, 3]", "[4, 2, 1, 1]", "[1, 1, 1, 2]"), field_answer("83", "8")},
        // Whole numbers written with a point are read as integers.
        {field_inputs("[3.0, 3]", "[1, 2.0]", "[1, 1]"), field_answer("5", "2")},
        {field_inputs(layers(20, "3"), layers(20, "1"), layers(20, "1")), field_answer("41", "1")},
        {field_inputs(layers(21, "3"), layers(21, "1"), layers(21, "1")), name + "at most 20 layers."},
        // More than 20 layers is tested after the lengths and the entries.
        {field_inputs(layers(21, "3"), "[0, " + layers(20, "1").substr(1), layers(21, "1")), at_least_one},
        {field_inputs(layers(21, "3"), layers(22, "1"), layers(21, "1")),
         name + "kernels, strides and dilations need one entry per layer."},
        {field_inputs("[20000]", "[1]", "[1]"), field_answer("20000", "1")},
        {field_inputs("[20001]", "[1]", "[1]"), too_large},
        {field_inputs("[3, 3]", "[20000, 1]", "[1, 1]"), too_large},
        {field_inputs("[1e300]", "[1]", "[1]"), too_large},
        // The jump has no bound of its own.
        {field_inputs("[3, 1, 1]", "[100, 100, 100]", "[1, 1, 1]"), field_answer("3", "1000000")},
        // Reading comes first: a fractional stride before unequal lengths.
        {field_inputs("[3, 3]", "[1.5]", "[1]"), name + "every label in strides must be a whole number."},
        {field_inputs("[2.5]", "[1]", "[1]"), name + "every label in kernels must be a whole number."},
        {field_inputs("[3, 3]", "[1, 1, 1]", "[1, 1, 1]"), name + "kernels, strides and dilations need one entry per layer."},
        {field_inputs("[3, 3]", "[1, 1]", "[1]"), name + "kernels, strides and dilations need one entry per layer."},
        {field_inputs("[3, 0]", "[1, 1]", "[1, 1]"), at_least_one},
        {field_inputs("[3]", "[1]", "[-1]"), at_least_one},
        {field_inputs("[-1e308]", "[1]", "[1]"), at_least_one},
    };
    for (const Case& c : cases) EXPECT_EQ(answer_text(solve_json(kReceptive, c.inputs)), c.expected) << c.inputs;
}

// A jump of hundreds of digits is exact; one past 4300 digits cannot be
// written into the answer and is rejected instead of shown as null.
TEST(ReceptiveField, JumpsBeyondTheDoublesAreExact) {
    // The double 1e100 is this integer; the jump is its cube.
    const zv::BigInteger stride(
        "10000000000000000159028911097599180468360808563945281389781327557747838772170381060813469985856815104");
    const zv::BigInteger cube = stride * stride * stride;
    EXPECT_EQ(answer_text(solve_json(kReceptive, field_inputs("[3, 1, 1]", "[1e100, 1e100, 1e100]", "[1, 1, 1]"))),
              field_answer("3", cube.get_str()));

    // Fourteen strides of 1e300 make 4201 digits; fifteen make 4501.
    const std::string fourteen = answer_text(solve_json(kReceptive, field_inputs(layers(14, "1"), layers(14, "1e300"), layers(14, "1"))));
    const std::string prefix = R"({"receptive_field":1,"jump":)";
    ASSERT_EQ(fourteen.substr(0, prefix.size()), prefix);
    EXPECT_EQ(fourteen.size(), prefix.size() + 4201 + 1);
    EXPECT_EQ(fourteen.substr(prefix.size(), 20), "10000000000000007350");
    EXPECT_EQ(answer_text(solve_json(kReceptive, field_inputs(layers(15, "1"), layers(15, "1e300"), layers(15, "1")))),
              "INVALID_INPUT: Receptive field of stacked convolutions: jump is too large to represent.");
}

TEST(ReceptiveField, DirectCallsReadEachListFirst) {
    auto vec = [](std::vector<double> xs) { return zv::float_list_value(xs); };
    auto call = [](RuntimeValue kernels, RuntimeValue strides, RuntimeValue dilations) {
        return orbista::ml_receptive_field({kernels, strides, dilations});
    };
    const double inf = std::numeric_limits<double>::infinity();
    expect_rejections({
        {call(zv::list_value({}), vec({inf}), vec({1})), "kernels needs at least 1 labels"},
        {call(vec({3}), zv::int_value(1), vec({1})), "strides needs at least 1 labels"},
        {call(vec({3}), vec({1}), vec({inf})), "every label in dilations must be a finite number"},
        {call(vec({3, 3}), vec({1, 1}), vec({1})), "kernels, strides and dilations need one entry per layer"},
    });
    // A tuple of whole numbers reads like a list, and the arguments stay as they are.
    const RuntimeValue kernels = zv::tuple_value({zv::int_value(3), zv::float_value(5.0)});
    const auto answer = call(kernels, vec({2, 1}), vec({1, 1}));
    ASSERT_TRUE(answer.has_value()) << answer.error().message;
    EXPECT_EQ(zv::value_repr(*answer), "{'receptive_field': 11, 'jump': 2}");
    EXPECT_EQ(zv::value_repr(kernels), "(3, 5.0)");
}

}  // namespace

}  // namespace conv_geometry_test
