// Exact integer steps written once for two representations: big integers,
// which always fit, and 128-bit words for the fast road of small values. A
// step on words is checked and returns false when its result would not fit
// (the target is then unspecified): the caller abandons the words and runs
// the same steps again on big integers, which give the same exact values.
#pragma once

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/word_scaled_wide.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>

#include <gmp.h>

#include <cstdint>

namespace orbista::integer_steps {

inline int sign_of(const zv::BigInteger& x) { return sgn(x); }
inline int sign_of(__int128 x) { return (x > 0) - (x < 0); }

// acc += a·b
inline bool add_product(zv::BigInteger& acc, const zv::BigInteger& a, const zv::BigInteger& b) {
    mpz_addmul(acc.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return true;
}
inline bool add_product(__int128& acc, __int128 a, __int128 b) {
    __int128 product;
    return !__builtin_mul_overflow(a, b, &product) && !__builtin_add_overflow(acc, product, &acc);
}

// acc −= a·b
inline bool sub_product(zv::BigInteger& acc, const zv::BigInteger& a, const zv::BigInteger& b) {
    mpz_submul(acc.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return true;
}
inline bool sub_product(__int128& acc, __int128 a, __int128 b) {
    __int128 product;
    return !__builtin_mul_overflow(a, b, &product) && !__builtin_sub_overflow(acc, product, &acc);
}

// out = a·b
inline bool product_of(zv::BigInteger& out, const zv::BigInteger& a, const zv::BigInteger& b) {
    mpz_mul(out.get_mpz_t(), a.get_mpz_t(), b.get_mpz_t());
    return true;
}
inline bool product_of(__int128& out, __int128 a, __int128 b) { return !__builtin_mul_overflow(a, b, &out); }

// target = (target·pivot − entry·pivot_entry) / previous, the division
// known to be exact; scratch is working storage.
inline bool cross_reduce(zv::BigInteger& target, const zv::BigInteger& pivot, const zv::BigInteger& entry,
                         const zv::BigInteger& pivot_entry, const zv::BigInteger& previous, zv::BigInteger& scratch) {
    mpz_mul(scratch.get_mpz_t(), entry.get_mpz_t(), pivot_entry.get_mpz_t());
    mpz_mul(target.get_mpz_t(), target.get_mpz_t(), pivot.get_mpz_t());
    mpz_sub(target.get_mpz_t(), target.get_mpz_t(), scratch.get_mpz_t());
    mpz_divexact(target.get_mpz_t(), target.get_mpz_t(), previous.get_mpz_t());
    return true;
}
inline bool cross_reduce(__int128& target, __int128 pivot, __int128 entry, __int128 pivot_entry, __int128 previous,
                         __int128& scratch) {
    __int128 scaled;
    if (__builtin_mul_overflow(target, pivot, &scaled) || __builtin_mul_overflow(entry, pivot_entry, &scratch) ||
        __builtin_sub_overflow(scaled, scratch, &scaled)) {
        return false;
    }
    // The one quotient that does not fit: the most negative word over −1.
    constexpr __int128 kMostNegative = static_cast<__int128>(static_cast<unsigned __int128>(1) << 127);
    if (previous == -1 && scaled == kMostNegative) return false;
    target = scaled / previous;
    return true;
}

// x = −x
inline bool negate(zv::BigInteger& x) {
    mpz_neg(x.get_mpz_t(), x.get_mpz_t());
    return true;
}
inline bool negate(__int128& x) { return !__builtin_sub_overflow(static_cast<__int128>(0), x, &x); }

// x·2^shift for shift >= 0.
inline bool shift_up(zv::BigInteger& x, long shift) {
    mpz_mul_2exp(x.get_mpz_t(), x.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
    return true;
}
inline bool shift_up(__int128& x, long shift) {
    if (x == 0) return true;
    return shift < 127 && !__builtin_mul_overflow(x, static_cast<__int128>(1) << shift, &x);
}

// out = x, reusing out's storage.
inline void assign_to(zv::BigInteger& out, const zv::BigInteger& x) { out = x; }
inline void assign_to(zv::BigInteger& out, __int128 x) {
    if (x >= INT64_MIN && x <= INT64_MAX) {
        mpz_set_si(out.get_mpz_t(), static_cast<long>(x));
        return;
    }
    const unsigned __int128 magnitude = x < 0 ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
    mpz_set_ui(out.get_mpz_t(), static_cast<unsigned long>(magnitude >> 64));
    mpz_mul_2exp(out.get_mpz_t(), out.get_mpz_t(), 64);
    mpz_add_ui(out.get_mpz_t(), out.get_mpz_t(), static_cast<unsigned long>(magnitude));
    if (x < 0) mpz_neg(out.get_mpz_t(), out.get_mpz_t());
}

inline const zv::BigInteger& big_of(const zv::BigInteger& x) { return x; }
inline zv::BigInteger big_of(__int128 x) { return bigint_from_i128(x); }

// numerator·2^exponent / denominator (> 0) as its nearest double.
inline double ratio_double(const zv::BigInteger& numerator, long exponent, const zv::BigInteger& denominator) {
    return scaled_ratio_to_double(numerator, exponent, denominator);
}
inline double ratio_double(__int128 numerator, long exponent, __int128 denominator) {
    return word_scaled_ratio_to_double(numerator, exponent, static_cast<unsigned __int128>(denominator));
}

// The same ratio as a Fraction, or when `rounded` as the Float its Fraction
// would finish as.
template <class T>
zv::RuntimeValue ratio_value(const T& numerator, long exponent, const T& denominator, bool rounded) {
    if (rounded) return zv::float_value(ratio_double(numerator, exponent, denominator));
    return zv::fraction_value(scaled_ratio(big_of(numerator), exponent, big_of(denominator)));
}

}  // namespace orbista::integer_steps
