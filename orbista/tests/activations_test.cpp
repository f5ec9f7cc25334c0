// The activation kernels called directly: their floats against CPython's
// math module computing the same careful forms, the kind of every result,
// and the runtime errors they pass on unchanged.
#include "support/number_lists.hpp"

#include <orbista/procedures/neural_networks/activations.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace activations_test {

namespace {

using zv::RuntimeValue;
using zv_test::floats;
using zv_test::ints;

// The elements of a result list, each of which must be a Float.
std::vector<double> float_items(const zv::Result<RuntimeValue>& result) {
    // Collects the list's elements as doubles so the tests can compare them with exact vectors,
    // and records a failure instead of aborting when the call errs or gives a non-Float.
    std::vector<double> out;
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().message);
    // On an error there is no list to read, so an empty vector is returned and the comparison with
    // the expected values fails.
    if (!result) return out;
    EXPECT_TRUE(result->is(zv::ValueKind::List));
    const zv::ListCell& cell = result->list_cell();
    for (const RuntimeValue& item : cell.items) {
        EXPECT_TRUE(item.is(zv::ValueKind::Float)) << zv::type_name(item);
        // A non-Float element still takes its place as NaN, which keeps the positions aligned and
        // can never equal an expected value.
        out.push_back(item.is(zv::ValueKind::Float) ? item.as_float() : std::nan(""));
    }
    return out;
}

// The scalar counterpart of float_items: NaN stands for an error or a result that is not a Float.
double float_of(const zv::Result<RuntimeValue>& result) {
    EXPECT_TRUE(result.has_value()) << (result ? "" : result.error().message);
    if (!result) return std::nan("");
    EXPECT_TRUE(result->is(zv::ValueKind::Float)) << zv::type_name(*result);
    return result->is(zv::ValueKind::Float) ? result->as_float() : std::nan("");
}

// One list argument with the exact softmax and log_softmax it must give; label names the case in
// SCOPED_TRACE output.
struct ListCase {
    const char* label;
    RuntimeValue argument;
    std::vector<double> softmax;
    std::vector<double> log_softmax;
};

// Expected values: CPython 3.11 with math.exp, math.fsum and math.log in the
// same order of operations.
TEST(ActivationKernels, SoftmaxAndLogSoftmaxOfLists) {
    // Each case shows what shifting by the maximum does: [1000, 1000] shifts to [0, 0], so the sum
    // of exponentials is 2, each probability 0.5 and each log -log 2; [0, -1000] shifts to
    // exponentials [1, 0], so log(sum) is 0 and log_softmax is the shifted values themselves.
    const std::vector<ListCase> cases = {
        {"integers", ints({1, 2, 3}),
         {0.09003057317038046, 0.24472847105479764, 0.6652409557748218},
         {-2.4076059644443806, -1.4076059644443804, -0.4076059644443804}},
        {"large equal values", floats({1000.0, 1000.0}), {0.5, 0.5}, {-0.6931471805599453, -0.6931471805599453}},
        {"one integer element", ints({5}), {1.0}, {0.0}},
        {"far below the maximum", floats({0.0, -1000.0}), {1.0, 0.0}, {0.0, -1000.0}},
        {"equal maxima", ints({3, 1, 3}), {0.4683105308334812, 0.06337893833303762, 0.4683105308334812},
         {-0.7586236756795135, -2.7586236756795133, -0.7586236756795135}},
        // The shifted difference overflows to -inf: its exponential is 0.
        {"difference beyond the range", floats({-1e308, 1e308}), {0.0, 1.0},
         {-std::numeric_limits<double>::infinity(), 0.0}},
    };
    // EXPECT_EQ on whole vectors demands bit-equal doubles, not near ones, so the kernels' order
    // of operations is fixed by these cases.
    for (const ListCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(float_items(orbista::softmax(c.argument)), c.softmax);
        EXPECT_EQ(float_items(orbista::log_softmax(c.argument)), c.log_softmax);
    }
}

