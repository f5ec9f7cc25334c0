// The math module's functions on doubles and exact numbers, shared by the
// files of the module; math_call in math_call.cpp is the public entry.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <optional>
#include <string_view>

namespace zv::math_detail {

enum class MathFunction {
    Acos, Acosh, Asin, Asinh, Atan, Atanh, Ceil, Cos,
    Cosh, Degrees, Erf, Erfc, Exp, Expm1, Fabs, Floor,
    Gamma, Isfinite, Isinf, Isnan, Lgamma, Log, Log10, Log1p,
    Log2, Radians, Sin, Sinh, Sqrt, Tan, Tanh, Trunc,
};

// nullopt for a name that is none of the 32.
std::optional<MathFunction> find_math_function(std::string_view name);

// The function applied to an argument already converted to a double.
Result<RuntimeValue> apply_to_double(MathFunction function, double x);

// Rounding to an exact int: an Int when it fits in 64 bits, else a BigInt.
enum class IntRounding { Floor, Ceil, Trunc };
std::optional<IntRounding> int_rounding_of(MathFunction function);
RuntimeValue round_fraction_to_int(IntRounding rounding, const ExactRational& q);
Result<RuntimeValue> round_double_to_int(IntRounding rounding, double x);

// Logarithms, of doubles and of integers too large for a double.
enum class LogBase { Natural, Two, Ten };
std::optional<LogBase> log_base_of(MathFunction function);
Result<double> log_of_double(LogBase base, double x);
bool bigint_overflows_double(const BigInteger& n);
Result<double> log_of_big_integer(LogBase base, const BigInteger& n);

// The sine of pi times a finite x, exact at the multiples of one half.
double sin_pi(double x);

Failure math_domain_error();

}  // namespace zv::math_detail
