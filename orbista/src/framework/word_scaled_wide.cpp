// The width of word_scaled digits and 128-bit integers as big integers.
#include <orbista/framework/word_scaled_wide.hpp>

#include <bit>
#include <cstdint>

namespace orbista {

// ORing the magnitudes gives the same bit width as the largest of them. For example, 5 and -12 OR
// to 0b1101, which has width 4, the width of 12.
int word_scaled_bits(const WordScaled& scaled) {
    std::uint64_t magnitudes = 0;
    for (const std::int64_t digit : scaled.digits) magnitudes |= static_cast<std::uint64_t>(digit < 0 ? -digit : digit);
    return std::bit_width(magnitudes);
}

// Builds the value from the magnitude's two 64-bit halves: the high half shifted left by 64, plus
// the low half, then negated when x is negative.
zv::BigInteger bigint_from_i128(__int128 x) {
    const unsigned __int128 magnitude = x < 0 ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
    zv::BigInteger big = static_cast<unsigned long>(magnitude >> 64);
    mpz_mul_2exp(big.get_mpz_t(), big.get_mpz_t(), 64);
    mpz_add_ui(big.get_mpz_t(), big.get_mpz_t(), static_cast<unsigned long>(magnitude));
    if (x < 0) mpz_neg(big.get_mpz_t(), big.get_mpz_t());
    return big;
}

}  // namespace orbista
