// Exact arithmetic on read doubles without a Fraction per operation: a finite
// double is an integer times a power of two, so a column of doubles is a
// column of big integers over one common power of two, and sums, differences
// and products of such columns stay integers. Only the final quotients become
// rationals, exactly the values the same steps on Fractions give.
#pragma once

#include <zv/bignum/bignum.hpp>

#include <span>
#include <vector>

namespace orbista {

// Finite doubles x_i as digits[i] * 2^exponent with big-integer digits: the
// exponent is that of the lowest set bit among the non-zero doubles (0 when
// every double is zero), so every digit is a whole number.
struct BinaryScaled {
    std::vector<zv::BigInteger> digits;
    long exponent = 0;
};

// The caller passes finite doubles only.
BinaryScaled binary_scaled(std::span<const double> xs);

// numerator * 2^exponent / denominator as a reduced rational; denominator > 0.
zv::ExactRational scaled_ratio(const zv::BigInteger& numerator, long exponent, const zv::BigInteger& denominator);

// The double nearest to numerator * 2^exponent / denominator (ties to even),
// the value the rational of scaled_ratio rounds to; denominator > 0.
double scaled_ratio_to_double(const zv::BigInteger& numerator, long exponent, const zv::BigInteger& denominator);

}  // namespace orbista
