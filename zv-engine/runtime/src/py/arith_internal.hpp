// Shared pieces of the arithmetic operators: operand classification, the
// operator texts of the messages, exact integer helpers and the sequence
// operations.
#pragma once

#include "number_kinds.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace zv::arith {

enum class BinaryOp : std::uint8_t { Add, Sub, Mul, Div };

constexpr std::string_view op_text(BinaryOp op) {
    switch (op) {
        case BinaryOp::Add: return "+";
        case BinaryOp::Sub: return "-";
        case BinaryOp::Mul: return "*";
        case BinaryOp::Div: return "/";
    }
    return "?";
}

inline Failure unsupported_operand(std::string_view op) {
    return type_error("unsupported operand for " + std::string(op));
}

inline Failure integer_too_large() { return unsupported_error("an integer beyond 64 bits"); }

using number_kinds::bool_or_int_value;
using number_kinds::is_bool_or_int;

// The kinds taken as real doubles by the float rules.
inline bool is_float_operand(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Bool:
        case ValueKind::Int:
        case ValueKind::BigInt:
        case ValueKind::Float:
        case ValueKind::Mpf: return true;
        default: return false;
    }
}

// The double of a float-rule operand; Bool, Int and Float need no conversion call.
inline Result<double> operand_double(const RuntimeValue& v) {
    if (number_kinds::is_plain_number(v)) return number_kinds::plain_number_to_double(v);
    return value_to_float(v);
}

inline bool is_list_or_set(const RuntimeValue& v) { return v.is(ValueKind::List) || v.is(ValueKind::Set); }

// Exact big-integer value of a 128-bit intermediate.
BigInteger bigint_from_i128(__int128 v);
RuntimeValue int_value_from_i128(__int128 v);

// Floor quotient and remainder of 64-bit integers (divisor not zero); the
// quotient of INT64_MIN by -1 is the one value that needs 128 bits.
struct FloorDivision {
    __int128 quotient;
    std::int64_t remainder;
};
FloorDivision floor_divide_i64(std::int64_t a, std::int64_t b);

// Sequence rules: nullopt when the operand kinds are not a sequence pairing
// of the operator.
std::optional<Result<RuntimeValue>> sequence_add(const RuntimeValue& a, const RuntimeValue& b);
std::optional<Result<RuntimeValue>> sequence_mul(const RuntimeValue& a, const RuntimeValue& b);
// Elements of a equal to no element of b, as a new Set (a and b are lists or sets).
Result<RuntimeValue> set_difference(const RuntimeValue& a, const RuntimeValue& b);

// (a.re·b.re − a.im·b.im, a.re·b.im + a.im·b.re), in that order of operations.
inline ComplexParts complex_product(ComplexParts a, ComplexParts b) {
    return {a.re * b.re - a.im * b.im, a.re * b.im + a.im * b.re};
}

// Python's float // and % (divisor not zero).
struct FloatDivMod {
    double quotient;
    double remainder;
};
FloatDivMod float_divmod(double x, double y);

}  // namespace zv::arith
