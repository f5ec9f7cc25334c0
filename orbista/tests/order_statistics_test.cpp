// Median and interpolated quantile: exactness with Fractions, the kinds of
// their results, and the empty-list failure.
#include <orbista/procedures/preprocessing/order_statistics.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace order_statistics_test {

namespace {

using orbista::median_of;
using orbista::quantile_floor;
using zv::RuntimeValue;

// Builds an exact Fraction value; the denominator defaults to 1, so frac(3) is Fraction(3, 1),
// which is the form the repr check in LeavesTheCallersListUnsorted expects.
RuntimeValue frac(std::int64_t num, std::int64_t den = 1) { return zv::fraction_value(zv::ExactRational(num, den)); }

// Turns whole numbers into a list of Fractions, so sums, halvings and interpolations on it stay
// exact.
RuntimeValue fractions(const std::vector<std::int64_t>& nums) {
    std::vector<RuntimeValue> items;
    for (std::int64_t n : nums) items.push_back(frac(n));
    return zv::list_value(std::move(items));
}

// The kind and the exact value together, as the runtime writes them.
std::string shown(const RuntimeValue& v) { return std::string(zv::type_name(v)) + " " + zv::value_repr(v); }

// The kind of the result follows the elements. An odd count returns the middle element as it is
// (int 2). An even count averages the middle pair: ints 1..4 give the float 2.5, while the
// fractions 0, 1/2, 1/2, 1 give (1/2 + 1/2) / 2 = 1/2, still a Fraction. Two values 5 and 2 sort
// to 2, 5 and give 7/2.
TEST(MedianOf, ExactAndKindFollowsTheElements) {
    struct Case {
        const char* what;
        RuntimeValue list;
        std::string expected;
    };
    const std::vector<Case> cases = {
        {"even count of fractions averages exactly",
         zv::list_value({frac(1, 2), frac(1, 2), frac(0), frac(1)}), "Fraction Fraction(1, 2)"},
        {"odd count returns the middle element itself", zv::list_value({zv::int_value(3), zv::int_value(1), zv::int_value(2)}),
         "int 2"},
        {"one value", zv::list_value({frac(7, 3)}), "Fraction Fraction(7, 3)"},
        {"two values", zv::list_value({frac(5), frac(2)}), "Fraction Fraction(7, 2)"},
        {"even count of ints gives a float", zv::list_value({zv::int_value(4), zv::int_value(1), zv::int_value(3), zv::int_value(2)}),
         "float 2.5"},
        {"even count of fractions stays a fraction", fractions({4, 1, 3, 2}), "Fraction Fraction(5, 2)"},
    };
    // Each case must succeed before its text is compared; the message names the case that failed.
    for (const Case& c : cases) {
        auto got = median_of(c.list);
        ASSERT_TRUE(got.has_value()) << c.what;
        EXPECT_EQ(shown(*got), c.expected) << c.what;
    }
}

// Beyond the comparisons of its sort, the median of an even count takes three
// counted steps: n // 2 - 1, the sum of the middle pair and its halving; an
// odd count takes none.
TEST(MedianOf, CountsItsStepsBeyondTheSort) {
    struct Case {
        const char* what;
        RuntimeValue list;
        std::uint64_t steps;
    };
    const std::vector<Case> cases = {
        {"odd count", fractions({5, 1, 4, 2, 3}), 0},
        {"one value", fractions({7}), 0},
        {"even count", fractions({4, 1, 3, 2}), 3},
        {"two values", fractions({2, 1}), 3},
    };
    // A separate sort of the same list measures what the sort costs, so the median's own counted
    // steps can be isolated. This relies on sorting the same list costing the same number of steps
    // each time.
    for (const Case& c : cases) {
        const std::uint64_t before_sort = zv::work_counter();
        // Only the step count of this sort is used; a failed sort stops the case.
        ASSERT_TRUE(zv::value_sorted(c.list, false).has_value()) << c.what;
        const std::uint64_t sort_steps = zv::work_counter() - before_sort;
        const std::uint64_t before = zv::work_counter();
        ASSERT_TRUE(median_of(c.list).has_value()) << c.what;
        EXPECT_EQ(zv::work_counter() - before, sort_steps + c.steps) << c.what;
    }
}

// The median must sort a copy: after the call, the list still prints in its original order 3, 1,
// 2.
TEST(MedianOf, LeavesTheCallersListUnsorted) {
    const RuntimeValue list = fractions({3, 1, 2});
    ASSERT_TRUE(median_of(list).has_value());
    EXPECT_EQ(zv::value_repr(list), "[Fraction(3, 1), Fraction(1, 1), Fraction(2, 1)]");
}

// The lists are given already sorted. The expected values fit position q·(n−1), interpolated
// between the element at its floor and the next one. For 1, 2, 3, 4, 5, 8 at q = 3/4, the position
// is 15/4, so the result is 4 + 3/4·(5 − 4) = 19/4. On 1, 2 at q = 3/4 it gives 1 + 3/4 = 7/4.
TEST(QuantileFloor, InterpolatesBetweenNeighboursExactly) {
    struct Case {
        std::vector<std::int64_t> sorted;
        RuntimeValue q;
        RuntimeValue expected;
    };
    const std::vector<Case> cases = {
        // The robust scaler's column 1, 4, 2, 8, 3, 5 once sorted.
        {{1, 2, 3, 4, 5, 8}, frac(1, 2), frac(7, 2)},
        {{1, 2, 3, 4, 5, 8}, frac(3, 4), frac(19, 4)},
        {{1, 2, 3, 4, 5, 8}, frac(1, 4), frac(9, 4)},
        // Positions that fall on elements: the outlier has no influence.
        {{1, 2, 3, 4, 100}, frac(1, 2), frac(3)},
        {{1, 2, 3, 4, 100}, frac(3, 4), frac(4)},
        {{1, 2, 3, 4, 100}, frac(1, 4), frac(2)},
        // The ends and a single value.
        {{1, 2, 3, 4, 100}, frac(0), frac(1)},
        {{1, 2, 3, 4, 100}, frac(1), frac(100)},
        {{7}, frac(0), frac(7)},
        {{7}, frac(1, 4), frac(7)},
        {{7}, frac(1), frac(7)},
        {{1, 2}, frac(3, 4), frac(7, 4)},
    };
    // Comparing shown() checks the kind as well as the value, so an exact Fraction is required,
    // not an equal float.
    for (const Case& c : cases) {
        auto got = quantile_floor(fractions(c.sorted), c.q);
        ASSERT_TRUE(got.has_value()) << zv::value_repr(c.q);
        EXPECT_EQ(shown(*got), shown(c.expected)) << zv::value_repr(c.q) << " of " << zv::value_repr(fractions(c.sorted));
    }
}

// An empty list fails with an Index error, for the median and for every q, including both ends.
TEST(OrderStatistics, EmptyListFailsWithIndex) {
    const RuntimeValue empty = zv::list_value({});
    auto median = median_of(empty);
    ASSERT_FALSE(median.has_value());
    EXPECT_EQ(median.error().kind, zv::ErrorKind::Index);
    for (const RuntimeValue& q : {frac(0), frac(1, 2), frac(1)}) {
        auto got = quantile_floor(empty, q);
        ASSERT_FALSE(got.has_value()) << zv::value_repr(q);
        EXPECT_EQ(got.error().kind, zv::ErrorKind::Index) << zv::value_repr(q);
    }
}

// An int and a str cannot be ordered. The sort's Type error comes out of median_of unchanged, with
// no result.
TEST(MedianOf, UnorderableElementsPassTheSortErrorUp) {
    auto got = median_of(zv::list_value({zv::int_value(1), zv::str_value("a")}));
    ASSERT_FALSE(got.has_value());
    EXPECT_EQ(got.error().kind, zv::ErrorKind::Type);
}

}  // namespace

}  // namespace order_statistics_test
