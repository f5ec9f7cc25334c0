// Exact sums of the linear models. The denominators they meet are mostly
// powers of two (exact binary inputs and their products), such a power times
// one odd factor (means divide by the sample count), or divisors of the
// common denominator of an exact solution: their odd parts agree or divide
// one another, so the terms are added over a common denominator by shifts
// and multiplications and reduced by one gcd at the end. Terms whose odd
// parts are unrelated (the leave-one-out errors, each over its own
// denominator) are added in pairs instead, so that the big operands meet
// only near the top of the tree rather than at every step.
#include <orbista/procedures/linear_models/exact_sums.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace orbista::exact_sums {

namespace exact_sums_impl {

// One term of a sum: the product of one to three exact numbers.
struct Factors {
    std::array<const zv::RuntimeValue*, 3> values{};
    std::size_t count = 0;

    Factors(std::initializer_list<const zv::RuntimeValue*> factors) {
        for (const zv::RuntimeValue* factor : factors) values[count++] = factor;
    }
    const zv::RuntimeValue* const* begin() const { return values.data(); }
    const zv::RuntimeValue* const* end() const { return values.data() + count; }
};

// Whether the runtime's sum and product of this value are exact rational
// arithmetic (a Bool takes the runtime's road: its sums are Ints by other rules).
bool is_exact_number(const zv::RuntimeValue& v) {
    return v.is(zv::ValueKind::Int) || v.is(zv::ValueKind::BigInt) || v.is(zv::ValueKind::Fraction);
}

// The numerator and denominator of an exact number as GMP operands, an Int
// going through the caller's scratch integer (no allocation once it holds
// 64 bits); the denominator is null for an integer.
struct Operand {
    mpz_srcptr numerator;
    mpz_srcptr denominator;
};

Operand operand_of(const zv::RuntimeValue& v, mpz_t scratch) {
    if (v.is(zv::ValueKind::Fraction)) {
        mpq_srcptr q = v.as_fraction().get_mpq_t();
        return {mpq_numref(q), mpq_denref(q)};
    }
    if (v.is(zv::ValueKind::BigInt)) return {v.as_bigint().get_mpz_t(), nullptr};
    mpz_set_si(scratch, v.as_int());
    return {scratch, nullptr};
}

// The exact product of the factors, reduced.
zv::ExactRational product_of(const Factors& factors) {
    zv::ExactRational product(1);
    for (const zv::RuntimeValue* factor : factors) {
        if (factor->is(zv::ValueKind::Fraction)) {
            product *= factor->as_fraction();
        } else {
            product *= zv::ExactRational(zv::int_like_to_bigint(*factor));
        }
    }
    return product;
}

// The sum of reduced rationals, added in pairs level by level.
zv::ExactRational pairwise_sum(std::vector<zv::ExactRational> values) {
    if (values.empty()) return zv::ExactRational(0);
    while (values.size() > 1) {
        std::size_t kept = 0;
        for (std::size_t i = 0; i + 1 < values.size(); i += 2) values[kept++] = values[i] + values[i + 1];
        if (values.size() % 2 == 1) values[kept++] = std::move(values.back());
        values.resize(kept);
    }
    return std::move(values.front());
}

// The running total numerator / (odd · 2^twos), not reduced; the scratch
// integers keep their storage from term to term.
class CommonDenominatorSum {
public:
    // Adds the product of the factors; false (and nothing added) when its
    // denominator's odd part neither divides nor is divided by the total's.
    bool add_product(const Factors& factors) {
        mpz_set_ui(term_numerator_.get_mpz_t(), 1);
        bool any_denominator = false;
        for (const zv::RuntimeValue* factor : factors) {
            const Operand x = operand_of(*factor, scratch_.get_mpz_t());
            mpz_mul(term_numerator_.get_mpz_t(), term_numerator_.get_mpz_t(), x.numerator);
            if (x.denominator == nullptr) continue;
            if (any_denominator) {
                mpz_mul(term_denominator_.get_mpz_t(), term_denominator_.get_mpz_t(), x.denominator);
            } else {
                mpz_set(term_denominator_.get_mpz_t(), x.denominator);
                any_denominator = true;
            }
        }
        return add(any_denominator ? term_denominator_.get_mpz_t() : nullptr);
    }

