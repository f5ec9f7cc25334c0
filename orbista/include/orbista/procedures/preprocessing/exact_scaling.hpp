// The exact arithmetic of the min-max and standard scalers on doubles, without
// a Fraction per step: each result is the double the same steps on the
// Fractions of the doubles round to.
#pragma once

#include <optional>
#include <span>
#include <vector>

namespace orbista {

// (x - low) / (high - low) computed exactly and rounded once, for finite
// low <= x <= high with low < high.
double minmax_scaled_value(double x, double low, double high);

// One column of the standard scaler (and of batch normalisation): with m the
// exact mean and v the exact mean squared deviation, m and v rounded, whether
// v is 0, v + shift rounded once, and each x - m rounded.
struct StandardColumn {
    double mean = 0.0;
    double variance = 0.0;
    bool constant = false;
    double shifted_variance = 0.0;
    std::vector<double> centred;
};

// The column of finite doubles (at least one), with shift a finite double
// >= 0 (batch normalisation's eps), or nothing when v is neither 0 nor a
// normal double or an x - m leaves the doubles: those take the Fraction road.
std::optional<StandardColumn> standard_column(std::span<const double> column, double shift = 0.0);

}  // namespace orbista
