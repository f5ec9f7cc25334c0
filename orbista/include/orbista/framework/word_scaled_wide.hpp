// What the 128-bit sums and products of word_scaled digits need around them:
// the width of the digits, to bound those sums before forming them, and the
// way back to big integers for an exact rational of the result.
#pragma once

#include <orbista/framework/word_scaled.hpp>

#include <zv/bignum/bignum.hpp>

namespace orbista {

// The bit length of the largest digit magnitude (0 when every digit is 0).
int word_scaled_bits(const WordScaled& scaled);

// A 128-bit sum or product of digits as a big integer.
zv::BigInteger bigint_from_i128(__int128 x);

}  // namespace orbista