// The kernels must build a new result and accept any iterable, not only lists.
TEST(ActivationKernels, ListKernelsReadAnyIterableAndLeaveItAlone) {
    const RuntimeValue argument = ints({1, 2, 3});
    const auto result = orbista::softmax(argument);
    ASSERT_TRUE(result.has_value());
    // value_is tests identity, so this fails if softmax returns the argument object itself.
    EXPECT_FALSE(zv::value_is(*result, argument)) << "a new list";
    // The first element is still an Int, so the kernel did not write Floats back into the caller's
    // list.
    EXPECT_TRUE(argument.list_cell().items[0].is(zv::ValueKind::Int)) << "the argument is not changed";

    // A tuple with the same numbers must give bit-equal results to the list, through both kernels.
    const RuntimeValue tuple = zv::tuple_value({zv::int_value(1), zv::int_value(2), zv::int_value(3)});
    EXPECT_EQ(float_items(orbista::softmax(tuple)), float_items(orbista::softmax(argument)));
    EXPECT_EQ(float_items(orbista::log_softmax(tuple)), float_items(orbista::log_softmax(argument)));
}

TEST(ActivationKernels, SigmoidAndLogSigmoid) {
    // One scalar input of any numeric kind, with the exact sigmoid and log_sigmoid it must give.
    struct Case {
        RuntimeValue x;
        double sigmoid;
        double log_sigmoid;
    };
    const std::vector<Case> cases = {
        {zv::int_value(0), 0.5, -0.6931471805599453},
        {zv::float_value(2.0), 0.8807970779778823, -0.1269280110429725},
        {zv::float_value(-2.0), 0.11920292202211755, -2.1269280110429727},
        {zv::float_value(1000.0), 1.0, -0.0},
        {zv::float_value(-1000.0), 0.0, -1000.0},
        // log1p keeps the correction that log(1 + e^-40) would round away.
        {zv::float_value(40.0), 1.0, -4.248354255291589e-18},
        {zv::bool_value(true), 0.7310585786300049, -0.31326168751822286},
        {zv::fraction_value(zv::ExactRational(1, 2)), 0.6224593312018546, -0.4740769841801067},
    };
    for (const Case& c : cases) {
        // The cases span Int, Float, Bool and Fraction, so the type name tells which one failed.
        SCOPED_TRACE(zv::type_name(c.x));
        EXPECT_EQ(float_of(orbista::sigmoid(c.x)), c.sigmoid);
        const double log_sig = float_of(orbista::log_sigmoid(c.x));
        EXPECT_EQ(log_sig, c.log_sigmoid);
        // EXPECT_EQ treats -0.0 and 0.0 as equal, so the sign is checked on its own: for x = 1000,
        // log_sigmoid must be -0.0.
        EXPECT_EQ(std::signbit(log_sig), std::signbit(c.log_sigmoid));
    }
    // A NaN fails the 0 <= x test and comes out as NaN, with no error.
    EXPECT_TRUE(std::isnan(float_of(orbista::sigmoid(zv::float_value(std::nan(""))))));
    EXPECT_TRUE(std::isnan(float_of(orbista::log_sigmoid(zv::float_value(std::nan(""))))));
}

