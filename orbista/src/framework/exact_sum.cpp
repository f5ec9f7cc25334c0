// The correctly rounded sum by the cheapest road that settles it: a float sum
// with its error terms when they prove its rounding, one 128-bit integer when
// the exponents are close, else Shewchuk's exact partials in a fixed array
// (after each addition non-zero, non-overlapping and increasing in
// magnitude, their exact sum that of the values added so far).
#include <orbista/framework/exact_sum.hpp>

#include <zv/py/builtins.hpp>
#include <zv/py/exact_partials.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

namespace orbista {

namespace exact_sum_impl {

// Ordinary lists need a handful of partials; more than this many can only
// come from values spread over a huge range of magnitudes.
constexpr std::size_t kPartialsCapacity = 32;

class StackPartials {
public:
    // Adds a finite x; false when a partial sum is not finite or the
    // partials would outgrow the array.
    bool add(double x) {
        const zv::PartialsStep step = zv::fold_into_partials(std::span<double>(partials_.data(), count_), x);
        count_ = step.kept;
        if (!std::isfinite(step.top)) return false;
        if (step.top != 0.0) {
            if (count_ == kPartialsCapacity) return false;
            partials_[count_++] = step.top;
        }
        return true;
    }

    double rounded() const { return zv::round_partials(std::span<const double>(partials_.data(), count_)); }

private:
    std::array<double, kPartialsCapacity> partials_{};
    std::size_t count_ = 0;
};

// The exact sum of doubles rounded once, when a float sum with error terms
// settles it: Knuth's two-sum gives s and the exact errors err_k with
// s + Σ err_k the exact sum, e = fl(Σ err_k) is within
// delta = 2m·2^−52·Σ|err_k| of their exact sum, and t + tau = s + e exactly.
// When |tau| + delta stays below half the gap between t and its nearer
// neighbour, no rounding boundary lies between the exact sum and t, so t is
// its correctly rounded value. nullopt when that is not certain, when t is zero or near
// the subnormals, or when a value is too large for the error terms to be
// exact; the integer sum or the partials decide then.
std::optional<double> settled_float_sum(std::span<const double> xs) {
    if (xs.empty()) return std::nullopt;
    constexpr double kLargest = 0x1p1000;
    double s = xs[0];
    if (!(std::fabs(s) < kLargest)) return std::nullopt;
    double e = 0.0;
    double b = 0.0;
    for (std::size_t k = 1; k < xs.size(); ++k) {
        const double x = xs[k];
        if (!(std::fabs(x) < kLargest)) return std::nullopt;
        const double t = s + x;
        const double z = t - s;
        const double err = (s - (t - z)) + (x - z);
        s = t;
        e += err;
        b += std::fabs(err);
    }
    if (b != 0.0 && b < 0x1p-900) return std::nullopt;  // delta below would underflow
    const double delta = static_cast<double>(2 * xs.size()) * 0x1p-52 * b;
    const double t = s + e;
    const double z = t - s;
    const double tau = (s - (t - z)) + (e - z);
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(t);
    const int field = static_cast<int>((bits >> 52) & 0x7ff);
    if (field < 60 || field == 0x7ff) return std::nullopt;
    // Half the gap to t's nearer neighbour: half an ulp, or a quarter when t
    // is a power of two (the gap below it is half as wide). Strictly inside
    // that, the exact sum rounds to t; on the boundary it is a tie.
    const bool power_of_two = (bits & ((std::uint64_t{1} << 52) - 1)) == 0;
    const double half_gap = std::bit_cast<double>(static_cast<std::uint64_t>(field - (power_of_two ? 54 : 53)) << 52);
    if (!(std::fabs(tau) + delta < half_gap)) return std::nullopt;
    return t;
}

// The exact sum on one 128-bit integer, when that is easy: every term a
// zero or a normal double, their exponents close enough that the integer
// cannot overflow, none large enough for a partial sum to leave the doubles,
// and the sum a normal double. Then the one rounding of the exact sum (ties
// to even) is the value the partials give, at a fraction of their cost;
// nullopt otherwise, and the partials decide.
std::optional<double> narrow_sum(std::span<const double> xs) {
    constexpr std::uint64_t kFraction = (std::uint64_t{1} << 52) - 1;
    int top = -1;
    int bottom = 0x7ff;
    for (const double x : xs) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
        const int field = static_cast<int>((bits >> 52) & 0x7ff);
        if (field == 0) {
            if ((bits & kFraction) != 0) return std::nullopt;  // subnormal
            continue;                                          // a zero adds nothing
        }
        top = std::max(top, field);
        bottom = std::min(bottom, field);
    }
    if (top < 0) return 0.0;
    // Each |x| < 2^(field − 1022), so below 2^1001 no partial sum of up to
    // 2^20 terms comes near the largest double (this also keeps out the
    // infinities and NaNs, whose field is 0x7ff); a term is at most
    // 2^(53 + top − bottom) units of the lowest one's last bit, and the
    // total of all of them keeps within 126 bits and the sign.
    const int count_bits = std::bit_width(xs.size());
    if (top > 1023 + 1000 || count_bits > 20 || top - bottom + 53 + count_bits > 126) return std::nullopt;

