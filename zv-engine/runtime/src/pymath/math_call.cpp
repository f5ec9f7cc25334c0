// The entry of the math module: exact paths first, then the conversion to a
// double, then the function chosen by name.
#include <zv/pymath/math_module.hpp>

#include "math_functions.hpp"

#include <zv/py/convert.hpp>

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace zv {

namespace math_detail {

namespace math_call {

using Entry = std::pair<std::string_view, MathFunction>;

// These are the 32 names math_call accepts, kept sorted so that find_math_function can search them
// by binary search.
constexpr std::array<Entry, 32> kMathFunctions{{
    {"acos", MathFunction::Acos},       {"acosh", MathFunction::Acosh},
    {"asin", MathFunction::Asin},       {"asinh", MathFunction::Asinh},
    {"atan", MathFunction::Atan},       {"atanh", MathFunction::Atanh},
    {"ceil", MathFunction::Ceil},       {"cos", MathFunction::Cos},
    {"cosh", MathFunction::Cosh},       {"degrees", MathFunction::Degrees},
    {"erf", MathFunction::Erf},         {"erfc", MathFunction::Erfc},
    {"exp", MathFunction::Exp},         {"expm1", MathFunction::Expm1},
    {"fabs", MathFunction::Fabs},       {"floor", MathFunction::Floor},
    {"gamma", MathFunction::Gamma},     {"isfinite", MathFunction::Isfinite},
    {"isinf", MathFunction::Isinf},     {"isnan", MathFunction::Isnan},
    {"lgamma", MathFunction::Lgamma},   {"log", MathFunction::Log},
    {"log10", MathFunction::Log10},     {"log1p", MathFunction::Log1p},
    {"log2", MathFunction::Log2},       {"radians", MathFunction::Radians},
    {"sin", MathFunction::Sin},         {"sinh", MathFunction::Sinh},
    {"sqrt", MathFunction::Sqrt},       {"tan", MathFunction::Tan},
    {"tanh", MathFunction::Tanh},       {"trunc", MathFunction::Trunc},
}};

// An entry added out of name order fails the build here.
static_assert(std::is_sorted(kMathFunctions.begin(), kMathFunctions.end(),
                             [](const Entry& a, const Entry& b) { return a.first < b.first; }));

}  // namespace math_call

// lower_bound gives the first entry not less than the name, so an exact-match check is still
// needed.
std::optional<MathFunction> find_math_function(std::string_view name) {
    // The table is in name order: a binary search takes five comparisons.
    const auto found = std::lower_bound(math_call::kMathFunctions.begin(), math_call::kMathFunctions.end(), name,
                                        [](const math_call::Entry& entry, std::string_view key) { return entry.first < key; });
    if (found == math_call::kMathFunctions.end() || found->first != name) return std::nullopt;
    return found->second;
}

Failure math_domain_error() { return value_error("math domain error"); }

}  // namespace math_detail

// Argument kinds that need exactness are handled first. Every other argument is converted to a
// double, and then the function named is applied.
Result<RuntimeValue> math_call(std::string_view name, const RuntimeValue& argument) {
    using namespace math_detail;
    const std::optional<MathFunction> function = find_math_function(name);

    // Exact paths, chosen by the argument's kind before any conversion.
    if (function) {
        const std::optional<IntRounding> rounding = int_rounding_of(*function);
        // A big int is already whole, so ceil, floor and trunc return it unchanged instead of
        // sending it through a double that could lose digits.
        if (argument.is(ValueKind::BigInt) && rounding) return argument;
        // A fraction is rounded by exact GMP division, never through a double.
        if (argument.is(ValueKind::Fraction) && rounding)
            return round_fraction_to_int(*rounding, argument.as_fraction());
        const std::optional<LogBase> base = log_base_of(*function);
        // A big int takes the logarithm path of its own only when its double conversion is
        // infinite; smaller ones go through the double.
        if (argument.is(ValueKind::BigInt) && base && bigint_overflows_double(argument.as_bigint()))
            return float_value(TRY(log_of_big_integer(*base, argument.as_bigint())));
    }

    // A failed conversion is the answer even when the name is unknown.
    const double x = TRY(value_to_float(argument));
    // An unknown name is reported only after a successful conversion.
    if (!function) return unsupported_error("math." + std::string(name));
    // An int passes through ceil, floor and trunc unchanged. A bool is not Int, so it takes the
    // double route.
    if (argument.is(ValueKind::Int) && int_rounding_of(*function)) return argument;
    return apply_to_double(*function, x);
}

}  // namespace zv