// Independent values: scipy.special (softmax, log_softmax, expit, log_expit),
// which orders its operations differently, so agreement is to a few units in
// the last place (or to the smallest double near zero).
TEST(ActivationKernels, AgreeWithSciPyOnLargeLogits) {
    // Allows four units of epsilon relative to the expected value plus an absolute 1e-300, so an
    // expected 0.0 or -5e-324 passes when the kernel gives a value within 1e-300 of it.
    auto near = [](double got, double want) {
        EXPECT_LE(std::fabs(got - want), 4 * std::numeric_limits<double>::epsilon() * std::fabs(want) + 1e-300)
            << got << " against " << want;
    };
    struct ListCase {
        std::vector<double> logits;
        std::vector<double> softmax;
        std::vector<double> log_softmax;
    };
    // Each row is run through both kernels, and both results are compared element by element
    // against scipy's values.
    const std::vector<ListCase> lists = {
        // exp(710) alone would overflow.
        {{710.0, 709.0, -710.0},
         {0.7310585786300049, 0.26894142136999516, 0.0},
         {-0.3132616875182228, -1.3132616875182228, -1420.3132616875182}},
        {{1e5, 1e5 - 1, 1e5 - 2},
         {0.6652409557748219, 0.24472847105479772, 0.09003057317038045},
         {-0.40760596444438024, -1.4076059644443801, -2.40760596444438}},
        {{-1e5, -1e5 - 3}, {0.9525741268224334, 0.04742587317756678}, {-0.04858735157374197, -3.048587351573742}},
        {{3.5, -2.25, 0.0, 7.75, -30.0},
         {0.014057028025133887, 4.474043885439435e-05, 0.0004244854650532446, 0.9854737460709585, 3.9721749377210457e-17},
         {-4.264632792956336, -10.014632792956336, -7.764632792956336, -0.01463279295633616, -37.764632792956334}},
        {{1e-300, -1e-300, 0.0},
         {0.3333333333333333, 0.3333333333333333, 0.3333333333333333},
         {-1.0986122886681096, -1.0986122886681096, -1.0986122886681096}},
    };
    // Both result sizes are asserted before the loop indexes the expected vectors, so a short
    // result stops the case instead of reading past the end.
    for (const ListCase& c : lists) {
        const RuntimeValue argument = zv::float_list_value(c.logits);
        const std::vector<double> p = float_items(orbista::softmax(argument));
        const std::vector<double> lp = float_items(orbista::log_softmax(argument));
        ASSERT_EQ(p.size(), c.softmax.size());
        ASSERT_EQ(lp.size(), c.log_softmax.size());
        for (std::size_t i = 0; i < p.size(); ++i) {
            near(p[i], c.softmax[i]);
            near(lp[i], c.log_softmax[i]);
        }
    }
    struct ScalarCase {
        double x;
        double sigmoid;
        double log_sigmoid;
    };
    // Pairs of opposite inputs and tiny magnitudes check that both the positive and negative
    // branches of the kernels stay accurate.
    const std::vector<ScalarCase> scalars = {
        {30.0, 0.9999999999999065, -9.357622968839737e-14},   {-30.0, 9.357622968839299e-14, -30.000000000000092},
        {36.7, 0.9999999999999998, -1.1518409493076097e-16},  {-36.7, 1.1518409493076095e-16, -36.7},
        {745.0, 1.0, -5e-324},                               {-709.0, 1.216780750623423e-308, -709.0},
        {1e-20, 0.5, -0.6931471805599453},                    {-1e-20, 0.5, -0.6931471805599453},
    };
    for (const ScalarCase& c : scalars) {
        SCOPED_TRACE(c.x);
        near(float_of(orbista::sigmoid(zv::float_value(c.x))), c.sigmoid);
        near(float_of(orbista::log_sigmoid(zv::float_value(c.x))), c.log_sigmoid);
    }
}

TEST(ActivationKernels, PassRuntimeErrorsOnUnchanged) {
    // Each call is paired with the error it must return; an empty expected message means only the
    // kind is checked.
    const std::vector<std::pair<std::function<zv::Result<RuntimeValue>()>, zv::RuntimeError>> cases = {
        {[] { return orbista::softmax(zv::list_value({})); },
         {zv::ErrorKind::Value, "max() arg is an empty sequence"}},
        {[] { return orbista::log_softmax(zv::list_value({})); },
         {zv::ErrorKind::Value, "max() arg is an empty sequence"}},
        {[] { return orbista::softmax(zv::int_value(3)); }, {zv::ErrorKind::Type, "object is not iterable"}},
        {[] { return orbista::sigmoid(zv::str_value("a")); }, {zv::ErrorKind::Type, ""}},
        {[] { return orbista::log_sigmoid(zv::str_value("a")); }, {zv::ErrorKind::Type, ""}},
        {[] { return orbista::softmax(zv::list_value({zv::str_value("a")})); }, {zv::ErrorKind::Type, ""}},
    };
    for (const auto& [call, expected] : cases) {
        const auto result = call();
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, expected.kind) << result.error().message;
        // Only errors with a fixed wording, such as the empty-sequence and not-iterable messages,
        // are matched in full.
        if (!expected.message.empty()) {
            EXPECT_EQ(result.error().message, expected.message);
        }
    }
}

}  // namespace

}  // namespace activations_test
