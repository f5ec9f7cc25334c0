/*
 * Absolute value and ordering for fractions held in 64-bit words.
 */
#include <orbista/framework/word_fractions.hpp>

#include <cstdint>
#include <limits>

namespace orbista {

zv::SmallRational WordFractions::abs(zv::SmallRational a) {
    // The most negative numerator has no 64-bit negation, so it goes to checked(nullopt), as does
    // every call once fits_ is false.
    if (!fits_ || a.numerator == std::numeric_limits<std::int64_t>::min()) return checked(std::nullopt);
    return zv::SmallRational{a.numerator < 0 ? -a.numerator : a.numerator, a.denominator};
}

// Cross-multiplying keeps the order only while both denominators are positive.
bool word_fraction_less(zv::SmallRational a, zv::SmallRational b) {
    // Products of two 64-bit parts fit 128 bits.
    return static_cast<__int128>(a.numerator) * b.denominator < static_cast<__int128>(b.numerator) * a.denominator;
}

}  // namespace orbista