    zv::ExactRational value() const {
        zv::BigInteger denominator;
        mpz_mul_2exp(denominator.get_mpz_t(), odd_.get_mpz_t(), twos_);
        zv::ExactRational q(numerator_, denominator);
        q.canonicalize();
        return q;
    }

private:
    // Adds term_numerator_ / q for q > 0 (null for 1), reduced or not.
    bool add(mpz_srcptr q) {
        mp_bitcnt_t q_twos = 0;
        if (q != nullptr) {
            q_twos = mpz_scan1(q, 0);
            mpz_fdiv_q_2exp(odd_term_.get_mpz_t(), q, q_twos);
        } else {
            odd_term_ = 1;
        }
        if (odd_term_ != odd_) {
            if (mpz_divisible_p(odd_.get_mpz_t(), odd_term_.get_mpz_t())) {
                mpz_divexact(factor_.get_mpz_t(), odd_.get_mpz_t(), odd_term_.get_mpz_t());
                term_numerator_ *= factor_;
            } else if (mpz_divisible_p(odd_term_.get_mpz_t(), odd_.get_mpz_t())) {
                mpz_divexact(factor_.get_mpz_t(), odd_term_.get_mpz_t(), odd_.get_mpz_t());
                numerator_ *= factor_;
                std::swap(odd_, odd_term_);
            } else {
                return false;
            }
        }
        if (q_twos > twos_) {
            mpz_mul_2exp(numerator_.get_mpz_t(), numerator_.get_mpz_t(), q_twos - twos_);
            twos_ = q_twos;
        } else if (q_twos < twos_) {
            mpz_mul_2exp(term_numerator_.get_mpz_t(), term_numerator_.get_mpz_t(), twos_ - q_twos);
        }
        numerator_ += term_numerator_;
        return true;
    }

    zv::BigInteger numerator_ = 0;
    zv::BigInteger odd_ = 1;
    mp_bitcnt_t twos_ = 0;
    zv::BigInteger scratch_, term_numerator_, term_denominator_, odd_term_, factor_;
};

// The sum of the products of the terms' factors (each term one to three
// exact numbers), as the runtime's sum() would give it: a Fraction once any
// operand was one, else an Int. The work steps are the caller's.
zv::RuntimeValue sum_of_products(const std::vector<Factors>& terms) {
    bool any_fraction = false;
    for (const Factors& factors : terms) {
        for (const zv::RuntimeValue* factor : factors) any_fraction = any_fraction || factor->is(zv::ValueKind::Fraction);
    }
    CommonDenominatorSum sum;
    bool common = true;
    for (std::size_t i = 0; common && i < terms.size(); ++i) common = sum.add_product(terms[i]);
    zv::ExactRational exact;
    if (common) {
        exact = sum.value();
    } else {
        std::vector<zv::ExactRational> products;
        products.reserve(terms.size());
        for (const Factors& factors : terms) products.push_back(product_of(factors));
        exact = pairwise_sum(std::move(products));
    }
    if (any_fraction) return zv::fraction_value(std::move(exact));
    return zv::int_value_from_bigint(exact.get_num());
}

bool all_exact(std::span<const zv::RuntimeValue> values, std::size_t count) {
    return std::all_of(values.begin(), values.begin() + static_cast<std::ptrdiff_t>(count), is_exact_number);
}

}  // namespace exact_sums_impl

zv::Result<zv::RuntimeValue> total(std::span<const zv::RuntimeValue> terms) {
    if (!exact_sums_impl::all_exact(terms, terms.size())) {
        return zv::value_sum(zv::list_value(std::vector<zv::RuntimeValue>(terms.begin(), terms.end())));
    }
    TRY_STATUS(zv::work_steps(terms.size()));
    std::vector<exact_sums_impl::Factors> products;
    products.reserve(terms.size());
    for (const zv::RuntimeValue& term : terms) products.push_back({&term});
    return exact_sums_impl::sum_of_products(products);
}

zv::Result<zv::RuntimeValue> dot(std::span<const zv::RuntimeValue> a, std::span<const zv::RuntimeValue> b) {
    const std::size_t pairs = std::min(a.size(), b.size());
    if (!exact_sums_impl::all_exact(a, pairs) || !exact_sums_impl::all_exact(b, pairs)) {
        std::vector<zv::RuntimeValue> products;
        products.reserve(pairs);
        for (std::size_t i = 0; i < pairs; ++i) products.push_back(TRY(zv::value_mul(a[i], b[i])));
        return zv::value_sum(zv::list_value(std::move(products)));
    }
    // The runtime forms every product before it adds the first.
    TRY_STATUS(zv::work_steps(2 * pairs));
    std::vector<exact_sums_impl::Factors> products;
    products.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) products.push_back({&a[i], &b[i]});
    return exact_sums_impl::sum_of_products(products);
}

zv::Result<zv::RuntimeValue> dot3(std::span<const zv::RuntimeValue> a, std::span<const zv::RuntimeValue> b,
                                  std::span<const zv::RuntimeValue> c) {
    const std::size_t terms = std::min({a.size(), b.size(), c.size()});
    if (!exact_sums_impl::all_exact(a, terms) || !exact_sums_impl::all_exact(b, terms) ||
        !exact_sums_impl::all_exact(c, terms)) {
        std::vector<zv::RuntimeValue> products;
        products.reserve(terms);
        for (std::size_t i = 0; i < terms; ++i) products.push_back(TRY(zv::value_mul(TRY(zv::value_mul(a[i], b[i])), c[i])));
        return zv::value_sum(zv::list_value(std::move(products)));
    }
    TRY_STATUS(zv::work_steps(3 * terms));
    std::vector<exact_sums_impl::Factors> products;
    products.reserve(terms);
    for (std::size_t i = 0; i < terms; ++i) products.push_back({&a[i], &b[i], &c[i]});
    return exact_sums_impl::sum_of_products(products);
}

}  // namespace orbista::exact_sums
