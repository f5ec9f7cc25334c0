// The ratio means of the ranking metrics, bit for bit: every expected double
// is CPython's float(Fraction) of the exact mean (fractions.Fraction sums; for
// the rows of 100k flags over the lcm of their denominators), so a road that
// rounds twice or sums in floating point shows in the last bit. The rows
// closest to a rounding tie among all 16-flag rows lie within 1e-4 of a last
// bit from the midpoint between two doubles.
#include "ranking_rows_support.hpp"

#include <orbista/procedures/ranking_metrics/ratio_means.hpp>

#include <zv/bignum/bignum.hpp>

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace ratio_means_test {

namespace {

using orbista::ratio_means::RatioMean;
using ranking_rows::flags_of;
using ranking_rows::row_a;
using ranking_rows::row_b;

// The precisions hits/k at the hits of a row of 0/1 flags over their number:
// the row's average precision.
RatioMean average_precision(const std::vector<int>& flags) {
    RatioMean mean;
    for (std::size_t k = 1; k <= flags.size(); ++k)
        if (flags[k - 1] != 0) mean.terms.push_back({mean.terms.size() + 1, k});
    mean.count = mean.terms.size();
    return mean;
}

// The reciprocal ranks of the n queries of ranking_rows::first_hit, over n.
RatioMean first_hit_reciprocals(int n) {
    RatioMean mean{.terms = {}, .count = static_cast<std::uint64_t>(n)};
    for (int i = 0; i < n; ++i) {
        const int first = ranking_rows::first_hit(i, n);
        if (first < n) mean.terms.push_back({1, static_cast<std::uint64_t>(first) + 1});
    }
    return mean;
}

const std::vector<std::string> kNearTies = {"1110110110011101", "1001010110111001", "0011010111101101"};

struct MeanCase {
    std::string label;
    RatioMean mean;
    double expected;
    bool settles;  // whether the 96-bit road decides it
};

std::vector<MeanCase> mean_cases() {
    return {
        {"no terms over 3", {{}, 3}, 0.0, true},
        {"1/1", {{{1, 1}}, 1}, 1.0, true},
        {"(1/1 + 2/2) / 2", {{{1, 1}, {2, 2}}, 2}, 1.0, true},
        {"1/3", {{{1, 3}}, 1}, 0x1.5555555555555p-2, true},
        {"(1/1 + 2/3) / 2", average_precision({1, 0, 1, 0, 0}), 0x1.aaaaaaaaaaaabp-1, true},
        {"(1/3 + 1/2 + 1/1) / 3", {{{1, 3}, {1, 2}, {1, 1}}, 3}, 0x1.38e38e38e38e4p-1, true},
        {kNearTies[0], average_precision(flags_of(kNearTies[0])), 0x1.9f45c5d0ba22ep-1, true},
        {kNearTies[1], average_precision(flags_of(kNearTies[1])), 0x1.310d1b299dea1p-1, true},
        {kNearTies[2], average_precision(flags_of(kNearTies[2])), 0x1.1a08efaf8feb0p-1, true},
        {"row A of 100k", average_precision(row_a(100000)), 0x1.8a04671c1ff04p-2, true},
        {"row B of 100k", average_precision(row_b(100000)), 0x1.c47ccd8487df5p-3, true},
        {"2000 first-hit reciprocals", first_hit_reciprocals(2000), 0x1.077cf73415157p-8, true},
        // 1/(2^64 - 1) rounds to 2^-64.
        {"a count of 2^64 - 1", {{{1, 1}}, std::numeric_limits<std::uint64_t>::max()}, 0x1p-64, true},
        // Denominators past 32 bits are left to the exact road.
        {"denominators past 2^32",
         {{{1, (std::uint64_t{1} << 32) + 15}, {3, (std::uint64_t{1} << 33) + 1}}, 2},
         0x1.3ffffff820000p-32,
         false},
    };
}

struct MeansCase {
    std::string label;
    std::vector<RatioMean> means;
    double expected;
};

std::vector<MeansCase> means_cases() {
    std::vector<RatioMean> near_ties;
    for (const std::string& row : kNearTies) near_ties.push_back(average_precision(flags_of(row)));
    return {
        // 5/6 and 9/20: 77/120.
        {"two short rows", {average_precision({1, 0, 1, 0, 0}), average_precision({0, 1, 0, 0, 1})}, 0x1.4888888888889p-1},
        // The average precisions rounded first and then averaged in floating
        // point give 0x1.474bf43168c48p-1, whose 12 digits differ.
        {"three rows",
         {average_precision({0, 0, 1, 1, 0, 0, 1, 1, 0, 1, 1, 1}), average_precision({1, 0, 1, 0, 1, 1, 0, 0, 1, 1, 1, 0}),
          average_precision({1, 1, 0, 1, 1, 0, 0, 0, 0, 1, 0, 1})},
         0x1.474bf43168c49p-1},
        // Within 2e-5 of a last bit from a tie as well.
        {"the near-tie rows", near_ties, 0x1.4e1e9ae34d52ap-1},
        {"rows A and B of 100k", {average_precision(row_a(100000)), average_precision(row_b(100000))}, 0x1.362166ef31f00p-2},
        {"no terms and 1/1", {RatioMean{{}, 1}, RatioMean{{{1, 1}}, 1}}, 0.5},
        // (1/3 + 1) / 2: the first mean is exact in its sum, not in its division.
        {"1/1 over 3 and 1/1", {RatioMean{{{1, 1}}, 3}, RatioMean{{{1, 1}}, 1}}, 0x1.5555555555555p-1},
    };
}

TEST(RatioMeans, EveryRoadGivesTheDoubleTheExactMeanRoundsTo) {
    for (const MeanCase& c : mean_cases()) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(orbista::ratio_means::rounded_mean(c.mean), c.expected);
        EXPECT_EQ(orbista::ratio_means::exact_mean(c.mean), c.expected);
        const std::optional<double> bounded = orbista::ratio_means::bounded_mean(c.mean, orbista::ratio_means::kFractionBits);
        EXPECT_EQ(bounded.has_value(), c.settles);
        if (bounded) {
            EXPECT_EQ(*bounded, c.expected);
        }
    }
    for (const MeansCase& c : means_cases()) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(orbista::ratio_means::rounded_mean_of_means(c.means), c.expected);
        EXPECT_EQ(orbista::ratio_means::exact_mean_of_means(c.means), c.expected);
        const std::optional<double> bounded =
            orbista::ratio_means::bounded_mean_of_means(c.means, orbista::ratio_means::kFractionBits);
        ASSERT_TRUE(bounded.has_value());
        EXPECT_EQ(*bounded, c.expected);
    }
}

