// Real Lambert W on its two real branches: a series about the branch point
// -1/e, a logarithmic start far from it, then Halley's iteration.
#include <algorithm>
#include <cmath>
#include <limits>

#include "zv/formula/lambert_w.hpp"

namespace zv {
namespace lambert_w_detail {

// e split into a double and the rounding error of that double, so that 1 + e·x
// keeps its sign for x within rounding of -1/e.
constexpr double euler_e_high = 2.718281828459045;
constexpr double euler_e_low = 1.4456468917292502e-16;
// Below this distance from -1/e (t = 1 + e·x, in units of t) x counts as -1/e.
constexpr double branch_point_slack = -1.7763568394002505e-15;  // -2^-49
constexpr double halley_tolerance = 8.881784197001252e-16;      // 2^-50
constexpr int halley_steps = 64;

// W about the branch point in q = ±sqrt(2(1 + e·x)).
double branch_point_series(double q) {
    return -1.0 + q - q * q / 3.0 + 0.1527777777777778 * q * q * q - 0.07962962962962963 * q * q * q * q;
}

// (L1 - L2) + L2 / L1, the asymptotic start for large |log|.
double asymptotic_start(double l1, double l2) { return (l1 - l2) + l2 / l1; }

}  // namespace lambert_w_detail

TextResult<double> lambert_w(double x, bool lower) {
    using namespace lambert_w_detail;
    if (std::isnan(x)) return text_failure("LambertW of NaN");
    const double t = (euler_e_high * x + 1.0) + euler_e_low * x;
    if (t < 0.0) {
        if (t >= branch_point_slack) return -1.0;
        return text_failure("LambertW below -1/e has no real value");
    }
    if (lower && x >= 0.0) return text_failure("the lower branch of LambertW is real only for -1/e <= x < 0");
    if (x == 0.0) return 0.0;
    if (x == std::numeric_limits<double>::infinity()) return x;

    const double p = std::sqrt(2.0 * t);
    const double q = lower ? -p : p;
    if (p < 0.001) return branch_point_series(q);
    double w;
    if (p < 0.5) {
        w = branch_point_series(q);
    } else if (lower) {
        const double l1 = std::log(-x);
        w = asymptotic_start(l1, std::log(-l1));
    } else if (x < 3.0) {
        w = std::log(1.0 + x);
    } else {
        const double l1 = std::log(x);
        w = asymptotic_start(l1, std::log(l1));
    }

    for (int step = 0; step < halley_steps; ++step) {
        const double e = std::exp(w);
        const double f = w * e - x;
        const double d = e * (w + 1.0) - (w + 2.0) * f / (2.0 * (w + 1.0));
        if (d == 0.0 || !std::isfinite(d)) break;
        const double s = f / d;
        w = w - s;
        if ((std::fabs(w) + 1.0) * halley_tolerance >= std::fabs(s)) return w;
    }
    // The iteration stalled or ran out of steps: accept w only when it solves
    // w·e^w = x to a relative 1e-13.
    if (std::isfinite(w) && std::fabs(w * std::exp(w) - x) <= std::max(std::fabs(x), 1e-300) * 1e-13) return w;
    return text_failure("LambertW did not converge");
}

}  // namespace zv
