// apply_function: exact values, inverse pairs and symmetry of the fifteen
// functions.
#include <zv/sym/canonical.hpp>

namespace zv {

namespace canonical_function {

// Builds a bare Apply node with no simplification; every rule below falls back to it when no exact
// value or symmetry applies.
Ref<Expr> apply_node(FunctionId f, Ref<Expr> x) {
    auto e = Ref<Expr>::make();
    e->tag = ExprTag::Apply;
    e->function = f;
    e->args = {std::move(x)};
    return e;
}

// k with x = k*pi: pi itself, a Product [k, pi], or the number 0.
std::optional<ExactRational> pi_coefficient(const Expr& x) {
    if (x.tag == ExprTag::Pi) return ExactRational(1);
    // Zero counts as 0*pi, so sin(0), cos(0) and the rest also get exact values.
    if (is_number(x, 0)) return ExactRational(0);
    // Only the two-factor shape [number, pi] is recognised, which is the order make_product gives,
    // with the coefficient first.
    if (x.tag == ExprTag::Product && x.args.size() == 2 && is_number(*x.args[0]) && x.args[1]->tag == ExprTag::Pi) {
        return x.args[0]->number;
    }
    return std::nullopt;
}

// sqrt(n)/2 as the canonical product [1/2, n**(1/2)].
Ref<Expr> half_root(long n) { return make_product({sqrt_expr(integer_expr(n)), rational_expr(1, 2)}); }

bool is_odd(FunctionId f) {
    // Every function not named here counts as odd; among the ones that reach symmetric, only cos,
    // sec and cosh are even.
    return f != FunctionId::Cos && f != FunctionId::Sec && f != FunctionId::Cosh;
}

// The symmetric rule: a minus sign moved out of the argument (odd) or
// dropped (even); nothing when the argument does not look negative.
std::optional<Ref<Expr>> symmetric(FunctionId f, const Ref<Expr>& x) {
    std::optional<Ref<Expr>> y = extract_negation(x);
    if (!y) return std::nullopt;
    // The positive argument goes back through apply_function, so it can still get its own exact
    // value. sin(-x) gives -sin(x), while cos(-x) gives cos(x).
    Ref<Expr> value = apply_function(f, std::move(*y));
    return is_odd(f) ? negate_expr(std::move(value)) : value;
}

// sign*pi/n; for example, pi_over(2, -1) is -pi/2.
Ref<Expr> pi_over(long n, long sign) { return divide_exprs(make_product({integer_expr(sign), constant_expr(ExprTag::Pi)}), integer_expr(n)); }

Ref<Expr> circular(FunctionId f, Ref<Expr> x) {
    if (const std::optional<ExactRational> k = pi_coefficient(*x)) {
        // cos(k*pi) is read as sin((k+1/2)*pi), so one table serves both. For k = 1/3, s =
        // sin(pi/3) = sqrt(3)/2 and c = sin(5pi/6) = 1/2.
        std::optional<Ref<Expr>> s = sin_of_pi_multiple(*k);
        std::optional<Ref<Expr>> c = s ? sin_of_pi_multiple(*k + ExactRational(1, 2)) : std::nullopt;
        if (s && c) {
            // A zero sine or cosine that would be a denominator gives complex infinity instead of
            // a division; for example, tan(pi/2) has c = 0.
            const bool s_zero = is_number(**s, 0);
            const bool c_zero = is_number(**c, 0);
            const auto infinity = [] { return constant_expr(ExprTag::ComplexInfinity); };
            switch (f) {
                case FunctionId::Sin: return std::move(*s);
                case FunctionId::Cos: return std::move(*c);
                case FunctionId::Tan: return c_zero ? infinity() : divide_exprs(std::move(*s), std::move(*c));
                case FunctionId::Sec: return c_zero ? infinity() : divide_exprs(integer_expr(1), std::move(*c));
                case FunctionId::Csc: return s_zero ? infinity() : divide_exprs(integer_expr(1), std::move(*s));
                default: return s_zero ? infinity() : divide_exprs(std::move(*c), std::move(*s));  // cot
            }
        }
    }
    // An argument that is not a multiple of pi in the table goes on to the symmetry rule, and is
    // otherwise left unevaluated.
    if (std::optional<Ref<Expr>> value = symmetric(f, x)) return std::move(*value);
    return apply_node(f, std::move(x));
}

Ref<Expr> with_symmetry(FunctionId f, Ref<Expr> x) {
    if (std::optional<Ref<Expr>> value = symmetric(f, x)) return std::move(*value);
    return apply_node(f, std::move(x));
}

Ref<Expr> absolute(Ref<Expr> x) {
    if (x->tag == ExprTag::Number) return number_expr(abs(x->number));
    if (std::optional<Ref<Expr>> y = extract_negation(x)) return apply_function(FunctionId::Abs, std::move(*y));
    // abs(abs(y)) collapses to abs(y).
    if (is_apply_of(*x, FunctionId::Abs)) return x;
    // A power with an even integer exponent is returned as it stands, e.g. x**2 rather than
    // abs(x**2).
    if (x->tag == ExprTag::Power && is_integer_number(*x->args[1]) &&
        mpz_even_p(x->args[1]->number.get_num().get_mpz_t()) != 0) {
        return x;
    }
    return apply_node(FunctionId::Abs, std::move(x));
}

}  // namespace canonical_function

std::optional<Ref<Expr>> sin_of_pi_multiple(const ExactRational& k) {
    // m = k mod 2, in [0, 2).
    BigInteger twice_den = k.get_den() * 2;
    BigInteger floor_half;
    // Floor division of the numerator by 2*den gives floor(k/2), and taking twice that away leaves
    // m = k mod 2. For k = -1/6: the numerator is -1, twice_den is 12, the quotient is -1, so m =
    // -1/6 + 2 = 11/6.
    mpz_fdiv_q(floor_half.get_mpz_t(), k.get_num_mpz_t(), twice_den.get_mpz_t());
    ExactRational m = k - ExactRational(floor_half * 2);
    long sign = 1;
    // sin(x + pi) = -sin(x). Continuing the example, 11/6 becomes 5/6 with sign -1.
    if (m >= 1) {
        m -= 1;
        sign = -1;
    }
    // sin(pi - x) = sin(x) folds m into [0, 1/2]: 5/6 becomes 1/6, so sin(-pi/6) comes out as
    // -1/2.
    if (m > ExactRational(1, 2)) m = 1 - m;
    Ref<Expr> value;
    if (m == 0) {
        value = integer_expr(0);
    } else if (m == ExactRational(1, 6)) {
        value = rational_expr(1, 2);
    } else if (m == ExactRational(1, 4)) {
        value = canonical_function::half_root(2);
    } else if (m == ExactRational(1, 3)) {
        value = canonical_function::half_root(3);
    } else if (m == ExactRational(1, 2)) {
        value = integer_expr(1);
    } else {
        return std::nullopt;
    }
    // make_product folds the sign into the coefficient, and a value of 0 collapses to plain 0.
    return make_product({integer_expr(sign), std::move(value)});
}

bool looks_negative(const Ref<Expr>& x) {
    // In a sum, the first term that is not a plain number decides, and constants are ignored; 3 -
    // x looks negative because of its -x term.
    if (x->tag == ExprTag::Sum) {
        for (const auto& t : x->args) {
            if (t->tag == ExprTag::Number) continue;
            return split_coefficient(t).coefficient < 0;
        }
        return false;
    }
    return split_coefficient(x).coefficient < 0;
}

std::optional<Ref<Expr>> extract_negation(const Ref<Expr>& x) {
    if (!looks_negative(x)) return std::nullopt;
    Ref<Expr> y = negate_expr(x);
    // When both x and -x look negative, only the one comparing Greater is turned into the other;
    // the other stays as it is, so the pair is never rewritten back and forth.
    if (looks_negative(y) && compare_exprs(*y, *x) == Ordering::Greater) return std::nullopt;
    return y;
}

Ref<Expr> apply_function(FunctionId f, Ref<Expr> x) {
    // log and abs of complex infinity stay complex infinity; every other function of it gives NaN.
    if (x->tag == ExprTag::ComplexInfinity) {
        const bool keeps = f == FunctionId::Log || f == FunctionId::Abs;
        return constant_expr(keeps ? ExprTag::ComplexInfinity : ExprTag::NaN);
    }
    if (x->tag == ExprTag::NaN) return constant_expr(ExprTag::NaN);
    switch (f) {
        case FunctionId::Sin:
        case FunctionId::Cos:
        case FunctionId::Tan:
        case FunctionId::Sec:
        case FunctionId::Csc:
        case FunctionId::Cot: return canonical_function::circular(f, std::move(x));
        case FunctionId::Asin:
            if (is_number(*x, 0)) return integer_expr(0);
            if (is_number(*x, 1)) return canonical_function::pi_over(2, 1);
            if (is_number(*x, -1)) return canonical_function::pi_over(2, -1);
            return canonical_function::with_symmetry(f, std::move(x));
        // acos is neither odd nor even, so only its three table values are applied.
        case FunctionId::Acos:
            if (is_number(*x, 0)) return canonical_function::pi_over(2, 1);
            if (is_number(*x, 1)) return integer_expr(0);
            if (is_number(*x, -1)) return constant_expr(ExprTag::Pi);
            return canonical_function::apply_node(f, std::move(x));
        case FunctionId::Atan:
            if (is_number(*x, 0)) return integer_expr(0);
            if (is_number(*x, 1)) return canonical_function::pi_over(4, 1);
            if (is_number(*x, -1)) return canonical_function::pi_over(4, -1);
            return canonical_function::with_symmetry(f, std::move(x));
        case FunctionId::Sinh:
        case FunctionId::Tanh:
            if (is_number(*x, 0)) return integer_expr(0);
            return canonical_function::with_symmetry(f, std::move(x));
        case FunctionId::Cosh:
            if (is_number(*x, 0)) return integer_expr(1);
            return canonical_function::with_symmetry(f, std::move(x));
        case FunctionId::Exp:
            if (is_number(*x, 0)) return integer_expr(1);
            if (is_number(*x, 1)) return constant_expr(ExprTag::EulerE);
            // exp(log(y)) returns y directly, and the Log case below does the same for
            // log(exp(y)).
            if (is_apply_of(*x, FunctionId::Log)) return x->args[0];
            return canonical_function::apply_node(f, std::move(x));
        case FunctionId::Log:
            if (is_number(*x, 1)) return integer_expr(0);
            if (is_number(*x, 0)) return constant_expr(ExprTag::ComplexInfinity);
            if (x->tag == ExprTag::EulerE) return integer_expr(1);
            if (is_apply_of(*x, FunctionId::Exp)) return x->args[0];
            return canonical_function::apply_node(f, std::move(x));
        case FunctionId::Abs: return canonical_function::absolute(std::move(x));
    }
    // Reached only for a FunctionId that none of the cases above handles.
    return canonical_function::apply_node(f, std::move(x));
}

}  // namespace zv
