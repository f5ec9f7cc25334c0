// Complex quotient, magnitude and power, each with a fixed order of
// floating-point operations so that every platform gives the same bits.
#include "arith_internal.hpp"

#include <zv/py/arith.hpp>

#include <algorithm>
#include <cmath>
#include <limits>

namespace zv {

namespace complex_math {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

// The magnitude of a pair whose larger part m is finite and not zero.
// The parts are scaled below 1 and squared exactly (fma), the squares summed
// onto 1.0 with their rounding errors kept aside, then one Newton step
// corrects the square root.
double scaled_magnitude(double x0, double x1, double m) {
    int e = 0;
    std::frexp(m, &e);
    if (e < -1023) {
        // 2^-e would not be representable: lift the subnormal range first.
        const double up = std::ldexp(1.0, 1022);
        return scaled_magnitude(x0 * up, x1 * up, m * up) * std::ldexp(1.0, -1022);
    }
    double sum = 1.0;
    double sum_error = 0.0;
    double square_error = 0.0;
    const auto accumulate = [&](double hi, double lo) {
        const double s = sum + hi;
        sum_error += (sum - s) + hi;  // |sum| >= |hi| throughout
        sum = s;
        square_error += lo;
    };
    for (const double part : {x0, x1}) {
        const double x = std::ldexp(part, -e);
        const double hi = x * x;
        accumulate(hi, std::fma(x, x, -hi));
    }
    double h = std::sqrt(sum - 1.0 + (sum_error + square_error));
    const double hi = -h * h;
    accumulate(hi, std::fma(-h, h, -hi));
    const double x = sum - 1.0 + (sum_error + square_error);
    h += x / (2.0 * h);
    return std::ldexp(h, e);
}

// a ** n for n >= 0 by square and multiply, lowest bit first.
ComplexParts complex_power_unsigned(ComplexParts a, std::uint64_t n) {
    ComplexParts result{1.0, 0.0};
    ComplexParts running = a;
    for (std::uint64_t mask = 1; mask > 0 && n >= mask; mask <<= 1) {
        if (n & mask) result = arith::complex_product(result, running);
        running = arith::complex_product(running, running);
    }
    return result;
}

Result<ComplexParts> complex_power_parts(ComplexParts a, ComplexParts b) {
    if (b.im == 0.0 && b.re == std::floor(b.re) && std::fabs(b.re) <= 100.0) {
        const auto n = static_cast<std::int64_t>(b.re);  // |b.re| <= 100: in range
        if (n >= 1) return complex_power_unsigned(a, static_cast<std::uint64_t>(n));
        return complex_quotient({1.0, 0.0}, complex_power_unsigned(a, static_cast<std::uint64_t>(-n)));
    }
    if (b.re == 0.0 && b.im == 0.0) return ComplexParts{1.0, 0.0};
    if (a.re == 0.0 && a.im == 0.0) {
        if (b.im != 0.0 || b.re < 0.0) return zero_division_error();
        return ComplexParts{0.0, 0.0};
    }
    const double v = std::hypot(a.re, a.im);
    double len = std::pow(v, b.re);
    const double at = std::atan2(a.im, a.re);
    double phase = at * b.re;
    if (b.im != 0.0) {
        len /= std::exp(at * b.im);
        phase += b.im * std::log(v);
    }
    return ComplexParts{len * std::cos(phase), len * std::sin(phase)};
}

}  // namespace complex_math

Result<ComplexParts> complex_quotient(ComplexParts a, ComplexParts b) {
    const double abs_re = std::fabs(b.re);
    const double abs_im = std::fabs(b.im);
    if (abs_re >= abs_im) {
        if (abs_re == 0.0) return zero_division_error();
        const double ratio = b.im / b.re;
        const double den = b.re + b.im * ratio;
        return ComplexParts{(a.re + a.im * ratio) / den, (a.im - a.re * ratio) / den};
    }
    if (abs_im > abs_re) {
        const double ratio = b.re / b.im;
        const double den = b.re * ratio + b.im;
        return ComplexParts{(a.re * ratio + a.im) / den, (a.im * ratio - a.re) / den};
    }
    // Only a NaN fails both comparisons.
    return ComplexParts{complex_math::kNaN, complex_math::kNaN};
}

Result<double> complex_magnitude(double re, double im) {
    if (std::isinf(re) || std::isinf(im)) return complex_math::kInf;
    if (std::isnan(re) || std::isnan(im)) return complex_math::kNaN;
    const double m = std::max(std::fabs(re), std::fabs(im));
    if (m == 0.0) return 0.0;
    const double h = complex_math::scaled_magnitude(re, im, m);
    if (std::isinf(h)) return overflow_error();
    return h;
}

Result<RuntimeValue> complex_power(ComplexParts a, ComplexParts b) {
    const ComplexParts r = TRY(complex_math::complex_power_parts(a, b));
    const bool finite_operands =
        std::isfinite(a.re) && std::isfinite(a.im) && std::isfinite(b.re) && std::isfinite(b.im);
    if (finite_operands && !(std::isfinite(r.re) && std::isfinite(r.im))) return overflow_error();
    return complex_value(r.re, r.im);
}

}  // namespace zv
