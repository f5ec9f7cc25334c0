// Python's Fraction(x) and Fraction(n, d).
#include <zv/py/convert.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <optional>

namespace zv {

// A float tries the small rational form first and builds the exact one only when that fails. An
// int becomes n/1, and bool and big int use the exact-rational conversion.
Result<RuntimeValue> value_fraction(const RuntimeValue& x) {
    switch (x.kind()) {
        case ValueKind::Float:
            if (const std::optional<SmallRational> q = small_rational_from_double(x.as_float())) return fraction_value(*q);
            return fraction_value(TRY(rational_from_float(x.as_float())));
        case ValueKind::Int: return fraction_value(SmallRational{x.as_int(), 1});
        case ValueKind::Str: return fraction_value(TRY(fraction_from_text(x.as_str())));
        case ValueKind::Fraction:
            // A null pointer means the fraction is held in its exact big form.
            if (const SmallRational* q = x.small_fraction()) return fraction_value(*q);
            return fraction_value(*value_exact_rational(x));
        case ValueKind::Bool:
        case ValueKind::BigInt: return fraction_value(*value_exact_rational(x));
        default: return type_error("argument should be a string or a Rational instance");
    }
}

// Each argument must convert to an exact rational. A zero denominator is a ZeroDivisionError,
// checked before the division, so Fraction(1, 0) never divides.
Result<RuntimeValue> value_fraction(const RuntimeValue& numerator, const RuntimeValue& denominator) {
    const std::optional<ExactRational> n = value_exact_rational(numerator);
    if (!n) return type_error("unsupported operand for Fraction");
    const std::optional<ExactRational> d = value_exact_rational(denominator);
    if (!d) return type_error("unsupported operand for Fraction");
    if (*d == 0) return zero_division_error();
    return fraction_value(ExactRational(*n / *d));  // GMP keeps the quotient reduced
}

}  // namespace zv
