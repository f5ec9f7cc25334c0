// Unary minus and abs. Neither counts a work step.
#include "arith_internal.hpp"

#include <zv/py/arith.hpp>
#include <zv/pympf/mpf.hpp>
#include <zv/sym/canonical.hpp>
#include <zv/sym/operators.hpp>

#include <cmath>
#include <limits>

namespace zv {

namespace unary_ops {

// The one Int whose negation overflows int64, so both value_neg and value_abs test for it before
// negating.
constexpr std::int64_t kMinInt = std::numeric_limits<std::int64_t>::min();

// -n and |n| of the most negative Int: 2^63, which needs a BigInt.
RuntimeValue two_to_the_63() { return arith::int_value_from_i128(-static_cast<__int128>(kMinInt)); }

}  // namespace unary_ops

// Bool becomes Int (True gives -1). Each numeric kind keeps its kind except where a 64-bit
// negation would overflow. Any kind not listed, such as Str, gives an unsupported-operand error.
Result<RuntimeValue> value_neg(const RuntimeValue& a) {
    switch (a.kind()) {
        case ValueKind::Bool: return int_value(a.as_bool() ? -1 : 0);
        case ValueKind::Int:
            // Example: -(-9223372036854775808) has no int64 form, so the 128-bit path builds
            // 9223372036854775808 as a BigInt.
            return a.as_int() == unary_ops::kMinInt ? unary_ops::two_to_the_63() : int_value(-a.as_int());
        case ValueKind::BigInt: return int_value_from_bigint(-a.as_bigint());
        // Only the sign bit changes: -0.0 from 0.0, and a NaN keeps its payload.
        case ValueKind::Float: return float_value(-a.as_float());
        case ValueKind::Complex: return complex_value(-a.real(), -a.imag());
        case ValueKind::Fraction:
            // A small numerator of kMinInt cannot be negated in 64 bits, so that case falls
            // through to the exact-rational negation below.
            if (const SmallRational* q = a.small_fraction(); q != nullptr && q->numerator != unary_ops::kMinInt) {
                return fraction_value(SmallRational{-q->numerator, q->denominator});
            }
            return fraction_value(-a.as_fraction());
        case ValueKind::Expr: return expr_value(negate_expr(expr_of(a)));
        case ValueKind::Poly: return poly_value(negate_poly(a.payload_as<Poly>()));
        case ValueKind::Mpf: return mpf_result_value(*mpf_negated(a.payload_as<MpFloat>()));
        default: return arith::unsupported_operand("unary -");
    }
}

// Complex yields a Float magnitude and can fail through complex_magnitude. Expr and Poly have no
// case here and report an unsupported operand.
Result<RuntimeValue> value_abs(const RuntimeValue& a) {
    switch (a.kind()) {
        case ValueKind::Bool: return int_value(a.as_bool() ? 1 : 0);
        case ValueKind::Int: {
            const std::int64_t n = a.as_int();
            if (n == unary_ops::kMinInt) return unary_ops::two_to_the_63();
            return int_value(n < 0 ? -n : n);
        }
        // A non-negative BigInt is returned unchanged instead of being rebuilt.
        case ValueKind::BigInt: return sgn(a.as_bigint()) < 0 ? int_value_from_bigint(-a.as_bigint()) : a;
        case ValueKind::Float: return float_value(std::fabs(a.as_float()));
        case ValueKind::Complex: return float_value(TRY(complex_magnitude(a.real(), a.imag())));
        case ValueKind::Fraction:
            if (const SmallRational* q = a.small_fraction(); q != nullptr && q->numerator != unary_ops::kMinInt) {
                // A non-negative small fraction is returned unchanged; only a negative numerator
                // is flipped.
                return q->numerator < 0 ? fraction_value(SmallRational{-q->numerator, q->denominator}) : a;
            }
            // Reached for fractions without a small form or with a kMinInt numerator; both
            // branches build a new payload from the exact value.
            return sgn(a.as_fraction()) < 0 ? fraction_value(-a.as_fraction()) : fraction_value(a.as_fraction());
        case ValueKind::Mpf: return mpf_result_value(*mpf_absolute(a.payload_as<MpFloat>()));
        default: return arith::unsupported_operand("abs");
    }
}

}  // namespace zv
