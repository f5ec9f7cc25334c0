// Integration of polynomials and of sin, cos and exp of linear arguments.
#include <zv/sym/canonical.hpp>
#include <zv/sym/expand.hpp>
#include <zv/sym/integrate.hpp>
#include <zv/sym/operators.hpp>
#include <zv/sym/poly.hpp>
#include <zv/sym/substitute.hpp>

#include <vector>

namespace zv {

namespace integrate {

Failure non_polynomial() { return unsupported_error("integrate of a non-polynomial"); }

// The antiderivative of one term c * g(u) with u = b0 + a1*x, a1 != 0.
std::optional<Ref<Expr>> integrate_function_term(const Ref<Expr>& t, const std::string& x) {
    // Uses the factors of a Product, or else the term itself as its only factor.
    const ExprList factors = t->tag == ExprTag::Product ? t->args : ExprList{t};
    ExprList constants;
    std::optional<Ref<Expr>> g;
    // Factors free of x go to constants. A second factor that mentions x makes the term
    // unsupported.
    for (const auto& f : factors) {
        if (!expr_mentions(*f, x)) {
            constants.push_back(f);
        } else if (g) {
            return std::nullopt;
        } else {
            g = f;
        }
    }
    if (!g) return std::nullopt;
    FunctionId kind;
    Ref<Expr> u;
    // Accepts sin, cos and exp of u, and EulerE raised to u.
    if ((*g)->tag == ExprTag::Apply && ((*g)->function == FunctionId::Sin || (*g)->function == FunctionId::Cos ||
                                        (*g)->function == FunctionId::Exp)) {
        kind = (*g)->function;
        u = (*g)->args[0];
    } else if ((*g)->tag == ExprTag::Power && (*g)->args[0]->tag == ExprTag::EulerE) {
        kind = FunctionId::Exp;
        u = (*g)->args[1];
    } else {
        return std::nullopt;
    }
    // u must be linear in x: a coefficient list of length 2 with a nonzero x coefficient. For u =
    // 2*x + 1 that list is [1, 2].
    const std::optional<ExprList> linear = expr_coefficients(expand_expr(u), x);
    if (!linear || linear->size() != 2 || is_number(*(*linear)[1], 0)) return std::nullopt;
    Ref<Expr> antiderivative;
    switch (kind) {
        case FunctionId::Sin: antiderivative = negate_expr(apply_function(FunctionId::Cos, u)); break;
        case FunctionId::Cos: antiderivative = apply_function(FunctionId::Sin, u); break;
        default: antiderivative = apply_function(FunctionId::Exp, u);
    }
    // Worked example: 3*cos(2*x+1) gives constants [3] and antiderivative sin(2*x+1), which is
    // divided by 2 to give 3*sin(2*x+1)/2.
    Ref<Expr> c = make_product(std::move(constants));
    return divide_exprs(make_product({std::move(c), std::move(antiderivative)}), (*linear)[1]);
}

}  // namespace integrate

// coefficients[k] is the coefficient of x**k, and it becomes c_k/(k+1) * x**(k+1). [1, 2], which
// is 1 + 2*x, gives x + x**2. No constant of integration is added.
Ref<Expr> integrate_coefficients(const ExprList& coefficients, const std::string& x) {
    const Ref<Expr> variable = symbol_expr(x);
    ExprList terms;
    terms.reserve(coefficients.size());
    for (std::size_t k = 0; k < coefficients.size(); ++k) {
        const long degree = static_cast<long>(k) + 1;
        Ref<Expr> scaled = make_product({coefficients[k], rational_expr(1, degree)});
        terms.push_back(make_product({std::move(scaled), make_power(variable, integer_expr(degree))}));
    }
    return make_sum(std::move(terms));
}

std::optional<Ref<Expr>> integrate_in_variable(const Ref<Expr>& e, const std::string& x) {
    // Expands first so that products of sums become separate terms.
    const Ref<Expr> m = expand_expr(e);
    if (const std::optional<ExprList> c = expr_coefficients(m, x)) return integrate_coefficients(*c, x);
    const ExprList terms = m->tag == ExprTag::Sum ? m->args : ExprList{m};
    ExprList polynomial_part;
    ExprList antiderivatives;
    // Polynomial terms are gathered and integrated together. Every other term must be handled by
    // integrate_function_term, or the whole integral fails.
    for (const auto& t : terms) {
        if (expr_coefficients(t, x)) {
            polynomial_part.push_back(t);
            continue;
        }
        std::optional<Ref<Expr>> term = integrate::integrate_function_term(t, x);
        if (!term) return std::nullopt;
        antiderivatives.push_back(std::move(*term));
    }
    if (!polynomial_part.empty()) {
        const std::optional<ExprList> c = expr_coefficients(make_sum(std::move(polynomial_part)), x);
        if (!c) return std::nullopt;
        antiderivatives.push_back(integrate_coefficients(*c, x));
    }
    return make_sum(std::move(antiderivatives));
}

// Each argument integrates the running result in turn. A tuple (x, a, b) gives the definite
// integral F(b) - F(a), and a plain variable gives the indefinite one. integrate(x, (x, 0, 2))
// takes F = x**2/2, giving 2 - 0 = 2. The result is expanded at the end.
Result<RuntimeValue> integrate_expr(const Ref<Expr>& e, MethodArgs args) {
    if (args.empty()) return unsupported_error("integrate without a variable");
    Ref<Expr> w = e;
    for (const RuntimeValue& arg : args) {
        if (arg.is(ValueKind::Tuple) && arg.tuple_cell().items.size() == 3) {
            const std::vector<RuntimeValue>& parts = arg.tuple_cell().items;
            const std::string x = TRY(variable_name_of(parts[0]));
            Ref<Expr> lower = TRY(value_to_expr(parts[1]));
            Ref<Expr> upper = TRY(value_to_expr(parts[2]));
            std::optional<Ref<Expr>> f = integrate_in_variable(w, x);
            if (!f) return integrate::non_polynomial();
            Ref<Expr> at_upper = substitute_symbols(*f, {{x, std::move(upper)}});
            Ref<Expr> at_lower = substitute_symbols(*f, {{x, std::move(lower)}});
            w = make_sum({std::move(at_upper), negate_expr(std::move(at_lower))});
        } else {
            const std::string x = TRY(variable_name_of(arg));
            std::optional<Ref<Expr>> f = integrate_in_variable(w, x);
            if (!f) return integrate::non_polynomial();
            w = std::move(*f);
        }
    }
    return expr_value(expand_expr(w));
}

}  // namespace zv
