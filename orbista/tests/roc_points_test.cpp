// The score-threshold curve kernel called directly: one point per distinct
// score in descending order, cumulative Int counts, ties entering together,
// the first of equal scores standing as the threshold, and the sort key.
#include "support/number_lists.hpp"
#include "support/outcome_text.hpp"

#include <orbista/procedures/classification_metrics/roc_points.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/value_call.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace roc_points_test {

namespace {

using zv::RuntimeValue;
using zv_test::floats;
using zv_test::ints;
using zv_test::outcome;

TEST(RocPointsKernel, CountsPositivesAndNegativesAtOrAboveEachDistinctScore) {
    struct Case {
        const char* label;
        RuntimeValue labels;
        RuntimeValue scores;
        const char* expected;
    };
    const std::vector<Case> cases = {
        {"worked example", ints({0, 1, 1, 0, 1}), floats({0.1, 0.9, 0.8, 0.3, 0.2}),
         "([0.9, 0.8, 0.3, 0.2, 0.1], [1, 2, 2, 3, 3], [0, 0, 1, 1, 2])"},
        // The two samples scored 2 (a positive and a negative) form one point.
        {"tied pair", ints({1, 0, 1, 0, 0, 1}), floats({3, 1, 2, 2, 0, 4}),
         "([4.0, 3.0, 2.0, 1.0, 0.0], [1, 2, 3, 3, 3], [0, 0, 1, 2, 3])"},
        {"one score", ints({1, 0}), floats({0.5, 0.5}), "([0.5], [1], [1])"},
        {"empty", ints({}), floats({}), "([], [], [])"},
        // Pairs stop at the shorter argument.
        {"uneven", ints({1, 0, 1}), floats({0.4, 0.6}), "([0.6, 0.4], [0, 1], [1, 1])"},
        // Sorting is by score alone: equal scores keep their input order.
        {"negative scores", ints({0, 1, 1}), floats({-2, -1, -2}), "([-1.0, -2.0], [1, 2], [0, 1])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const zv::Result<RuntimeValue> points = orbista::roc_points(c.labels, c.scores);
        EXPECT_EQ(outcome(points), c.expected);
    }
}

TEST(RocPointsKernel, TheFirstOfEqualScoresStandsAsTheThreshold) {
    // 0.0 and -0.0 are one score: whichever comes first in the input is the
    // group's threshold value.
    for (const auto& [scores, negative] : std::vector<std::pair<std::vector<double>, bool>>{
             {{-0.0, 0.0}, true}, {{0.0, -0.0}, false}}) {
        const zv::Result<RuntimeValue> points = orbista::roc_points(ints({1, 0}), floats(scores));
        ASSERT_TRUE(points.has_value());
        EXPECT_EQ(zv::value_repr(*points), negative ? "([-0.0], [1], [1])" : "([0.0], [1], [1])");
    }
}

TEST(RocPointsKernel, SortKeyNegatesTheScoreOfAPair) {
    const RuntimeValue key = orbista::score_sort_key();
    const RuntimeValue pair = zv::tuple_value({zv::float_value(0.25), zv::int_value(1)});
    EXPECT_EQ(outcome(zv::value_call(key, std::vector<RuntimeValue>{pair})), "-0.25");
    // Without an argument it works on None, which cannot be indexed.
    const zv::Result<RuntimeValue> bare = zv::value_call(key, std::vector<RuntimeValue>{});
    ASSERT_FALSE(bare.has_value());
    EXPECT_EQ(bare.error().kind, zv::ErrorKind::Type);
}

TEST(RocPointsKernel, PassesOnTheErrorsOfItsOperations) {
    // A value that is not iterable, and scores that cannot be negated.
    const zv::Result<RuntimeValue> not_iterable = orbista::roc_points(zv::int_value(1), floats({0.5}));
    ASSERT_FALSE(not_iterable.has_value());
    EXPECT_EQ(not_iterable.error().kind, zv::ErrorKind::Type);
    const zv::Result<RuntimeValue> texts =
        orbista::roc_points(ints({1}), zv::list_value({zv::str_value("high")}));
    ASSERT_FALSE(texts.has_value());
    EXPECT_EQ(texts.error().kind, zv::ErrorKind::Type);
}

}  // namespace

}  // namespace roc_points_test
