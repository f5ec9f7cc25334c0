// Runtime values as expressions and polynomials, and the five arithmetic
// operators on symbolic operands.
#include <zv/sym/operators.hpp>

#include <zv/py/convert.hpp>
#include <zv/sym/canonical.hpp>

namespace zv {

namespace operators {

// A value takes the symbolic path when its payload is an Expr or a Poly.
bool is_symbolic(const RuntimeValue& v) { return v.is(ValueKind::Expr) || v.is(ValueKind::Poly); }

// The count n of p**n when the exponent is a whole number from 0 to 512.
std::optional<std::uint32_t> poly_power_count(const RuntimeValue& exponent) {
    // Any value that value_to_number_node turns into a whole-number node qualifies. A negative
    // count, or one above kPolyPowerLimit, gives nullopt, and polynomial_route then falls back to
    // expressions.
    const std::optional<Ref<Expr>> n = value_to_number_node(exponent);
    if (!n || !is_integer_number(**n)) return std::nullopt;
    const ExactRational& q = (*n)->number;
    if (q < 0 || q > kPolyPowerLimit) return std::nullopt;
    // The bounds checked above keep the numerator within the range of mpz_get_ui.
    return static_cast<std::uint32_t>(mpz_get_ui(q.get_num_mpz_t()));
}

// Builds the expression for one operator. Any op other than +, -, * and / is treated as a power,
// so callers must pass only the five arithmetic operators.
Ref<Expr> expression_operation(Ref<Expr> a, Ref<Expr> b, std::string_view op) {
    if (op == "+") return expr_add(std::move(a), std::move(b));
    if (op == "-") return expr_sub(std::move(a), std::move(b));
    if (op == "*") return multiply_exprs(std::move(a), std::move(b));
    if (op == "/") {
        // Decided before the builders, so that 0/0 is zoo here too.
        if (is_number(*b, 0)) return constant_expr(ExprTag::ComplexInfinity);
        return divide_exprs(std::move(a), std::move(b));
    }
    return make_power(std::move(a), std::move(b));
}

// The generator comes from a if a is a Poly, otherwise from b. For +, - and *, both operands are
// converted to polynomials in that generator; when both conversions succeed, the result stays a
// polynomial with exact coefficients. p**n stays a polynomial only for rational coefficients and a
// count accepted by poly_power_count. Every other case, including / and operands in another
// generator, falls through to expressions, and the result is then an Expr.
Result<RuntimeValue> polynomial_route(const RuntimeValue& a, const RuntimeValue& b, std::string_view op) {
    const Poly& first = a.is(ValueKind::Poly) ? a.payload_as<Poly>() : b.payload_as<Poly>();
    const std::string& g = first.generator;
    if (op == "+" || op == "-" || op == "*") {
        const std::optional<Ref<Poly>> p = value_to_poly(a, g);
        // b is converted only when the conversion of a succeeded.
        const std::optional<Ref<Poly>> q = p ? value_to_poly(b, g) : std::nullopt;
        if (p && q) {
            if (op == "+") return poly_value(poly_add(**p, (*q)->coeffs));
            // Subtraction adds the negated coefficients of q.
            if (op == "-") return poly_value(poly_add(**p, negate_poly(**q)->coeffs));
            return poly_value(poly_mul(**p, (*q)->coeffs));
        }
    } else if (op == "**" && a.is(ValueKind::Poly) && !a.payload_as<Poly>().has_expr_coeffs) {
        if (const std::optional<std::uint32_t> n = poly_power_count(b)) return poly_value(poly_pow(a.payload_as<Poly>(), *n));
    }
    Ref<Expr> ea = TRY(value_to_expr(a));
    Ref<Expr> eb = TRY(value_to_expr(b));
    return expr_value(expression_operation(std::move(ea), std::move(eb), op));
}

}  // namespace operators

std::optional<Result<RuntimeValue>> expr_binary_op(const RuntimeValue& a, const RuntimeValue& b, std::string_view op) {
    // nullopt tells the caller that neither operand is symbolic, so ordinary numeric arithmetic
    // applies.
    if (!operators::is_symbolic(a) && !operators::is_symbolic(b)) return std::nullopt;
    // If either operand is a Poly, the pair goes to polynomial_route, even when the other operand
    // is a plain number.
    if (a.is(ValueKind::Poly) || b.is(ValueKind::Poly)) return operators::polynomial_route(a, b, op);
    std::optional<Ref<Expr>> ea = value_to_number_node(a);
    std::optional<Ref<Expr>> eb = ea ? value_to_number_node(b) : std::nullopt;
    // At least one side here is an Expr. Both sides must convert to number nodes, otherwise a type
    // error names the operator.
    if (!ea || !eb) return Result<RuntimeValue>(type_error("unsupported operand for " + std::string(op)));
    return Result<RuntimeValue>(expr_value(operators::expression_operation(std::move(*ea), std::move(*eb), op)));
}

// A Poly becomes its expression form; any other value must convert through value_to_number_node or
// give a type error.
Result<Ref<Expr>> value_to_expr(const RuntimeValue& v) {
    if (v.is(ValueKind::Poly)) return poly_to_expr(v.payload_as<Poly>());
    if (std::optional<Ref<Expr>> e = value_to_number_node(v)) return std::move(*e);
    return type_error("cannot use " + std::string(type_name(v)) + " as an expression");
}

// Returns nullopt when v is a Poly in a different generator, a Poly with expression coefficients,
// or an expression that expr_to_poly rejects.
std::optional<Ref<Poly>> value_to_poly(const RuntimeValue& v, const std::string& g) {
    if (v.is(ValueKind::Poly)) {
        const Poly& p = v.payload_as<Poly>();
        if (p.generator != g || p.has_expr_coeffs) return std::nullopt;
        return poly_of(v);
    }
    const std::optional<Ref<Expr>> e = value_to_number_node(v);
    if (!e) return std::nullopt;
    std::expected<Ref<Poly>, PolyFailure> p = expr_to_poly(*e, g);
    if (!p) return std::nullopt;
    return std::move(*p);
}

// The new value takes over the reference held by e; release hands the count to the payload without
// changing it.
RuntimeValue expr_value(Ref<Expr> e) { return RuntimeValue::adopt_payload(ValueKind::Expr, e.release()); }

RuntimeValue poly_value(Ref<Poly> p) { return RuntimeValue::adopt_payload(ValueKind::Poly, p.release()); }

Ref<Expr> expr_of(const RuntimeValue& v) { return share_expr(v.payload_as<Expr>()); }

// The count is raised before adopting, so the returned Ref and v each own one reference. The
// payload is reached through a const reference, hence the const_cast.
Ref<Poly> poly_of(const RuntimeValue& v) {
    Poly* p = const_cast<Poly*>(&v.payload_as<Poly>());
    retain_payload(p);
    return Ref<Poly>::adopt(p);
}

// Accepts a string, or an expression that is a single symbol; other values, including an
// expression such as x + 1, give a type error.
Result<std::string> variable_name_of(const RuntimeValue& v) {
    if (v.is(ValueKind::Str)) return v.as_str();
    if (v.is(ValueKind::Expr) && v.payload_as<Expr>().tag == ExprTag::Symbol) return v.payload_as<Expr>().name;
    return type_error("a variable is expected");
}

}  // namespace zv
