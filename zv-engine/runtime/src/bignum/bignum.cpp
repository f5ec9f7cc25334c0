/*
 * Converts GMP integers and rationals to and from machine integers and doubles, and provides a few
 * exact rational operations. Doubles come out rounded once to nearest. Values exact as doubles are
 * cast directly or divided with one IEEE division. Larger integers go through MPFR at 53 bits with
 * the exponent range temporarily narrowed to that of double, using nearest_double inside a
 * DoubleRange. Larger rationals go through integer_ratio_to_double. Rationals built from separate
 * parts are canonicalized, so later code can rely on lowest terms and a positive denominator.
 */
#include <zv/bignum/bignum.hpp>

#include <zv/bignum/integer_ratio.hpp>

#include <mpfr.h>

#include <cmath>

namespace zv {

// Sets the magnitude as an unsigned value and then negates it; for example n = -5 gives 0 -
// (unsigned)-5, which wraps to 5, and the result is then negated to -5.
BigInteger bigint_from_i64(std::int64_t n) {
    BigInteger r;
    if (n >= 0) {
        mpz_set_ui(r.get_mpz_t(), static_cast<unsigned long>(n));
    } else {
        // Magnitude via unsigned arithmetic so that the most negative value works.
        mpz_set_ui(r.get_mpz_t(), static_cast<unsigned long>(0) - static_cast<unsigned long>(n));
        mpz_neg(r.get_mpz_t(), r.get_mpz_t());
    }
    return r;
}

BigInteger bigint_from_u64(std::uint64_t n) {
    BigInteger r;
    mpz_set_ui(r.get_mpz_t(), static_cast<unsigned long>(n));
    return r;
}

// The range checked is that of the platform's signed long, which mpz_get_si then returns exactly.
bool bigint_fits_i64(const BigInteger& n) { return mpz_fits_slong_p(n.get_mpz_t()) != 0; }

std::optional<std::int64_t> bigint_to_i64(const BigInteger& n) {
    if (!bigint_fits_i64(n)) return std::nullopt;
    return mpz_get_si(n.get_mpz_t());
}

// Zero is handled first because mpz_sizeinbase reports 1 for it; the sign is otherwise ignored, so
// -8 gives 4.
std::uint64_t bigint_bit_length(const BigInteger& n) {
    if (mpz_sgn(n.get_mpz_t()) == 0) return 0;
    return mpz_sizeinbase(n.get_mpz_t(), 2);
}

namespace bignum {

// Rounds once, to 53 bits inside the double exponent range, so that results
// in the subnormal range are not rounded twice.
class DoubleRange {
public:
    // Saves the current MPFR exponent range and narrows it to that of double: emin -1073 allows
    // values down to 2^-1074, and emax 1024 allows values just below 2^1024.
    DoubleRange() : emin_(mpfr_get_emin()), emax_(mpfr_get_emax()) {
        mpfr_set_emin(-1073);
        mpfr_set_emax(1024);
    }
    // Restores the saved range, so the narrowing of this global MPFR setting lasts only as long as
    // the object.
    ~DoubleRange() {
        mpfr_set_emin(emin_);
        mpfr_set_emax(emax_);
    }

private:
    mpfr_exp_t emin_;
    mpfr_exp_t emax_;
};

// set stores the exact value rounded to 53 bits and returns MPFR's ternary flag. mpfr_check_range
// turns out-of-range values into infinity or zero. mpfr_subnormalize trims tiny values to the bits
// a subnormal keeps. Passing the flag from step to step keeps the value to a single rounding.
template <class SetFn>
double nearest_double(SetFn set) {
    DoubleRange range;
    mpfr_t x;
    mpfr_init2(x, 53);
    int inexact = set(x);
    inexact = mpfr_check_range(x, inexact, MPFR_RNDN);
    inexact = mpfr_subnormalize(x, inexact, MPFR_RNDN);
    const double d = mpfr_get_d(x, MPFR_RNDN);
    mpfr_clear(x);
    return d;
}

}  // namespace bignum

namespace bignum {

// 2^53 = 9007199254740992; beyond it a double can no longer hold every integer.
constexpr long kExactInDouble = 1L << 53;  // every integer of at most this magnitude is a double

// The value must fit in long and lie within ±2^53, so converting it to double loses nothing.
bool exact_in_double(mpz_srcptr n) {
    if (!mpz_fits_slong_p(n)) return false;
    const long v = mpz_get_si(n);
    return v >= -kExactInDouble && v <= kExactInDouble;
}

}  // namespace bignum

// Larger values are rounded by MPFR; for example 2^53 + 1 lies halfway between two doubles and
// rounds to the even one, 2^53.
double bigint_to_double(const BigInteger& n) {
    if (bignum::exact_in_double(n.get_mpz_t())) return static_cast<double>(mpz_get_si(n.get_mpz_t()));
    return bignum::nearest_double([&](mpfr_ptr x) { return mpfr_set_z(x, n.get_mpz_t(), MPFR_RNDN); });
}

double rational_to_double(const ExactRational& q) {
    // Both parts exact as doubles: one IEEE division rounds the quotient to
    // nearest, ties to even, and a denominator of at most 2^53 keeps it normal.
    const mpz_srcptr num = mpq_numref(q.get_mpq_t());
    const mpz_srcptr den = mpq_denref(q.get_mpq_t());
    if (bignum::exact_in_double(num) && bignum::exact_in_double(den)) {
        return static_cast<double>(mpz_get_si(num)) / static_cast<double>(mpz_get_si(den));
    }
    // Otherwise the exact ratio num · 2^0 / den is rounded in integer arithmetic.
    return integer_ratio_to_double(num, 0, den);
}

// Copies both parts, then canonicalizes them: common factors are removed and the sign moves to the
// numerator, so 6 / -4 becomes -3/2.
ExactRational rational_from_parts(const BigInteger& numerator, const BigInteger& denominator) {
    ExactRational q;
    mpz_set(mpq_numref(q.get_mpq_t()), numerator.get_mpz_t());
    mpz_set(mpq_denref(q.get_mpq_t()), denominator.get_mpz_t());
    mpq_canonicalize(q.get_mpq_t());
    return q;
}

ExactRational rational_from_ints(std::int64_t numerator, std::uint64_t denominator) {
    return rational_from_parts(bigint_from_i64(numerator), bigint_from_u64(denominator));
}

// Gives an integer as a rational with denominator 1, already canonical.
ExactRational rational_from_bigint(const BigInteger& n) {
    ExactRational q;
    mpq_set_z(q.get_mpq_t(), n.get_mpz_t());
    return q;
}

Ordering compare_rationals(const ExactRational& a, const ExactRational& b) {
    const int c = mpq_cmp(a.get_mpq_t(), b.get_mpq_t());
    return c < 0 ? Ordering::Less : (c > 0 ? Ordering::Greater : Ordering::Equal);
}

ExactRational add_rationals(const ExactRational& a, const ExactRational& b) {
    ExactRational r;
    mpq_add(r.get_mpq_t(), a.get_mpq_t(), b.get_mpq_t());
    return r;
}

// Truncates toward zero, so -7/2 gives -3 and not -4.
ExactRational rational_integer_part(const ExactRational& q) {
    BigInteger t;
    mpz_tdiv_q(t.get_mpz_t(), mpq_numref(q.get_mpq_t()), mpq_denref(q.get_mpq_t()));
    return rational_from_bigint(t);
}

// Relies on canonical form, in which every integer has a denominator of exactly 1.
bool rational_is_integer(const ExactRational& q) { return mpz_cmp_ui(mpq_denref(q.get_mpq_t()), 1) == 0; }

// NaN and the infinities have no rational value. Every finite double is a binary fraction, so
// mpq_set_d is exact; for example 0.75 gives 3/4.
std::optional<ExactRational> rational_from_double(double x) {
    if (!std::isfinite(x)) return std::nullopt;
    ExactRational q;
    mpq_set_d(q.get_mpq_t(), x);
    return q;
}

}  // namespace zv
