// The math functions of one double: the C library's function of the same
// name, with the math module's domain checks and overflow rule around it.
#include <zv/pymath/math_module.hpp>

#include "math_functions.hpp"

#include <cmath>

namespace zv::math_detail {

namespace elementary_functions {

Result<RuntimeValue> checked_float(Result<double> r) { return float_value(TRY(r)); }

// For functions that overflow at finite arguments: an infinite or NaN
// argument passes through, an infinite or NaN result of a finite one fails.
Result<RuntimeValue> with_overflow_rule(double x, double r) {
    if (std::isfinite(x)) {
        if (std::isnan(r)) return math_domain_error();
        if (std::isinf(r)) return overflow_error();
    }
    return float_value(r);
}

// sin, cos and tan have no value at the infinities.
Result<RuntimeValue> periodic(double x, double r) {
    if (std::isinf(x)) return math_domain_error();
    return float_value(r);
}

}  // namespace elementary_functions

Result<RuntimeValue> apply_to_double(MathFunction function, double x) {
    switch (function) {
        case MathFunction::Acos:
            // NaN is rejected here, unlike everywhere else.
            if (!(std::fabs(x) <= 1.0)) return math_domain_error();
            return float_value(std::acos(x));
        case MathFunction::Asin:
            if (!(std::fabs(x) <= 1.0)) return math_domain_error();
            return float_value(std::asin(x));
        case MathFunction::Acosh:
            if (x < 1.0) return math_domain_error();
            return float_value(std::acosh(x));
        case MathFunction::Asinh: return float_value(std::asinh(x));
        case MathFunction::Atan: return float_value(std::atan(x));
        case MathFunction::Atanh:
            if (std::fabs(x) >= 1.0) return math_domain_error();
            return float_value(std::atanh(x));
        case MathFunction::Cos: return elementary_functions::periodic(x, std::cos(x));
        case MathFunction::Sin: return elementary_functions::periodic(x, std::sin(x));
        case MathFunction::Tan: return elementary_functions::periodic(x, std::tan(x));
        case MathFunction::Cosh: return elementary_functions::with_overflow_rule(x, std::cosh(x));
        case MathFunction::Sinh: return elementary_functions::with_overflow_rule(x, std::sinh(x));
        case MathFunction::Exp: return elementary_functions::with_overflow_rule(x, std::exp(x));
        case MathFunction::Expm1: return elementary_functions::with_overflow_rule(x, std::expm1(x));
        case MathFunction::Tanh: return float_value(std::tanh(x));
        case MathFunction::Degrees: return float_value(x * 57.29577951308232);
        case MathFunction::Radians: return float_value(x * 0.017453292519943295);
        case MathFunction::Erf: return float_value(std::erf(x));
        case MathFunction::Erfc: return float_value(std::erfc(x));
        case MathFunction::Fabs: return float_value(std::fabs(x));
        case MathFunction::Isfinite: return bool_value(std::isfinite(x));
        case MathFunction::Isinf: return bool_value(std::isinf(x));
        case MathFunction::Isnan: return bool_value(std::isnan(x));
        case MathFunction::Log: return elementary_functions::checked_float(log_of_double(LogBase::Natural, x));
        case MathFunction::Log2: return elementary_functions::checked_float(log_of_double(LogBase::Two, x));
        case MathFunction::Log10: return elementary_functions::checked_float(log_of_double(LogBase::Ten, x));
        case MathFunction::Log1p:
            if (x <= -1.0) return math_domain_error();
            return float_value(std::log1p(x));
        case MathFunction::Sqrt:
            if (x < 0.0) return math_domain_error();  // -0.0 gives -0.0
            return float_value(std::sqrt(x));
        case MathFunction::Gamma: return elementary_functions::checked_float(math_gamma(x));
        case MathFunction::Lgamma: return elementary_functions::checked_float(math_lgamma(x));
        case MathFunction::Ceil: return round_double_to_int(IntRounding::Ceil, x);
        case MathFunction::Floor: return round_double_to_int(IntRounding::Floor, x);
        case MathFunction::Trunc: return round_double_to_int(IntRounding::Trunc, x);
    }
    return math_domain_error();  // unreachable: every function is handled above
}

}  // namespace zv::math_detail
