// The rules of + - * / after the work step: each operand pairing goes to the
// first rule that takes it, from the narrowest kinds to the widest.
#include "arith_internal.hpp"
#include "number_kinds.hpp"

#include <zv/bignum/small_rational.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/convert.hpp>
#include <zv/pympf/mpf.hpp>
#include <zv/sym/operators.hpp>

#include <cmath>
#include <optional>

namespace zv {

namespace arith {

namespace binary_arith {

// Two Bools or Ints: exact 64-bit arithmetic, widened only when the result leaves the range.
RuntimeValue small_int_op(BinaryOp op, std::int64_t x, std::int64_t y) {
    std::int64_t r;
    switch (op) {
        case BinaryOp::Add:
            if (!__builtin_add_overflow(x, y, &r)) return int_value(r);
            return int_value_from_i128(static_cast<__int128>(x) + y);
        case BinaryOp::Sub:
            if (!__builtin_sub_overflow(x, y, &r)) return int_value(r);
            return int_value_from_i128(static_cast<__int128>(x) - y);
        case BinaryOp::Mul:
        case BinaryOp::Div:
            break;
    }
    if (!__builtin_mul_overflow(x, y, &r)) return int_value(r);
    return int_value_from_i128(static_cast<__int128>(x) * y);
}

Result<RuntimeValue> bigint_product(const BigInteger& x, const BigInteger& y) {
    const std::uint64_t bx = bigint_bit_length(x);
    const std::uint64_t by = bigint_bit_length(y);
    if (bx == 0 || by == 0) return int_value(0);
    // The product has bx + by - 1 or bx + by bits: refuse before multiplying
    // when even the smaller is too many, and check the exact size only at the edge.
    if (bx + by - 1 > kExactIntegerBitLimit) return integer_too_large();
    BigInteger product = x * y;
    if (bigint_bit_length(product) > kExactIntegerBitLimit) return integer_too_large();
    return int_value_from_bigint(product);
}

// A BigInt with an integer, exactly; true division rounds the exact quotient once.
Result<RuntimeValue> bigint_op(BinaryOp op, const RuntimeValue& a, const RuntimeValue& b) {
    const BigInteger x = int_like_to_bigint(a);
    const BigInteger y = int_like_to_bigint(b);
    switch (op) {
        case BinaryOp::Add: return int_value_from_bigint(x + y);
        case BinaryOp::Sub: return int_value_from_bigint(x - y);
        case BinaryOp::Mul: return bigint_product(x, y);
        case BinaryOp::Div: break;
    }
    if (sgn(y) == 0) return zero_division_error();
    const double q = rational_to_double(rational_from_parts(x, y));
    if (std::isinf(q)) return overflow_error();
    return float_value(q);
}

// Complex numbers by components; the quotient by the scaled method.
Result<RuntimeValue> complex_op(BinaryOp op, ComplexParts a, ComplexParts b) {
    switch (op) {
        case BinaryOp::Add: return complex_value(a.re + b.re, a.im + b.im);
        case BinaryOp::Sub: return complex_value(a.re - b.re, a.im - b.im);
        case BinaryOp::Mul: {
            const ComplexParts p = complex_product(a, b);
            return complex_value(p.re, p.im);
        }
        case BinaryOp::Div: break;
    }
    const ComplexParts q = TRY(complex_quotient(a, b));
    return complex_value(q.re, q.im);
}

// A Fraction with a Fraction or an Int, all parts word-sized: computed on
// machine words. nullopt when an operand or the result does not fit; the GMP
// path then gives the same value.
std::optional<Result<RuntimeValue>> small_fraction_op(BinaryOp op, const RuntimeValue& x, const RuntimeValue& y) {
    const std::optional<SmallRational> a = number_kinds::small_exact(x, number_kinds::ExactFloat::Excluded);
    if (!a) return std::nullopt;
    const std::optional<SmallRational> b = number_kinds::small_exact(y, number_kinds::ExactFloat::Excluded);
    if (!b) return std::nullopt;
    std::optional<SmallRational> r;
    switch (op) {
        case BinaryOp::Add: r = small_add(*a, *b); break;
        case BinaryOp::Sub: r = small_sub(*a, *b); break;
        case BinaryOp::Mul: r = small_mul(*a, *b); break;
        case BinaryOp::Div:
            if (b->numerator == 0) return Result<RuntimeValue>(zero_division_error());
            r = small_div(*a, *b);
            break;
    }
    if (!r) return std::nullopt;
    return Result<RuntimeValue>(fraction_value(*r));
}

// A Fraction with an exact number: exact rational arithmetic; the result stays a Fraction even when whole.
Result<RuntimeValue> rational_op(BinaryOp op, const ExactRational& x, const ExactRational& y) {
    switch (op) {
        case BinaryOp::Add: return fraction_value(x + y);
        case BinaryOp::Sub: return fraction_value(x - y);
        case BinaryOp::Mul: return fraction_value(x * y);
        case BinaryOp::Div: break;
    }
    if (sgn(y) == 0) return zero_division_error();
    return fraction_value(x / y);
}

// Real numbers as doubles: both operands as doubles; the divisor first, so that a zero
// divisor is reported before a dividend that cannot become a double.
Result<RuntimeValue> float_op(BinaryOp op, const RuntimeValue& a, const RuntimeValue& b) {
    if (op == BinaryOp::Div) {
        const double y = TRY(operand_double(b));
        if (y == 0.0) return zero_division_error();
        const double x = TRY(operand_double(a));
        return float_value(x / y);
    }
    const double x = TRY(operand_double(a));
    const double y = TRY(operand_double(b));
    switch (op) {
        case BinaryOp::Add: return float_value(x + y);
        case BinaryOp::Sub: return float_value(x - y);
        case BinaryOp::Mul:
        case BinaryOp::Div: break;
    }
    return float_value(x * y);
}

// A Fraction with a Float: the Fraction becomes its nearest double and the operator starts
// over on two floats, counting its own work step.
Result<RuntimeValue> reapply_on_floats(BinaryOp op, const RuntimeValue& a, const RuntimeValue& b) {
    const auto as_float = [](const RuntimeValue& v) {
        return v.is(ValueKind::Fraction) ? float_value(fraction_to_double(v)) : v;
    };
    const RuntimeValue x = as_float(a);
    const RuntimeValue y = as_float(b);
    switch (op) {
        case BinaryOp::Add: return value_add(x, y);
        case BinaryOp::Sub: return value_sub(x, y);
        case BinaryOp::Mul: return value_mul(x, y);
        case BinaryOp::Div: break;
    }
    return value_truediv(x, y);
}

bool either_is(const RuntimeValue& a, const RuntimeValue& b, ValueKind k) { return a.is(k) || b.is(k); }

bool is_int_or_float(const RuntimeValue& v) { return v.is(ValueKind::Int) || v.is(ValueKind::Float); }

// The first rule that takes the pairing of a and b gives the result.
Result<RuntimeValue> apply_rules(BinaryOp op, const RuntimeValue& a, const RuntimeValue& b) {
    // An Int with a Float meets none of the rules before the float rule.
    if (is_int_or_float(a) && is_int_or_float(b) && a.kind() != b.kind()) return float_op(op, a, b);
    if (either_is(a, b, ValueKind::Mpf) && !either_is(a, b, ValueKind::Complex)) {
        if (auto r = mpf_binary_op(a, b, op_text(op))) return std::move(*r);
    }
    if (either_is(a, b, ValueKind::Expr) || either_is(a, b, ValueKind::Poly)) {
        if (auto r = expr_binary_op(a, b, op_text(op))) return std::move(*r);
    }
    if (op == BinaryOp::Sub && is_list_or_set(a) && is_list_or_set(b)) return set_difference(a, b);
    if (op != BinaryOp::Div && is_bool_or_int(a) && is_bool_or_int(b)) {
        return small_int_op(op, bool_or_int_value(a), bool_or_int_value(b));
    }
    if (either_is(a, b, ValueKind::BigInt) && is_int_like(a) && is_int_like(b)) return bigint_op(op, a, b);
    if (either_is(a, b, ValueKind::Complex)) {
        const auto x = value_to_complex(a);
        const auto y = x ? value_to_complex(b) : std::nullopt;
        if (x && y) return complex_op(op, *x, *y);
    }
    if (either_is(a, b, ValueKind::Fraction)) {
        if (std::optional<Result<RuntimeValue>> small = small_fraction_op(op, a, b)) return std::move(*small);
        // Two Fractions are used in place: no copy of either operand.
        if (a.is(ValueKind::Fraction) && b.is(ValueKind::Fraction)) return rational_op(op, a.as_fraction(), b.as_fraction());
        const auto x = value_exact_rational(a);
        const auto y = x ? value_exact_rational(b) : std::nullopt;
        if (x && y) return rational_op(op, *x, *y);
        if (either_is(a, b, ValueKind::Float)) return reapply_on_floats(op, a, b);
    }
    if (op == BinaryOp::Add) {
        if (auto r = sequence_add(a, b)) return std::move(*r);
    } else if (op == BinaryOp::Mul) {
        if (auto r = sequence_mul(a, b)) return std::move(*r);
    }
    if (is_float_operand(a) && is_float_operand(b)) return float_op(op, a, b);
    return unsupported_operand(op_text(op));
}

}  // namespace binary_arith

}  // namespace arith

namespace arith_detail {

Result<RuntimeValue> add_counted(const RuntimeValue& a, const RuntimeValue& b) {
    return arith::binary_arith::apply_rules(arith::BinaryOp::Add, a, b);
}
Result<RuntimeValue> sub_counted(const RuntimeValue& a, const RuntimeValue& b) {
    return arith::binary_arith::apply_rules(arith::BinaryOp::Sub, a, b);
}
Result<RuntimeValue> mul_counted(const RuntimeValue& a, const RuntimeValue& b) {
    return arith::binary_arith::apply_rules(arith::BinaryOp::Mul, a, b);
}
Result<RuntimeValue> truediv_counted(const RuntimeValue& a, const RuntimeValue& b) {
    return arith::binary_arith::apply_rules(arith::BinaryOp::Div, a, b);
}

}  // namespace arith_detail

}  // namespace zv
