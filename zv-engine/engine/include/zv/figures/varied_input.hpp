// The values at which a varied input is tried around the value the user
// entered, and how the input is named on axes and in captions.
#pragma once

#include <cstddef>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zv/figures/figure_records.hpp"

namespace zv {

// The default range around the entered value v: v +- 8 steps; v/10 to 10v
// (logarithmic); v +- 2|v| (two-sided, +-3 at zero); v +- 20 (whole numbers
// from 10); v +- max(ceil(0.75|v|), 4) for smaller whole numbers, not below 0
// when v >= 0; 0.25v to 1.75v; -1 to 1 at zero. Cut to the declared bounds;
// an empty result becomes lo to lo + 4 (whole numbers) or lo + 1.
std::pair<double, double> input_range(const VariedInput& varied);

// The sample values, ascending, always including the entered value: the
// input's own samples (finite, at most 64, in their order), or stepped,
// whole-number, geometric or linear values over input_range. n >= 2.
std::vector<double> input_samples(const VariedInput& varied, std::size_t n);

// n elements spread evenly over the list, first and last included; a copy
// when n is not smaller than the list.
std::vector<double> pick_evenly(std::span<const double> values, std::size_t n);

// The label with a capital first letter, cut to 52 characters (keeping an
// ending ", entry N" or ", row R column C"), and " (unit)". A `label_limit`
// other than 52 cuts the label there instead (the whole title that an axis
// fits in place of a cut too wide for it passes one that never cuts).
std::string input_axis_title(const VariedInput& varied, std::size_t label_limit = 52);

// "lr", "w[2]", "W[2,3]" (row and column from 1), "the number in text".
std::string varied_input_name(const VariedInput& varied);

}  // namespace zv
