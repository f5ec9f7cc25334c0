// Conversions of runtime values to doubles and complex pairs, float() and
// math.copysign.
#include <zv/num/parse_float.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/pympf/mpfloat.hpp>

#include <cmath>

namespace zv {

// Exact kinds round to the nearest double; an oversized BigInt is an OverflowError, while a Float
// infinity or NaN passes through unchanged.
Result<double> value_to_float(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Bool: return v.as_bool() ? 1.0 : 0.0;
        case ValueKind::Int: return static_cast<double>(v.as_int());  // rounds to nearest
        case ValueKind::BigInt: {
            const double x = bigint_to_double(v.as_bigint());
            if (std::isinf(x)) return overflow_error();
            return x;
        }
        case ValueKind::Float: return v.as_float();
        case ValueKind::Fraction: return fraction_to_double(v);
        case ValueKind::Expr: {
            const std::optional<double> x = expr_to_float(v.payload_as<Expr>());
            // No lookup is passed, so an expression with a Symbol, or one whose value is not
            // finite, is a TypeError.
            if (!x) return type_error("Cannot convert expression to float");
            return *x;
        }
        case ValueKind::Mpf: return mpf_to_double(v.payload_as<MpFloat>());
        default: return type_error("a number is required");
    }
}

double fraction_to_double(const RuntimeValue& fraction) {
    // A fraction kept in small form is converted from it directly; otherwise from its exact
    // rational.
    if (const SmallRational* q = fraction.small_fraction()) return small_rational_to_double(*q);
    return rational_to_double(fraction.as_fraction());
}

// Every real kind becomes (x, 0.0); a real whose conversion fails, such as an oversized BigInt,
// gives nullopt like a non-number, and the error itself is dropped.
std::optional<ComplexParts> value_to_complex(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Complex: return ComplexParts{v.real(), v.imag()};
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::BigInt:
        case ValueKind::Float:
        case ValueKind::Fraction:
        case ValueKind::Mpf:
        case ValueKind::Expr: {
            const Result<double> x = value_to_float(v);
            if (!x) return std::nullopt;
            return ComplexParts{*x, 0.0};
        }
        default: return std::nullopt;
    }
}

Result<RuntimeValue> value_float(const RuntimeValue& v) {
    // Only strings are parsed; every other kind follows value_to_float, so float(True) is 1.0 and
    // an oversized int still overflows.
    if (v.is(ValueKind::Str)) {
        const std::optional<double> x = parse_float_text(v.as_str());
        if (!x) return value_error("could not convert string to float: " + str_repr(v.as_str()));
        return float_value(*x);
    }
    return float_value(TRY(value_to_float(v)));
}

Result<RuntimeValue> value_copysign(const RuntimeValue& a, const RuntimeValue& b) {
    const double magnitude = TRY(value_to_float(a));
    const double sign = TRY(value_to_float(b));
    // The sign comes from the sign bit of b, so copysign(3, -0.0) gives -3.0.
    return float_value(std::copysign(magnitude, sign));
}

}  // namespace zv
