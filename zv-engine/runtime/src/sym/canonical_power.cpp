// make_power and the exact powers of numbers.
#include <zv/sym/canonical.hpp>

#include <vector>

namespace zv {

namespace canonical_power {

constexpr std::uint64_t kTrialBaseLimit = 100000;

Ref<Expr> power_node(Ref<Expr> base, Ref<Expr> exponent) {
    auto e = Ref<Expr>::make();
    e->tag = ExprTag::Power;
    e->args = {std::move(base), std::move(exponent)};
    return e;
}

bool is_half(const Expr& e) { return e.tag == ExprTag::Number && e.number == ExactRational(1, 2); }

bool is_even_integer(const Expr& e) {
    return is_integer_number(e) && mpz_even_p(e.number.get_num().get_mpz_t()) != 0;
}

// Whether (bits - 1) * n, the least size of the power less one, passes the limit.
bool power_too_large(const BigInteger& x, std::uint64_t n) {
    const std::uint64_t bits = bigint_bit_length(x);
    return bits > 1 && static_cast<unsigned __int128>(bits - 1) * n > kExactPowerBitLimit;
}

// q**n for n >= 0, or nothing beyond the size limit.
std::optional<ExactRational> bounded_power(const ExactRational& q, std::uint64_t n) {
    if (power_too_large(q.get_num(), n) || power_too_large(q.get_den(), n)) return std::nullopt;
    ExactRational out;
    mpz_pow_ui(out.get_num_mpz_t(), q.get_num_mpz_t(), n);
    mpz_pow_ui(out.get_den_mpz_t(), q.get_den_mpz_t(), n);
    // Powers of coprime parts stay coprime and the denominator stays positive.
    return out;
}

// q**n for any 64-bit n (q != 0 when n < 0).
std::optional<ExactRational> bounded_signed_power(const ExactRational& q, std::int64_t n) {
    if (n >= 0) return bounded_power(q, static_cast<std::uint64_t>(n));
    const ExactRational inverse = ExactRational(1) / q;
    return bounded_power(inverse, std::uint64_t{0} - static_cast<std::uint64_t>(n));
}

// The primes below the trial limit, and their product: a composite trial
// base never divides out once its prime factors have been taken out, so
// only the primes that divide the number need testing.
const std::vector<unsigned long>& small_primes() {
    static const std::vector<unsigned long> primes = [] {
        std::vector<bool> composite(kTrialBaseLimit, false);
        std::vector<unsigned long> out;
        for (unsigned long t = 2; t < kTrialBaseLimit; ++t) {
            if (composite[t]) continue;
            out.push_back(t);
            for (unsigned long m = t * t; m < kTrialBaseLimit; m += t) composite[m] = true;
        }
        return out;
    }();
    return primes;
}

const BigInteger& small_primes_product() {
    static const BigInteger product = [] {
        BigInteger p = 1;
        for (unsigned long t : small_primes()) p *= t;
        return p;
    }();
    return product;
}

// Takes every d-th power of a trial base out of m into k. Machine words when
// m fits one; otherwise only the primes that divide m are visited.
void take_out_trial_powers(BigInteger& k, BigInteger& m, std::uint64_t d) {
    if (mpz_fits_ulong_p(m.get_mpz_t())) {
        unsigned long rest = mpz_get_ui(m.get_mpz_t());
        for (unsigned long t = 2; t < kTrialBaseLimit && t * t <= rest; ++t) {
            // t**d, or nothing when it exceeds rest (then no larger base divides either).
            unsigned long td = 1;
            bool fits = true;
            for (std::uint64_t i = 0; i < d && fits; ++i) fits = !__builtin_mul_overflow(td, t, &td) && td <= rest;
            if (!fits) break;
            while (rest % td == 0) {
                rest /= td;
                k *= t;
            }
        }
        m = rest;
        return;
    }
    BigInteger g;
    mpz_gcd(g.get_mpz_t(), m.get_mpz_t(), small_primes_product().get_mpz_t());
    BigInteger reduced;
    for (unsigned long p : small_primes()) {
        if (g == 1) break;
        if (mpz_divisible_ui_p(g.get_mpz_t(), p) == 0) continue;
        mpz_divexact_ui(g.get_mpz_t(), g.get_mpz_t(), p);
        const std::uint64_t count = mpz_remove(reduced.get_mpz_t(), m.get_mpz_t(), BigInteger(p).get_mpz_t());
        const std::uint64_t whole = count / d;
        if (whole == 0) continue;
        BigInteger factor;
        mpz_ui_pow_ui(factor.get_mpz_t(), p, whole);
        k *= factor;
        mpz_ui_pow_ui(factor.get_mpz_t(), p, count % d);
        m = reduced * factor;
    }
}

// b**n for an integer n.
std::optional<Ref<Expr>> exact_integer_power(const ExactRational& b, const BigInteger& n) {
    const std::optional<std::int64_t> small = bigint_to_i64(n);
    if (!small) return std::nullopt;
    if (b == 0) return *small > 0 ? integer_expr(0) : constant_expr(ExprTag::ComplexInfinity);
    std::optional<ExactRational> value = bounded_signed_power(b, *small);
    if (!value) return std::nullopt;
    return number_expr(std::move(*value));
}

// b**(n/d) for d >= 2 in lowest terms.
std::optional<Ref<Expr>> exact_fractional_power(const ExactRational& b, const ExactRational& e) {
    if (b == 0) return e > 0 ? integer_expr(0) : constant_expr(ExprTag::ComplexInfinity);
    if (b < 0) return std::nullopt;
    const BigInteger& n = e.get_num();
    const BigInteger& d_big = e.get_den();
    if (bigint_bit_length(d_big) > 32) return std::nullopt;  // d not below 2**32
    const std::uint64_t d = mpz_get_ui(d_big.get_mpz_t());
    BigInteger q_big;
    mpz_fdiv_q(q_big.get_mpz_t(), n.get_mpz_t(), d_big.get_mpz_t());
    const std::optional<std::int64_t> q = bigint_to_i64(q_big);
    if (!q) return std::nullopt;
    const BigInteger r_big = n - q_big * d_big;  // 0 < r < d
    const std::uint64_t r = mpz_get_ui(r_big.get_mpz_t());

    const PerfectPowerSplit num = extract_perfect_power(b.get_num(), d);
    const PerfectPowerSplit den = extract_perfect_power(b.get_den(), d);
    std::optional<ExactRational> whole = bounded_signed_power(b, *q);
    if (!whole) return std::nullopt;
    std::optional<ExactRational> rooted = bounded_power(rational_from_parts(num.k, den.k), r);
    if (!rooted) return std::nullopt;
    const ExactRational c = *whole * *rooted;

    ExprList roots;
    ExactRational f(r_big, d_big);
    f.canonicalize();
    if (num.m != 1) roots.push_back(power_node(number_expr(rational_from_bigint(num.m)), number_expr(f)));
    if (den.m != 1) roots.push_back(power_node(number_expr(rational_from_bigint(den.m)), number_expr(-f)));
    if (roots.empty()) return number_expr(c);
    if (roots.size() == 1) return scale_term(c, roots.front());
    // The numerator's root before the denominator's, as built.
    auto rest = Ref<Expr>::make();
    rest->tag = ExprTag::Product;
    rest->args = std::move(roots);
    return scale_term(c, rest);
}

ExprList powers_of_factors(const Expr& product, const Ref<Expr>& n) {
    ExprList out;
    out.reserve(product.args.size());
    for (const auto& f : product.args) out.push_back(make_power(f, n));
    return out;
}

}  // namespace canonical_power

PerfectPowerSplit extract_perfect_power(const BigInteger& n, std::uint64_t d) {
    PerfectPowerSplit out{1, n};
    canonical_power::take_out_trial_powers(out.k, out.m, d);
    // What is left may still be a d-th power of a large base. A root of a
    // degree above the number's bit length can only be 1.
    if (out.m == 1) return out;
    if (d >= bigint_bit_length(out.m)) return out;
    BigInteger w;
    if (mpz_root(w.get_mpz_t(), out.m.get_mpz_t(), static_cast<unsigned long>(d)) != 0) {
        out.k *= w;
        out.m = 1;
    }
    return out;
}

std::optional<Ref<Expr>> exact_power(const ExactRational& b, const ExactRational& e) {
    if (rational_is_integer(e)) return canonical_power::exact_integer_power(b, e.get_num());
    return canonical_power::exact_fractional_power(b, e);
}

Ref<Expr> make_power(Ref<Expr> b, Ref<Expr> e) {
    using canonical_power::power_node;
    if (b->tag == ExprTag::NaN || e->tag == ExprTag::NaN) return constant_expr(ExprTag::NaN);
    if (is_number(*e, 0)) return integer_expr(1);
    if (is_number(*e, 1)) return b;
    if (b->tag == ExprTag::EulerE) return apply_function(FunctionId::Exp, std::move(e));
    if (b->tag == ExprTag::ComplexInfinity) {
        if (e->tag != ExprTag::Number) return constant_expr(ExprTag::NaN);
        return e->number > 0 ? constant_expr(ExprTag::ComplexInfinity) : integer_expr(0);
    }
    if (is_number(*b, 1)) return integer_expr(1);
    if (e->tag != ExprTag::Number) return power_node(std::move(b), std::move(e));
    if (is_apply_of(*b, FunctionId::Abs) && canonical_power::is_even_integer(*e)) return make_power(b->args[0], e);
    if (b->tag == ExprTag::Power && canonical_power::is_half(*e) && canonical_power::is_even_integer(*b->args[1]) &&
        b->args[1]->number > 0 && !has_no_symbols(*b->args[0])) {
        return make_power(apply_function(FunctionId::Abs, b->args[0]), number_expr(b->args[1]->number / 2));
    }
    if (b->tag == ExprTag::Number) {
        if (std::optional<Ref<Expr>> exact = exact_power(b->number, e->number)) return std::move(*exact);
        if (b->number == 0) return e->number > 0 ? integer_expr(0) : constant_expr(ExprTag::ComplexInfinity);
    }
    if (rational_is_integer(e->number)) {
        if (is_apply_of(*b, FunctionId::Exp)) return apply_function(FunctionId::Exp, multiply_exprs(b->args[0], e));
        if (b->tag == ExprTag::Power) return make_power(b->args[0], multiply_exprs(b->args[1], e));
        if (b->tag == ExprTag::Product) return make_product(canonical_power::powers_of_factors(*b, e));
    }
    return power_node(std::move(b), std::move(e));
}

Ref<Expr> sqrt_expr(Ref<Expr> x) { return make_power(std::move(x), rational_expr(1, 2)); }

bool has_unevaluated_number_power(const Expr& e) {
    if (e.tag == ExprTag::Power && is_number(*e.args[0]) && is_integer_number(*e.args[1])) return true;
    for (const auto& child : e.args)
        if (has_unevaluated_number_power(*child)) return true;
    return false;
}

}  // namespace zv
