// Doubles as machine-word integers over a common power of two.
#include <orbista/framework/binary_scaled_words.hpp>

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace orbista {

namespace binary_scaled_words_impl {

constexpr int kFractionBits = 52;
constexpr std::uint64_t kFractionMask = (std::uint64_t{1} << kFractionBits) - 1;
// A normal double is its 53-bit significand, hidden bit included, times 2^(biased - 1075): 1.0 has
// biased 1023 and significand 2^52, so power -52.
constexpr int kExponentBias = 1075;  // the power of a subnormal's lowest bit is 1 - kExponentBias

// A non-zero finite double's magnitude as odd * 2^power, read off its bits.
struct OddPart {
    std::uint64_t odd;
    long power;
};

// Needs a non-zero x: shifting out the trailing zero bits leaves an odd significand. For 6.0 the
// significand is 3·2^51 at power -50, and 51 zeros give odd 3 at power 1.
OddPart odd_part(double x) {
    const auto bits = std::bit_cast<std::uint64_t>(x);
    const auto biased = static_cast<long>((bits >> kFractionBits) & 0x7ff);
    std::uint64_t significand = bits & kFractionMask;
    long power = 1 - kExponentBias;
    if (biased != 0) {
        significand |= std::uint64_t{1} << kFractionBits;
        power = biased - kExponentBias;
    }
    const int zeros = std::countr_zero(significand);
    return {significand >> zeros, power + zeros};
}

}  // namespace binary_scaled_words_impl

// The common exponent is the smallest power among the non-zero values, so each odd part shifts
// left by zero or more. For {6.0, 0.5}, powers 1 and -1 give exponent -1 and digits 12 and 1.
std::optional<BinaryScaledWords> binary_scaled_words(std::span<const double> xs) {
    BinaryScaledWords scaled;
    bool any = false;
    for (const double x : xs) {
        if (x == 0.0) continue;
        const long power = binary_scaled_words_impl::odd_part(x).power;
        if (!any || power < scaled.exponent) scaled.exponent = power;
        any = true;
    }
    scaled.digits.assign(xs.size(), 0);
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (xs[i] == 0.0) continue;
        const binary_scaled_words_impl::OddPart part = binary_scaled_words_impl::odd_part(xs[i]);
        const long shift = part.power - scaled.exponent;
        // One value too wide for kBinaryScaledWordBits fails the whole list.
        if (shift + std::bit_width(part.odd) > kBinaryScaledWordBits) return std::nullopt;
        const auto magnitude = static_cast<std::int64_t>(part.odd << shift);
        // odd_part reads only magnitude bits, so the sign comes from the double itself.
        scaled.digits[i] = std::signbit(xs[i]) ? -magnitude : magnitude;
    }
    return scaled;
}

int binary_scaled_word_bits(const BinaryScaledWords& scaled) {
    std::uint64_t magnitudes = 0;
    // OR-ing the magnitudes gives the widest one's bit width, and 0 for an empty or all-zero list.
    for (const std::int64_t digit : scaled.digits) magnitudes |= static_cast<std::uint64_t>(digit < 0 ? -digit : digit);
    return std::bit_width(magnitudes);
}

zv::BigInteger bigint_from_i128(__int128 x) {
    // Negating in unsigned arithmetic leaves the most negative value a magnitude of 2^127.
    const unsigned __int128 magnitude = x < 0 ? -static_cast<unsigned __int128>(x) : static_cast<unsigned __int128>(x);
    zv::BigInteger big = static_cast<unsigned long>(magnitude >> 64);
    mpz_mul_2exp(big.get_mpz_t(), big.get_mpz_t(), 64);
    mpz_add_ui(big.get_mpz_t(), big.get_mpz_t(), static_cast<unsigned long>(magnitude));
    if (x < 0) mpz_neg(big.get_mpz_t(), big.get_mpz_t());
    return big;
}

}  // namespace orbista
