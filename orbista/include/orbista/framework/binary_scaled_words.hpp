// The decomposition of binary_scaled in machine words. Data read from text
// mostly spans a few decimal orders of magnitude, and its digits over the
// common power of two then fit in 64 bits: exact sums and products of them
// need no big integers.
#pragma once

#include <zv/bignum/bignum.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbista {

// Finite doubles x_i as digits[i] * 2^exponent, the digits and the exponent
// binary_scaled gives for them.
struct BinaryScaledWords {
    std::vector<std::int64_t> digits;
    long exponent = 0;
};

// Every digit's magnitude is below 2^kBinaryScaledWordBits, so a sum of up to
// two of them, or a digit times a count below 2^(62 - bits), stays in 63 bits.
inline constexpr int kBinaryScaledWordBits = 62;

// The caller passes finite doubles only; nullopt when a digit does not fit in
// kBinaryScaledWordBits bits.
std::optional<BinaryScaledWords> binary_scaled_words(std::span<const double> xs);

// The bit length of the largest digit magnitude (0 when every digit is 0).
int binary_scaled_word_bits(const BinaryScaledWords& scaled);

// A 128-bit sum or product of digits as a big integer, for the exact
// quotients of binary_scaled.
zv::BigInteger bigint_from_i128(__int128 x);

}  // namespace orbista