    // x = ±significand · 2^(field − 1075) = ±(significand << (field − bottom)) · 2^(bottom − 1075).
    __int128 total = 0;
    for (const double x : xs) {
        const std::uint64_t bits = std::bit_cast<std::uint64_t>(x);
        const int field = static_cast<int>((bits >> 52) & 0x7ff);
        if (field == 0) continue;
        const __int128 term = static_cast<__int128>((bits & kFraction) | (kFraction + 1)) << (field - bottom);
        total += (bits >> 63) != 0 ? -term : term;
    }
    if (total == 0) return 0.0;
    const bool negative = total < 0;
    unsigned __int128 magnitude =
        negative ? -static_cast<unsigned __int128>(total) : static_cast<unsigned __int128>(total);
    const std::uint64_t high = static_cast<std::uint64_t>(magnitude >> 64);
    const int width =
        high != 0 ? 128 - std::countl_zero(high) : 64 - std::countl_zero(static_cast<std::uint64_t>(magnitude));
    // The sum's leading bit is 2^(width − 1 + bottom − 1075); below 2^−1022
    // it would be rounded as a subnormal.
    if (width - 1 + bottom - 1075 < -1022) return std::nullopt;
    int shift = 0;
    if (width > 53) {
        shift = width - 53;
        const unsigned __int128 dropped = magnitude & ((static_cast<unsigned __int128>(1) << shift) - 1);
        const unsigned __int128 half = static_cast<unsigned __int128>(1) << (shift - 1);
        magnitude >>= shift;
        if (dropped > half || (dropped == half && (magnitude & 1) != 0)) ++magnitude;
    }
    // At most 2^53 after rounding up, which a double holds exactly. The
    // scale 2^e is a double for every e from −1074 up (a subnormal below
    // −1022), and the product, a normal double, is exact.
    const int e = bottom - 1075 + shift;
    const std::uint64_t scale_bits = e >= -1022 ? static_cast<std::uint64_t>(e + 1023) << 52
                                                : std::uint64_t{1} << (e + 1074);
    const double rounded =
        static_cast<double>(static_cast<std::uint64_t>(magnitude)) * std::bit_cast<double>(scale_bits);
    return negative ? -rounded : rounded;
}

}  // namespace exact_sum_impl

zv::Result<double> exact_sum(std::span<const double> xs) {
    // One or two finite values: their IEEE sum is already the correctly
    // rounded one, and a zero sum is +0.0 as the partials give it.
    if (xs.size() <= 2) {
        const double sum = xs.empty() ? 0.0 : xs.size() == 1 ? xs[0] : xs[0] + xs[1];
        if (std::isfinite(sum)) return sum == 0.0 ? 0.0 : sum;
        return zv::fsum_doubles(xs);
    }
    if (const std::optional<double> sum = exact_sum_impl::settled_float_sum(xs)) return *sum;
    if (const std::optional<double> sum = exact_sum_impl::narrow_sum(xs)) return *sum;
    exact_sum_impl::StackPartials sum;
    for (const double x : xs)
        if (!std::isfinite(x) || !sum.add(x)) return zv::fsum_doubles(xs);
    return sum.rounded();
}

}  // namespace orbista
