// The methods of numbers: conjugate, is_integer and bit_length. None of them
// reads an argument.
#include <zv/py/call_method.hpp>

#include "method_support.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/py/builtins.hpp>

#include <cmath>
#include <cstdint>

namespace zv {

namespace number_methods {

using method_detail::unknown_method;

Result<RuntimeValue> conjugate(const RuntimeValue& receiver, std::string_view name) {
    switch (receiver.kind()) {
        case ValueKind::Bool: return int_value(receiver.as_bool() ? 1 : 0);
        case ValueKind::Int:
        case ValueKind::BigInt:
        case ValueKind::Float:
        case ValueKind::Fraction: return receiver;
        // Negation flips the sign bit, so 0.0 becomes -0.0 (and a NaN's sign flips too).
        case ValueKind::Complex: return complex_value(receiver.real(), -receiver.imag());
        default: return unknown_method("method .", name);
    }
}

Result<RuntimeValue> is_integer(const RuntimeValue& receiver, std::string_view name) {
    switch (receiver.kind()) {
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::BigInt: return bool_value(true);
        case ValueKind::Float: {
            const double x = receiver.as_float();
            return bool_value(std::isfinite(x) && x == std::trunc(x));
        }
        case ValueKind::Fraction: return bool_value(receiver.as_fraction().get_den() == 1);
        default: return unknown_method("method .", name);
    }
}

Result<RuntimeValue> bit_length(const RuntimeValue& receiver, std::string_view name) {
    const std::optional<BigInteger> magnitude = int_sign_magnitude(receiver);
    if (!magnitude) return unknown_method("method .", name);
    // No integer that fits in memory has more bits than an Int can count; the
    // check only keeps the conversion defined.
    const std::uint64_t bits = bigint_bit_length(*magnitude);
    if (bits > static_cast<std::uint64_t>(INT64_MAX)) return overflow_error();
    return int_value(static_cast<std::int64_t>(bits));
}

}  // namespace number_methods

Result<RuntimeValue> number_method(const RuntimeValue& receiver, std::string_view name, MethodArgs args) {
    switch (receiver.kind()) {
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::BigInt:
        case ValueKind::Float:
        case ValueKind::Complex:
        case ValueKind::Fraction: break;
        default: return call_method(receiver, name, args);
    }
    switch (name.size()) {
        case 9:
            if (name == "conjugate") return number_methods::conjugate(receiver, name);
            break;
        case 10:
            if (name == "is_integer") return number_methods::is_integer(receiver, name);
            if (name == "bit_length") return number_methods::bit_length(receiver, name);
            break;
        default: break;
    }
    return method_detail::unknown_method("method .", name);
}

}  // namespace zv