// Every row of up to 12 flags with a hit, and the mean over all of them,
// against GMP's rationals summed term by term and rounded once.
TEST(RatioMeans, EveryShortRowAgreesWithExactRationals) {
    auto exact_value = [](const RatioMean& mean) -> zv::ExactRational {
        zv::ExactRational sum(0);
        for (const orbista::ratio_means::UnitRatio& term : mean.terms)
            sum += zv::rational_from_ints(static_cast<std::int64_t>(term.numerator), term.denominator);
        return sum / zv::rational_from_ints(static_cast<std::int64_t>(mean.count), 1);
    };
    std::vector<RatioMean> rows;
    zv::ExactRational total(0);
    for (int length = 1; length <= 12; ++length) {
        for (unsigned mask = 1; mask < (1u << length); mask += 2) {
            std::vector<int> flags;
            for (int i = 0; i < length; ++i) flags.push_back(static_cast<int>((mask >> i) & 1));
            rows.push_back(average_precision(flags));
            const zv::ExactRational exact = exact_value(rows.back());
            total += exact;
            ASSERT_EQ(orbista::ratio_means::rounded_mean(rows.back()), zv::rational_to_double(exact)) << mask;
        }
    }
    total /= zv::rational_from_ints(static_cast<std::int64_t>(rows.size()), 1);
    EXPECT_EQ(orbista::ratio_means::rounded_mean_of_means(rows), zv::rational_to_double(total));
    EXPECT_EQ(orbista::ratio_means::exact_mean_of_means(rows), zv::rational_to_double(total));
}

// With fewer bits below the point the bound is wider than the gap between
// neighbouring doubles or reaches across the midpoint of a near tie: the road
// must then decline rather than guess, and whatever it does settle must be
// the exact mean's double.
TEST(RatioMeans, ACoarseBoundSettlesOnlyWhatItProves) {
    for (const int bits : {8, 40, 60, 80}) {
        SCOPED_TRACE(bits);
        for (const MeanCase& c : mean_cases()) {
            SCOPED_TRACE(c.label);
            const std::optional<double> bounded = orbista::ratio_means::bounded_mean(c.mean, bits);
            if (bounded) {
                EXPECT_EQ(*bounded, c.expected);
            }
        }
        for (const MeansCase& c : means_cases()) {
            SCOPED_TRACE(c.label);
            const std::optional<double> bounded = orbista::ratio_means::bounded_mean_of_means(c.means, bits);
            if (bounded) {
                EXPECT_EQ(*bounded, c.expected);
            }
        }
    }
    // 2^-8 is far wider than a last bit of 1/3; 2^-60 reaches across the
    // midpoint 1e-4 of a last bit away from each near tie.
    EXPECT_FALSE(orbista::ratio_means::bounded_mean({{{1, 3}}, 1}, 8).has_value());
    EXPECT_FALSE(orbista::ratio_means::bounded_mean_of_means({{RatioMean{{{1, 1}}, 3}}}, 8).has_value());
    // Terms and divisions that are exact on 8 bits leave no doubt.
    EXPECT_EQ(orbista::ratio_means::bounded_mean({{{1, 1}, {2, 2}, {1, 4}}, 2}, 8), 1.125);
    EXPECT_EQ(orbista::ratio_means::bounded_mean_of_means({{RatioMean{{}, 1}, RatioMean{{{1, 2}}, 2}}}, 8), 0.125);
    for (const std::string& row : kNearTies) {
        SCOPED_TRACE(row);
        EXPECT_FALSE(orbista::ratio_means::bounded_mean(average_precision(flags_of(row)), 60).has_value());
    }
}

}  // namespace

}  // namespace ratio_means_test
