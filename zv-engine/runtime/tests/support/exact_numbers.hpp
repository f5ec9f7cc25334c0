// Exact numbers for expected values and operands: powers and reduced
// rationals.
#pragma once

#include <zv/bignum/bignum.hpp>

namespace zv_test {

// base ** exponent, exactly.
inline zv::BigInteger power(unsigned long base, unsigned long exponent) {
    zv::BigInteger p;
    mpz_ui_pow_ui(p.get_mpz_t(), base, exponent);
    return p;
}

// n/d reduced: GMP's two-part constructor does not reduce, and every
// rational the runtime makes is reduced.
inline zv::ExactRational q(const zv::BigInteger& n, const zv::BigInteger& d) { return zv::rational_from_parts(n, d); }

}  // namespace zv_test
