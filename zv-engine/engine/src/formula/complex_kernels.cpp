// The complex logarithm and power behind both formula evaluators. A real base
// with a real exponent stays on the real line where it can, so that ordinary
// formulas never pick up a stray imaginary part from a round trip through
// polar form.
#include <cmath>
#include <limits>

#include "zv/formula/complex_kernels.hpp"

namespace zv {

ComplexParts principal_log(ComplexParts z) {
    if (z.re > 0.0 && z.im == 0.0) return {std::log(z.re), 0.0};
    return {std::log(std::hypot(z.re, z.im)), std::atan2(z.im, z.re)};
}

ComplexParts principal_power(ComplexParts z, ComplexParts w) {
    const double a = z.re, b = z.im, c = w.re, d = w.im;
    if (b == 0.0 && d == 0.0) {
        if (a > 0.0 || c == std::trunc(c)) return {std::pow(a, c), 0.0};
        // 0 to a non-integral power: 0 for a positive exponent, a pole otherwise
        // (a NaN exponent included).
        if (a == 0.0) return {c > 0.0 ? 0.0 : std::numeric_limits<double>::infinity(), 0.0};
    }
    if (b == 0.0 && a == 0.0 && d != 0.0)
        return {c > 0.0 ? 0.0 : std::numeric_limits<double>::quiet_NaN(), 0.0};
    const ComplexParts l = principal_log(z);
    if (d == 0.0 && l.im == 0.0) return {std::exp(c * l.re), 0.0};
    const double m = std::exp(c * l.re - d * l.im);
    const double t = l.re * d + c * l.im;
    if (t == 0.0) return {m, 0.0};
    return {m * std::cos(t), m * std::sin(t)};
}

}  // namespace zv
