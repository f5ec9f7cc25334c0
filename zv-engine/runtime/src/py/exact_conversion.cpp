// Exact views of numbers: 64-bit integers, rationals and the Number node of
// the symbolic algebra.
#include <zv/py/convert.hpp>

#include <cmath>

namespace zv {

// Bool reads as 0 or 1; a Float, even a whole one, is a type error here rather than being
// truncated.
Result<std::int64_t> value_to_i64(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Bool: return v.as_bool() ? 1 : 0;
        case ValueKind::Int: return v.as_int();
        // A normalised BigInt never fits 64 bits.
        case ValueKind::BigInt: return unsupported_error("an integer beyond 64 bits");
        default: return type_error("an integer is required");
    }
}

// Only the integer kinds and Fraction have an exact form here; a Float gives nullopt, so
// value_to_number_node converts floats itself.
std::optional<ExactRational> value_exact_rational(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Bool: return ExactRational(v.as_bool() ? 1 : 0);
        case ValueKind::Int: return rational_from_bigint(bigint_from_i64(v.as_int()));
        case ValueKind::BigInt: return rational_from_bigint(v.as_bigint());
        case ValueKind::Fraction: return v.as_fraction();
        default: return std::nullopt;
    }
}

std::optional<Ref<Expr>> value_to_number_node(const RuntimeValue& v) {
    if (v.is(ValueKind::Expr)) {
        // An Expr comes back as the very node it holds, not a copy, and retain_payload takes a
        // reference for the returned Ref.
        Ref<Expr> self = Ref<Expr>::adopt(const_cast<Expr*>(&v.payload_as<Expr>()));
        retain_payload(self.get());
        return self;
    }
    std::optional<ExactRational> q;
    if (v.is(ValueKind::Float)) {
        q = rational_from_double(v.as_float());  // nullopt for NaN and the infinities
    } else {
        q = value_exact_rational(v);
    }
    if (!q) return std::nullopt;
    // Any other exact value becomes a fresh Number leaf, e.g. Fraction 3/4 becomes Number(3/4).
    Ref<Expr> node = Ref<Expr>::make();
    node->tag = ExprTag::Number;
    node->number = std::move(*q);
    return node;
}

// Unlike value_to_number_node, which gives nullopt, NaN here is a ValueError and an infinity an
// OverflowError; the dereference holds because only finite doubles reach it.
Result<ExactRational> rational_from_float(double x) {
    if (std::isnan(x)) return value_error("cannot convert NaN to integer ratio");
    if (std::isinf(x)) return overflow_error();
    return *rational_from_double(x);
}

}  // namespace zv
