// Exact fractions of confusion counts on machine words.
#include "count_fractions.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/bignum/integer_ratio.hpp>
#include <zv/bignum/small_rational.hpp>

#include <cstdint>
#include <numeric>
#include <optional>

namespace orbista::count_fractions {

namespace count_fractions_impl {

using I128 = __int128;

// Integers up to 2^53 are doubles, and IEEE division of two doubles is
// correctly rounded: below that bound the quotient is the exact ratio rounded once.
constexpr I128 kExactDouble = I128(1) << 53;

// Both bounds are inclusive: 2^53 itself is still a double exactly, while 2^53 + 1 would round on
// conversion.
bool fits_double_exactly(I128 x) { return -kExactDouble <= x && x <= kExactDouble; }

// The value is split into two unsigned 64-bit halves because the BigInteger is only built from
// 64-bit parts: the high half is shifted up by 64 and the low half added. The sign is applied at
// the end.
zv::BigInteger big_of(I128 x) {
    const bool negative = x < 0;
    // The magnitude is negated in unsigned arithmetic, which wraps modulo 2^128. This gives the
    // magnitude even of the most negative __int128, where signed negation would overflow; for x =
    // -5 it yields 5.
    const auto magnitude = negative ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(x)
                                    : static_cast<unsigned __int128>(x);
    zv::BigInteger big = zv::bigint_from_u64(static_cast<std::uint64_t>(magnitude >> 64));
    big <<= 64;
    big += zv::bigint_from_u64(static_cast<std::uint64_t>(magnitude));
    return negative ? zv::BigInteger(-big) : big;
}

}  // namespace count_fractions_impl

zv::ExactRational count_ratio_rational(__int128 numerator, __int128 denominator) {
    return zv::rational_from_parts(count_fractions_impl::big_of(numerator), count_fractions_impl::big_of(denominator));
}

double count_ratio_to_double(__int128 numerator, __int128 denominator) {
    using count_fractions_impl::fits_double_exactly;
    // For example, 1 / 3 takes this path: both operands convert exactly, and the one IEEE division
    // rounds 1/3 once.
    if (fits_double_exactly(numerator) && fits_double_exactly(denominator)) {
        return static_cast<double>(numerator) / static_cast<double>(denominator);
    }
    // With denominator > 0, a zero high half means it fits in 64 bits. The numerator may still use
    // all 128 bits, so its sign and magnitude are passed to the wide division separately.
    if (denominator >> 64 == 0) {
        const bool negative = numerator < 0;
        const auto magnitude = negative ? static_cast<unsigned __int128>(0) - static_cast<unsigned __int128>(numerator)
                                        : static_cast<unsigned __int128>(numerator);
        return zv::wide_ratio_to_double(negative, magnitude, 0, static_cast<std::uint64_t>(denominator));
    }
    // When the denominator has more than 64 bits, the ratio is built exactly in big integers and
    // rounded once.
    return zv::rational_to_double(count_ratio_rational(numerator, denominator));
}

void CountFractionSum::add(std::int64_t numerator, std::int64_t denominator) {
    const zv::SmallRational term{numerator, denominator};
    // Once big_ is set it never clears, so every later term goes straight to the exact big-integer
    // total.
    if (!big_) {
        // The term is reduced before adding to lower the chance of overflow: 6/4 becomes 3/2. A
        // zero numerator gives g = denominator, hence 0/1. Because std::gcd is non-negative, a
        // negative term such as -1/1 keeps its sign in the numerator.
        const std::int64_t g = std::gcd(numerator, denominator);
        const zv::SmallRational reduced{numerator / g, denominator / g};
        if (const std::optional<zv::SmallRational> sum = zv::small_add(small_, reduced)) {
            small_ = *sum;
            return;
        }
        // On overflow the exact total is seeded with the running small sum, and the unreduced term
        // is added just below.
        big_ = true;
        total_ = zv::rational_from_small(small_);
    }
    total_ += count_ratio_rational(term.numerator, term.denominator);
}

double CountFractionSum::divided_to_double(std::int64_t divisor) const {
    // Both parts are below 2^63, so their product in 128 bits cannot overflow. For example, 5/2
    // divided by 3 becomes 5/6, rounded once.
    if (!big_) return count_ratio_to_double(small_.numerator, static_cast<__int128>(small_.denominator) * divisor);
    zv::ExactRational quotient = total_;
    quotient /= count_ratio_rational(divisor, 1);
    return zv::rational_to_double(quotient);
}

}  // namespace orbista::count_fractions
