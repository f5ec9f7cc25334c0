// Shewchuk's exact partials, the core of math.fsum, over storage the caller
// owns (a growing vector in the runtime, a fixed array where no allocation
// may happen): after each step the partials are non-zero, non-overlapping
// and increasing in magnitude, and their exact sum is that of the values
// added so far.
#pragma once

#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

namespace zv {

// One step of adding x: the partials that stay are moved to the front of
// `partials`, and the new top partial (possibly zero, or not finite when a
// partial sum left the doubles) is left for the caller to append.
struct PartialsStep {
    std::size_t kept;
    double top;
};

inline PartialsStep fold_into_partials(std::span<double> partials, double x) {
    std::size_t kept = 0;
    for (std::size_t j = 0; j < partials.size(); ++j) {
        double y = partials[j];
        if (std::fabs(x) < std::fabs(y)) std::swap(x, y);
        const double hi = x + y;
        const double lo = y - (hi - x);
        if (lo != 0.0) partials[kept++] = lo;
        x = hi;
    }
    return {kept, x};
}

// The exact sum of the partials rounded once to the nearest double, ties to
// even.
inline double round_partials(std::span<const double> partials) {
    std::size_t n = partials.size();
    if (n == 0) return 0.0;
    double hi = partials[--n];
    double lo = 0.0;
    while (n > 0) {
        const double x = hi;
        const double y = partials[--n];
        hi = x + y;
        lo = y - (hi - x);
        if (lo != 0.0) break;
    }
    // The partials below lo decide a tie that hi + lo alone would break to
    // even: when they push the same way as lo, round away from hi.
    if (n > 0 && ((lo < 0.0 && partials[n - 1] < 0.0) || (lo > 0.0 && partials[n - 1] > 0.0))) {
        const double y = lo * 2.0;
        const double x = hi + y;
        if (x - hi == y) hi = x;
    }
    return hi;
}

}  // namespace zv
