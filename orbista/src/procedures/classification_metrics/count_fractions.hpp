// Exact fractions of confusion counts on machine words (private to the
// classification metrics): a ratio of two counts rounded once to the nearest
// double, and a running exact sum of such ratios that moves to GMP only when
// a part outgrows 64 bits. Each gives the double that the same sum built from
// Fraction values rounds to.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/bignum/small_rational.hpp>

#include <cstdint>

namespace orbista::count_fractions {

// The nearest double (ties to even) to numerator / denominator; denominator > 0.
double count_ratio_to_double(__int128 numerator, __int128 denominator);

// count_ratio_to_double, or 0.0 for a zero denominator: an undefined
// per-class ratio counts as 0.
inline double count_ratio_or_zero(std::int64_t numerator, std::int64_t denominator) {
    return denominator == 0 ? 0.0 : count_ratio_to_double(numerator, denominator);
}

// numerator / denominator as a big-integer rational, for the rare parts that
// outgrow the machine words; denominator != 0.
zv::ExactRational count_ratio_rational(__int128 numerator, __int128 denominator);

// sum of numerator_i / denominator_i, exact, from 0.
class CountFractionSum {
public:
    // Adds numerator / denominator; denominator > 0.
    void add(std::int64_t numerator, std::int64_t denominator);
    // The nearest double to the sum divided by `divisor` (> 0).
    double divided_to_double(std::int64_t divisor) const;
    double to_double() const { return divided_to_double(1); }

private:
    zv::SmallRational small_{0, 1};
    bool big_ = false;
    zv::ExactRational total_;
};

}  // namespace orbista::count_fractions
