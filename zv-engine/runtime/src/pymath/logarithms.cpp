// log, log2 and log10, including integers too large for a double.
#include "math_functions.hpp"

#include <mpfr.h>

#include <cmath>

namespace zv::math_detail {

namespace logarithms {

double log_function(LogBase base, double x) {
    switch (base) {
        case LogBase::Natural: return std::log(x);
        case LogBase::Two: return std::log2(x);
        case LogBase::Ten: return std::log10(x);
    }
    return std::log(x);
}

// The logarithm of 2 in each base, as the big-integer path adds it per bit.
double log_of_two(LogBase base) {
    switch (base) {
        case LogBase::Natural: return std::log(2.0);
        case LogBase::Two: return 1.0;
        case LogBase::Ten: return 0.3010299956639812;
    }
    return std::log(2.0);
}

// n / 2^shift rounded once to the nearest double (ties to even).
double scaled_to_double(const BigInteger& n, std::uint64_t shift) {
    mpfr_t scaled;
    mpfr_init2(scaled, 53);
    // One rounding of the scaled value; the result's exponent stays near 0,
    // so no intermediate leaves MPFR's exponent range however long n is.
    mpfr_set_z_2exp(scaled, n.get_mpz_t(), -static_cast<mpfr_exp_t>(shift), MPFR_RNDN);
    const double u = mpfr_get_d(scaled, MPFR_RNDN);
    mpfr_clear(scaled);
    return u;
}

}  // namespace logarithms

std::optional<LogBase> log_base_of(MathFunction function) {
    switch (function) {
        case MathFunction::Log: return LogBase::Natural;
        case MathFunction::Log2: return LogBase::Two;
        case MathFunction::Log10: return LogBase::Ten;
        default: return std::nullopt;
    }
}

Result<double> log_of_double(LogBase base, double x) {
    if (x <= 0.0) return math_domain_error();  // NaN passes through
    return logarithms::log_function(base, x);
}

bool bigint_overflows_double(const BigInteger& n) { return std::isinf(bigint_to_double(n)); }

Result<double> log_of_big_integer(LogBase base, const BigInteger& n) {
    if (sgn(n) <= 0) return math_domain_error();
    std::uint64_t e = bigint_bit_length(n);
    double u = logarithms::scaled_to_double(n, e);  // in [0.5, 1.0]
    if (u == 1.0) {
        u = 0.5;
        e += 1;
    }
    return logarithms::log_function(base, u) + static_cast<double>(e) * logarithms::log_of_two(base);
}

}  // namespace zv::math_detail
