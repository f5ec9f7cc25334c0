// The correctly rounded double of an integer ratio times a power of two: the
// one conversion that exact rationals, word-sized fractions and doubles held
// as integers over a power of two all round through.
#pragma once

#include <gmp.h>

#include <cstdint>

namespace zv {

// The double nearest to numerator * 2^exponent / denominator, ties to even;
// beyond the double range an infinity of the ratio's sign, below it a
// correctly rounded subnormal or a zero of that sign. denominator > 0; a zero
// numerator gives +0.0.
double integer_ratio_to_double(mpz_srcptr numerator, long exponent, mpz_srcptr denominator);

// The same for -numerator (when negative) or numerator, a magnitude of up
// to two words over one of one word, in 128-bit arithmetic without GMP;
// denominator > 0.
double wide_ratio_to_double(bool negative, unsigned __int128 numerator, long exponent, std::uint64_t denominator);
double word_ratio_to_double(bool negative, std::uint64_t numerator, long exponent, std::uint64_t denominator);

}  // namespace zv
