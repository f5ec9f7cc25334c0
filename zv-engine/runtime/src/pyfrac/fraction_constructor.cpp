// Python's Fraction(x) and Fraction(n, d).
#include <zv/py/convert.hpp>
#include <zv/pyfrac/fraction.hpp>

namespace zv {

Result<RuntimeValue> value_fraction(const RuntimeValue& x) {
    switch (x.kind()) {
        case ValueKind::Float: return fraction_value(TRY(rational_from_float(x.as_float())));
        case ValueKind::Str: return fraction_value(TRY(fraction_from_text(x.as_str())));
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::BigInt:
        case ValueKind::Fraction: return fraction_value(*value_exact_rational(x));
        default: return type_error("argument should be a string or a Rational instance");
    }
}

Result<RuntimeValue> value_fraction(const RuntimeValue& numerator, const RuntimeValue& denominator) {
    const std::optional<ExactRational> n = value_exact_rational(numerator);
    if (!n) return type_error("unsupported operand for Fraction");
    const std::optional<ExactRational> d = value_exact_rational(denominator);
    if (!d) return type_error("unsupported operand for Fraction");
    if (*d == 0) return zero_division_error();
    return fraction_value(ExactRational(*n / *d));  // GMP keeps the quotient reduced
}

}  // namespace zv
