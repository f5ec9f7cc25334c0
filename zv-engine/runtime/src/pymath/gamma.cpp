// gamma and lgamma by the Lanczos approximation, with the sine of pi times x
// for the reflection to negative arguments. The order of the floating-point
// operations is fixed: results must match to the last bit.
#include <zv/pymath/math_module.hpp>

#include "math_functions.hpp"

#include <array>
#include <cmath>

namespace zv {

namespace math_detail {

namespace gamma {

constexpr double kPi = 3.141592653589793;
constexpr double kLogPi = 1.1447298858494002;
constexpr double kLanczosG = 6.02468004077673;
constexpr double kLanczosGMinusHalf = 5.52468004077673;

constexpr std::array<double, 13> kLanczosNumerator{
    23531376880.41076,  42919803642.6491,   35711959237.35567,  17921034426.03721,
    6039542586.352028,  1439720407.3117216, 248874557.86205417, 31426415.585400194,
    2876370.6289353725, 186056.26539522348, 8071.672002365816,  210.82427775157936,
    2.5066282746310002,
};
constexpr std::array<double, 13> kLanczosDenominator{
    0.0,       39916800.0, 120543840.0, 150917976.0, 105258076.0, 45995730.0, 13339535.0,
    2637558.0, 357423.0,   32670.0,     1925.0,      66.0,        1.0,
};

// 0!, 1!, ..., 22!: every one is a double exactly.
constexpr std::array<double, 23> kFactorials{
    1.0,
    1.0,
    2.0,
    6.0,
    24.0,
    120.0,
    720.0,
    5040.0,
    40320.0,
    362880.0,
    3628800.0,
    39916800.0,
    479001600.0,
    6227020800.0,
    87178291200.0,
    1307674368000.0,
    20922789888000.0,
    355687428096000.0,
    6402373705728000.0,
    121645100408832000.0,
    2432902008176640000.0,
    51090942171709440000.0,
    1124000727777607680000.0,
};

// The Lanczos ratio for a > 0; in 1/a from 5 on so that the sums cannot overflow.
double lanczos_ratio(double a) {
    double num = 0.0;
    double den = 0.0;
    if (a < 5.0) {
        for (int i = 12; i >= 0; --i) {
            num = num * a + kLanczosNumerator[i];
            den = den * a + kLanczosDenominator[i];
        }
    } else {
        for (std::size_t i = 0; i < 13; ++i) {
            num = num / a + kLanczosNumerator[i];
            den = den / a + kLanczosDenominator[i];
        }
    }
    return num / den;
}

}  // namespace gamma

double sin_pi(double x) {
    const double y = std::fmod(std::fabs(x), 2.0);
    const auto n = static_cast<int>(std::round(2.0 * y));  // y in [0, 2): n in 0..4
    double r = 0.0;
    switch (n) {
        case 0: r = std::sin(gamma::kPi * y); break;
        case 1: r = std::cos(gamma::kPi * (y - 0.5)); break;
        // sin(pi*(1-y)), not -sin(pi*(y-1)): the latter gives -0.0 at y == 1.
        case 2: r = std::sin(gamma::kPi * (1.0 - y)); break;
        case 3: r = -std::cos(gamma::kPi * (y - 1.5)); break;
        default: r = std::sin(gamma::kPi * (y - 2.0)); break;
    }
    return (std::signbit(x) ? -1.0 : 1.0) * r;
}

}  // namespace math_detail

Result<double> math_gamma(double x) {
    using namespace math_detail;
    if (!std::isfinite(x)) {
        if (std::isnan(x) || x > 0.0) return x;
        return math_domain_error();
    }
    if (x == 0.0) return math_domain_error();
    if (x == std::trunc(x)) {
        if (x < 0.0) return math_domain_error();
        if (x <= 23.0) return gamma::kFactorials[static_cast<std::size_t>(x) - 1];
    }
    const double a = std::fabs(x);
    if (a < 1e-20) {
        const double r = 1.0 / x;
        if (std::isinf(r)) return overflow_error();
        return r;
    }
    if (a > 200.0) {
        if (x < 0.0) return 0.0 / sin_pi(x);  // a zero carrying the sign of the true value
        return overflow_error();
    }

    const double y = a + gamma::kLanczosGMinusHalf;
    // The rounding error of y, recovered so that it can correct the result.
    double z = a > gamma::kLanczosGMinusHalf ? (y - a) - gamma::kLanczosGMinusHalf
                                             : (y - gamma::kLanczosGMinusHalf) - a;
    z = z * gamma::kLanczosG / y;

    double r = 0.0;
    if (x < 0.0) {
        r = (-gamma::kPi / sin_pi(a) / a) * std::exp(y) / gamma::lanczos_ratio(a);
        r = r - z * r;
        if (a < 140.0) {
            r = r / std::pow(y, a - 0.5);
        } else {
            // Two half powers: the whole power would overflow before the division.
            const double p = std::pow(y, 0.5 * a - 0.25);
            r = r / p / p;
        }
    } else {
        r = gamma::lanczos_ratio(a) / std::exp(y);
        r = r + z * r;
        if (a < 140.0) {
            r = r * std::pow(y, a - 0.5);
        } else {
            const double p = std::pow(y, 0.5 * x - 0.25);
            r = r * p * p;
        }
    }
    if (std::isinf(r)) return overflow_error();
    return r;
}

Result<double> math_lgamma(double x) {
    using namespace math_detail;
    if (!std::isfinite(x)) {
        if (std::isnan(x)) return x;
        return HUGE_VAL;
    }
    if (x == std::trunc(x) && x <= 2.0) {
        if (x <= 0.0) return math_domain_error();
        return 0.0;
    }
    const double a = std::fabs(x);
    if (a < 1e-20) return -std::log(a);

    double r = std::log(gamma::lanczos_ratio(a)) - gamma::kLanczosG;
    r = r + (a - 0.5) * (std::log(gamma::kLanczosG + a - 0.5) - 1.0);
    if (x < 0.0) r = gamma::kLogPi - std::log(std::fabs(sin_pi(a))) - std::log(a) - r;
    if (std::isinf(r)) return overflow_error();
    return r;
}

}  // namespace zv
