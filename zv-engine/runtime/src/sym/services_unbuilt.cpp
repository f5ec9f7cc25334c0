// The runtime's side of the symbolic algebra until the algebra itself exists:
// no Expr or Poly value can be made yet, so the symbolic branches are never
// reached with real operands.
#include <zv/sym/services.hpp>

namespace zv {

namespace services_unbuilt {

// A value counts as symbolic when its payload is an Expr or a Poly.
bool is_symbolic(const RuntimeValue& v) { return v.is(ValueKind::Expr) || v.is(ValueKind::Poly); }

Failure algebra_unavailable() { return unsupported_error("symbolic algebra"); }

}  // namespace services_unbuilt

// Non-symbolic operands return nullopt so that ordinary arithmetic runs; any symbolic operand
// gives an unsupported error whatever the operator.
std::optional<Result<RuntimeValue>> expr_binary_op(const RuntimeValue& a, const RuntimeValue& b, std::string_view) {
    if (!services_unbuilt::is_symbolic(a) && !services_unbuilt::is_symbolic(b)) return std::nullopt;
    return Result<RuntimeValue>(services_unbuilt::algebra_unavailable());
}

// Copies every field and negates only the number; the tag, name, arguments and function are
// carried over as they are.
Ref<Expr> negate_expr(const Expr& e) {
    auto out = Ref<Expr>::make();
    out->tag = e.tag;
    out->number = -e.number;
    out->name = e.name;
    out->args = e.args;
    out->function = e.function;
    return out;
}

// Copies the generator and the negated rational coefficients.
Ref<Poly> negate_poly(const Poly& p) {
    auto out = Ref<Poly>::make();
    for (const auto& c : p.coeffs) out->coeffs.push_back(-c);
    out->generator = p.generator;
    return out;
}

// An Expr payload is adopted and then its count is raised, so the returned Ref and v each hold one
// reference; any other value is unsupported.
Result<Ref<Expr>> value_to_expr(const RuntimeValue& v) {
    if (v.is(ValueKind::Expr)) {
        Ref<Expr> e = Ref<Expr>::adopt(const_cast<Expr*>(&v.payload_as<Expr>()));
        retain_payload(e.get());
        return e;
    }
    return services_unbuilt::algebra_unavailable();
}

RuntimeValue expr_value(Ref<Expr> e) { return RuntimeValue::adopt_payload(ValueKind::Expr, e.release()); }

RuntimeValue poly_value(Ref<Poly> p) { return RuntimeValue::adopt_payload(ValueKind::Poly, p.release()); }

// Collects names depth first in first-seen order, each once. Duplicates are found by a linear
// scan, so the cost grows with the square of the number of names.
std::vector<std::string> collect_symbols(const Expr& e) {
    std::vector<std::string> names;
    if (e.tag == ExprTag::Symbol) names.push_back(e.name);
    for (const auto& arg : e.args) {
        for (auto& n : collect_symbols(*arg)) {
            bool seen = false;
            for (const auto& m : names) seen = seen || m == n;
            if (!seen) names.push_back(std::move(n));
        }
    }
    return names;
}

}  // namespace zv
