// The counting kernels of the classification metrics called directly: the
// four binary confusion counts, the sorted union of labels, the exact
// per-class scores and the kappa weights, with their exact kinds (Ints stay
// Ints, scores are Fractions) and the forms labels keep.
#include "support/number_lists.hpp"
#include "support/outcome_text.hpp"

#include <orbista/framework/procedure_entries.hpp>
#include <orbista/procedures/classification_metrics/binary_counts.hpp>
#include <orbista/procedures/classification_metrics/per_class_scores.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/py/value_call.hpp>

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace classification_kernels_test {

namespace {

using zv::RuntimeValue;
using zv_test::floats;
using zv_test::ints;
using zv_test::outcome;

TEST(BinaryCountsKernel, CountsEachCellByEquality) {
    struct Case {
        const char* label;
        RuntimeValue y_true;
        RuntimeValue y_pred;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"worked example", ints({1, 0, 1, 1, 0, 0, 1, 0}), ints({1, 0, 0, 1, 0, 1, 1, 0}), "(3, 1, 1, 3)"},
        {"second example", ints({1, 1, 1, 0, 0, 0, 0, 0, 0, 0}), ints({1, 1, 0, 0, 0, 0, 0, 0, 1, 1}), "(2, 2, 1, 5)"},
        // Floats equal to 1 and 0 count as them; the counts stay Ints.
        {"float labels", floats({1, 0, 1, 1, 0, 0, 1, 0}), floats({1, 0, 0, 1, 0, 1, 1, 0}), "(3, 1, 1, 3)"},
        {"mixed kinds", floats({1, 0}), zv::tuple_value({zv::bool_value(true), zv::int_value(0)}), "(1, 0, 0, 1)"},
        {"empty", ints({}), ints({}), "(0, 0, 0, 0)"},
        // A label other than 0 and 1 is counted nowhere.
        {"label 2", ints({1, 0, 2}), ints({1, 0, 1}), "(1, 0, 0, 1)"},
        {"predicted 2", ints({1, 0, 1}), ints({2, 0, 1}), "(1, 0, 0, 1)"},
        // The pairing stops at the shorter sequence.
        {"uneven", ints({1, 0, 1}), ints({1, 0}), "(1, 0, 0, 1)"},
        {"all four cells", ints({1, 0, 1, 0}), ints({1, 1, 0, 0}), "(1, 1, 1, 1)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const zv::Result<RuntimeValue> counts = orbista::binary_counts(c.y_true, c.y_pred);
        EXPECT_EQ(outcome(counts), c.expected);
        ASSERT_TRUE(counts.has_value());
        ASSERT_TRUE(counts->is(zv::ValueKind::Tuple));
        for (const RuntimeValue& cell : counts->tuple_cell().items) EXPECT_TRUE(cell.is(zv::ValueKind::Int));
    }
}

TEST(BinaryCountsKernel, PassesOnTheErrorOfAValueThatIsNotIterable) {
    const zv::Result<RuntimeValue> counts = orbista::binary_counts(zv::int_value(3), ints({1}));
    ASSERT_FALSE(counts.has_value());
    EXPECT_EQ(counts.error().kind, zv::ErrorKind::Type);
}

TEST(LabelUnionKernel, SortsTheDistinctLabelsOfEverySequence) {
    struct Case {
        RuntimeValue sequences;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {zv::tuple_value({ints({3, 1, 3}), ints({2, 1})}), "[1, 2, 3]"},
        {zv::tuple_value({ints({5, 5}), ints({5})}), "[5]"},
        {zv::tuple_value({ints({0, -1}), ints({7, -3})}), "[-3, -1, 0, 7]"},
        // 1 and 1.0 are one label, kept in the form met first.
        {zv::tuple_value({floats({2, 1}), ints({1, 3})}), "[1.0, 2.0, 3]"},
        {zv::tuple_value({ints({1, 3}), floats({2, 1})}), "[1, 2.0, 3]"},
        {zv::tuple_value({ints({4})}), "[4]"},
        {zv::tuple_value({ints({}), ints({})}), "[]"},
        {zv::list_value({ints({9}), ints({8}), ints({9, 7})}), "[7, 8, 9]"},
    };
    for (const Case& c : cases) EXPECT_EQ(outcome(orbista::label_union(c.sequences)), c.expected);
    // The inputs are left as they were.
    const RuntimeValue first = ints({3, 1, 3});
    ASSERT_TRUE(orbista::label_union(zv::tuple_value({first, ints({2})})).has_value());
    EXPECT_EQ(zv::value_repr(first), "[3, 1, 3]");
}

TEST(PerClassScoresKernel, ExactFractionsWithZeroForUndefinedRatios) {
    struct Case {
        const char* label;
        RuntimeValue y_true;
        RuntimeValue y_pred;
        const char* expected;
    };
    // Expected values: CPython's fractions over the same definitions.
    const std::vector<Case> cases = {
        {"three classes", ints({0, 1, 2, 2, 1, 0, 2, 1}), ints({0, 2, 2, 2, 1, 0, 1, 1}),
         "([0, 1, 2], [Fraction(1, 1), Fraction(2, 3), Fraction(2, 3)], [Fraction(1, 1), Fraction(2, 3), "
         "Fraction(2, 3)], [Fraction(1, 1), Fraction(2, 3), Fraction(2, 3)], [2, 3, 3])"},
        // Class 1 has precision + recall = 0, so its F1 is 0 rather than 0/0.
        {"a class never hit", ints({0, 1, 2, 2}), ints({0, 2, 1, 2}),
         "([0, 1, 2], [Fraction(1, 1), Fraction(0, 1), Fraction(1, 2)], [Fraction(1, 1), Fraction(0, 1), "
         "Fraction(1, 2)], [Fraction(1, 1), Fraction(0, 1), Fraction(1, 2)], [1, 1, 2])"},
        // Class 1 occurs only among the predictions: support 0, recall 0.
        {"a class only predicted", ints({0, 0}), ints({0, 1}),
         "([0, 1], [Fraction(1, 1), Fraction(0, 1)], [Fraction(1, 2), Fraction(0, 1)], [Fraction(2, 3), "
         "Fraction(0, 1)], [2, 0])"},
        // Class 3 occurs only in y_true: never predicted, precision 0.
        {"a class never predicted", ints({3, 0, 0}), ints({0, 0, 0}),
         "([0, 3], [Fraction(2, 3), Fraction(0, 1)], [Fraction(1, 1), Fraction(0, 1)], [Fraction(4, 5), "
         "Fraction(0, 1)], [2, 1])"},
        {"one class", ints({5, 5}), ints({5, 5}),
         "([5], [Fraction(1, 1)], [Fraction(1, 1)], [Fraction(1, 1)], [2])"},
        {"float labels equal to ints", floats({2, 1}), ints({2, 2}),
         "([1.0, 2.0], [Fraction(0, 1), Fraction(1, 2)], [Fraction(0, 1), Fraction(1, 1)], [Fraction(0, 1), "
         "Fraction(2, 3)], [1, 1])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(outcome(orbista::per_class_scores(c.y_true, c.y_pred)), c.expected);
    }
}

TEST(KappaWeightKernel, WeightsByPositionDistance) {
    struct Case {
        const char* weights;
        std::int64_t i;
        std::int64_t j;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"none", 1, 1, "0"},      {"none", 0, 2, "1"},      {"none", 2, 0, "1"},
        {"linear", 0, 2, "2"},    {"linear", 2, 0, "2"},    {"linear", 3, 3, "0"},
        {"quadratic", 0, 2, "4"}, {"quadratic", 3, 0, "9"}, {"quadratic", 1, 1, "0"},
        // Any text other than "none" and "linear" weighs quadratically.
        {"cubic", 0, 3, "9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.weights) + " " + std::to_string(c.i) + " " + std::to_string(c.j));
        const RuntimeValue weight = orbista::kappa_weight(zv::str_value(c.weights));
        const std::array<RuntimeValue, 2> positions{zv::int_value(c.i), zv::int_value(c.j)};
        const zv::Result<RuntimeValue> w = zv::value_call(weight, positions);
        EXPECT_EQ(outcome(w), c.expected);
        ASSERT_TRUE(w.has_value());
        EXPECT_TRUE(w->is(zv::ValueKind::Int));
    }
    // A call without two positions is a defect of the caller, not a rejection.
    const std::array<RuntimeValue, 1> one{zv::int_value(0)};
    const zv::Result<RuntimeValue> short_call = zv::value_call(orbista::kappa_weight(zv::str_value("none")), one);
    ASSERT_FALSE(short_call.has_value());
    EXPECT_EQ(short_call.error().kind, zv::ErrorKind::Type);
}

using Call = zv::Result<RuntimeValue> (*)(std::vector<RuntimeValue>);
struct LimitCase {
    const char* label;
    Call call;
    std::vector<RuntimeValue> args;
};

std::vector<LimitCase> work_limit_cases() {
    const RuntimeValue labels = floats({0, 1, 2, 2, 1, 0, 2, 1});
    const RuntimeValue predicted = floats({0, 2, 2, 2, 1, 0, 1, 1});
    const RuntimeValue binary = floats({1, 0, 1, 1, 0, 0, 1, 0});
    const RuntimeValue binary_pred = floats({1, 0, 0, 1, 0, 1, 1, 0});
    return {
        {"binary confusion matrix", &orbista::ml_binary_confusion_matrix, {binary, binary_pred}},
        {"metrics from counts", &orbista::ml_binary_metrics_from_counts,
         {zv::int_value(40), zv::int_value(10), zv::int_value(5), zv::int_value(45)}},
        {"threshold metrics", &orbista::ml_threshold_metrics, {binary, floats({0.1, 0.9, 0.8, 0.3, 0.2, 0.4, 0.7, 0.6}), zv::float_value(0.5)}},
        {"MCC", &orbista::ml_matthews_correlation, {zv::int_value(40), zv::int_value(10), zv::int_value(5), zv::int_value(45)}},
        {"F-beta", &orbista::ml_fbeta_score, {zv::int_value(40), zv::int_value(10), zv::int_value(5), zv::float_value(2.0)}},
        {"Cohen's kappa", &orbista::ml_cohen_kappa, {labels, predicted, zv::str_value("quadratic")}},
        {"multi-class matrix", &orbista::ml_multiclass_confusion_matrix, {labels, predicted}},
        {"averaged scores", &orbista::ml_precision_recall_f1_averaged, {labels, predicted, zv::str_value("weighted")}},
        {"multi-class log loss", &orbista::ml_log_loss_multiclass,
         {ints({0, 2, 1}), zv::list_value({floats({0.7, 0.2, 0.1}), floats({0.1, 0.3, 0.6}), floats({0.25, 0.5, 0.25})})}},
    };
}

// The outcome of a call stopped once `limit` more steps have been counted.
zv::Result<RuntimeValue> call_with_limit(const LimitCase& c, std::uint64_t limit) {
    zv::set_work_limit(zv::work_counter() + limit);
    zv::Result<RuntimeValue> cut = c.call(c.args);
    zv::set_work_limit(std::numeric_limits<std::uint64_t>::max());
    return cut;
}

// A step limit that a caller sets stops every computation with the runtime's
// Unsupported "work limit", never with a rejection; without the limit the
// same call answers.
TEST(ClassificationWorkLimit, StopsTheComputationsWithoutRejecting) {
    for (const LimitCase& c : work_limit_cases()) {
        SCOPED_TRACE(c.label);
        const zv::Result<RuntimeValue> cut = call_with_limit(c, 3);
        EXPECT_TRUE(zv::take_work_limit_hit());
        ASSERT_FALSE(cut.has_value());
        EXPECT_EQ(zv::format_runtime_error(cut.error()), "Unsupported(\"work limit\")");
        EXPECT_TRUE(c.call(c.args).has_value());
    }
}

// Stopped at every step short of the whole computation, each call ends in the
// same way; the outputs already computed at that point are released (the
// sanitizer build's leak check watches this).
TEST(ClassificationWorkLimit, EveryStoppingPointEndsTheSameWay) {
    for (const LimitCase& c : work_limit_cases()) {
        SCOPED_TRACE(c.label);
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(c.call(c.args).has_value());
        const std::uint64_t steps = zv::work_counter() - before;
        for (std::uint64_t limit = 0; limit < steps; ++limit) {
            const zv::Result<RuntimeValue> cut = call_with_limit(c, limit);
            EXPECT_TRUE(zv::take_work_limit_hit()) << limit;
            ASSERT_FALSE(cut.has_value()) << limit;
            EXPECT_EQ(zv::format_runtime_error(cut.error()), "Unsupported(\"work limit\")") << limit;
        }
        EXPECT_TRUE(call_with_limit(c, steps).has_value());
    }
}

}  // namespace

}  // namespace classification_kernels_test
