// Big integers and exact rationals over GMP, with correctly rounded
// conversion to double (GMP's own mpz_get_d / mpq_get_d truncate).
#pragma once

#include <gmpxx.h>

#include <cstdint>
#include <optional>

namespace zv {

using BigInteger = mpz_class;

// Always reduced with a positive denominator (GMP's mpq arithmetic keeps it so;
// rationals built from parts go through rational_from_parts).
using ExactRational = mpq_class;

enum class Ordering : std::int8_t { Less = -1, Equal = 0, Greater = 1 };

BigInteger bigint_from_i64(std::int64_t n);
BigInteger bigint_from_u64(std::uint64_t n);
bool bigint_fits_i64(const BigInteger& n);
// nullopt outside the signed 64-bit range.
std::optional<std::int64_t> bigint_to_i64(const BigInteger& n);
std::uint64_t bigint_bit_length(const BigInteger& n);  // of |n|; 0 for 0

// Nearest double, ties to even; beyond the double range an infinity of the
// right sign, below it a correctly rounded subnormal or zero.
double bigint_to_double(const BigInteger& n);
double rational_to_double(const ExactRational& q);

ExactRational rational_from_parts(const BigInteger& numerator, const BigInteger& denominator);  // denominator != 0
ExactRational rational_from_ints(std::int64_t numerator, std::uint64_t denominator);  // denominator != 0
ExactRational rational_from_bigint(const BigInteger& n);
Ordering compare_rationals(const ExactRational& a, const ExactRational& b);
ExactRational add_rationals(const ExactRational& a, const ExactRational& b);
ExactRational rational_integer_part(const ExactRational& q);  // truncated toward zero
inline ExactRational clone_rational(const ExactRational& q) { return q; }
bool rational_is_integer(const ExactRational& q);

// The exact rational value of a finite double; nullopt for NaN or infinity.
std::optional<ExactRational> rational_from_double(double x);

}  // namespace zv
