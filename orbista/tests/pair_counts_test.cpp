// Pair counting: the four exact pair counts of two labellings, from the
// contingency table's cells, rows, columns and the number of samples.
#include "support/number_lists.hpp"

#include <orbista/procedures/clustering_metrics/pair_counts.hpp>

#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace pair_counts_test {

namespace {

using zv_test::ints;

std::string counts_text(const zv::RuntimeValue& first, const zv::RuntimeValue& second) {
    const auto counts = orbista::pair_counts(first, second);
    if (!counts) return "error: " + zv::format_runtime_error(counts.error());
    return zv::value_repr(*counts);
}

TEST(PairCounts, CountsPairsTogetherInCellsRowsAndColumns) {
    struct Case {
        std::vector<std::int64_t> first, second;
        const char* expected;  // (both, first, second, all)
    };
    const std::vector<Case> cases = {
        // Table [[2, 0], [0, 2], [0, 2]].
        {{0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 1, 1}, "(3, 3, 7, 15)"},
        // Table [[2, 0, 0], [0, 1, 1]].
        {{0, 0, 1, 1}, {0, 0, 1, 2}, "(1, 2, 1, 6)"},
        // Identical labellings: the first three counts agree.
        {{3, 1, 2, 3, 1}, {3, 1, 2, 3, 1}, "(2, 2, 2, 10)"},
        // Every sample on its own, and one cluster for all.
        {{0, 1, 2, 3, 4, 5, 6}, {10, 11, 12, 13, 14, 15, 16}, "(0, 0, 0, 21)"},
        {{5, 5, 5, 5, 5, 5, 5, 5, 5}, {2, 2, 2, 2, 2, 2, 2, 2, 2}, "(36, 36, 36, 36)"},
        // The row and column order does not matter to the sums.
        {{0, 1, 0, 1, 2}, {1, 1, 0, 0, 0}, "(0, 2, 4, 10)"},
        {{0, 0, 0, 1, 1, 1, 2, 2, 2}, {0, 0, 1, 1, 2, 2, 0, 1, 2}, "(2, 9, 9, 36)"},
    };
    for (const Case& c : cases) EXPECT_EQ(counts_text(ints(c.first), ints(c.second)), c.expected);
}

TEST(PairCounts, LabelsEqualByValueAreOneLabelAndCountsStayExact) {
    const zv::RuntimeValue mixed = zv::list_value({zv::float_value(1.0), zv::int_value(1), zv::int_value(2), zv::float_value(2.0)});
    EXPECT_EQ(counts_text(mixed, ints({0, 0, 0, 1})), "(1, 2, 3, 6)");
    // Tuples are iterables too.
    EXPECT_EQ(counts_text(zv::tuple_value({zv::int_value(0), zv::int_value(0)}), ints({4, 4})), "(1, 1, 1, 1)");

    std::vector<std::int64_t> halves, alternating;
    for (int i = 0; i < 20000; ++i) {
        halves.push_back(i < 10000 ? 0 : 1);
        alternating.push_back(i % 2);
    }
    const auto counts = orbista::pair_counts(ints(halves), ints(alternating));
    ASSERT_TRUE(counts.has_value());
    EXPECT_EQ(zv::value_repr(*counts), "(49990000, 99990000, 99990000, 199990000)");
    for (const zv::RuntimeValue& count : counts->tuple_cell().items) EXPECT_TRUE(count.is(zv::ValueKind::Int));
}

// Label lists take the machine counts; tuples take the runtime's own sums
// and products. Both give the same counts at the same work steps.
TEST(PairCounts, ListsAndTuplesCountTheSameAtTheSameSteps) {
    const std::vector<std::pair<std::vector<std::int64_t>, std::vector<std::int64_t>>> cases = {
        {{0, 0, 1, 1, 2, 2}, {0, 0, 1, 1, 1, 1}},
        {{0, 1}, {0, 0}},
        {{4, 4, 4, 4, 4}, {1, 2, 3, 4, 5}},
        {{0, 1, 0, 1, 2, 7, 7, 3}, {1, 1, 0, 0, 0, 9, 8, 9}},
    };
    const auto as_tuple = [](const zv::RuntimeValue& list) { return zv::tuple_value(list.list_cell().items); };
    for (const auto& [a, b] : cases) {
        std::uint64_t start = zv::work_counter();
        const std::string listed = counts_text(ints(a), ints(b));
        const std::uint64_t list_steps = zv::work_counter() - start;
        start = zv::work_counter();
        const std::string tupled = counts_text(as_tuple(ints(a)), as_tuple(ints(b)));
        EXPECT_EQ(listed, tupled);
        EXPECT_EQ(list_steps, zv::work_counter() - start) << listed;
    }
}

TEST(PairCounts, PassesRuntimeErrorsOnUnchanged) {
    // An empty first labelling gives an empty table, whose first row is missing.
    const auto empty = orbista::pair_counts(zv::list_value({}), zv::list_value({}));
    ASSERT_FALSE(empty.has_value());
    EXPECT_EQ(empty.error().kind, zv::ErrorKind::Index);
    const auto not_iterable = orbista::pair_counts(zv::int_value(3), ints({1, 2}));
    ASSERT_FALSE(not_iterable.has_value());
    EXPECT_EQ(not_iterable.error().kind, zv::ErrorKind::Type);
    // Labels that cannot be ordered against each other fail in the table's sort.
    const auto unordered = orbista::pair_counts(zv::list_value({zv::int_value(1), zv::str_value("a")}), ints({1, 2}));
    ASSERT_FALSE(unordered.has_value());
    EXPECT_EQ(unordered.error().kind, zv::ErrorKind::Type);
}

}  // namespace

}  // namespace pair_counts_test
