// math.fsum of a few doubles on one 128-bit integer.
#include <orbista/procedures/linear_models/rounded_sum.hpp>

#include <zv/py/builtins.hpp>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace orbista::rounded_sum {

namespace rounded_sum_impl {

// A normal double's significand as an integer (sign apart) and the
// exponent of its last bit; false for the subnormals and the non-finite
// values, which take the runtime's road.
struct Significand {
    std::uint64_t magnitude;
    int exponent;  // of the last bit
};

bool normal_significand(double x, Significand& out) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, &x, sizeof bits);
    const int biased = static_cast<int>((bits >> 52) & 0x7ff);
    if (biased == 0 || biased == 0x7ff) return false;
    out.magnitude = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
    out.exponent = biased - 1075;
    return true;
}

// Terms of at most this many bits above the lowest one keep the sum of up
// to 64 terms within 127 bits.
constexpr int kWindowBits = 120;
constexpr std::size_t kMaxTerms = 64;
// Below this exponent of a term's top bit, no partial sum of 64 terms
// reaches 2^1023.
constexpr int kTopExponent = 1015;
// From this exponent of the lowest bit up, every non-zero multiple of it is
// at least the smallest normal double.
constexpr int kLowestExponent = -1022;

}  // namespace rounded_sum_impl

zv::Result<double> fsum(std::span<const double> xs) {
    using rounded_sum_impl::Significand;
    if (xs.size() > rounded_sum_impl::kMaxTerms) return zv::fsum_doubles(xs);
    Significand parts[rounded_sum_impl::kMaxTerms];
    bool nonzero[rounded_sum_impl::kMaxTerms];
    int lowest = 0;
    int highest = 0;
    bool any = false;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        nonzero[i] = xs[i] != 0.0;
        if (!nonzero[i]) continue;
        if (!rounded_sum_impl::normal_significand(xs[i], parts[i])) return zv::fsum_doubles(xs);
        const int top = parts[i].exponent + 52;
        if (!any || parts[i].exponent < lowest) lowest = parts[i].exponent;
        if (!any || top > highest) highest = top;
        any = true;
    }
    if (!any) return 0.0;
    if (highest >= rounded_sum_impl::kTopExponent || lowest < rounded_sum_impl::kLowestExponent ||
        highest - lowest >= rounded_sum_impl::kWindowBits) {
        return zv::fsum_doubles(xs);
    }
    __int128 total = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (!nonzero[i]) continue;
        const __int128 term = static_cast<__int128>(parts[i].magnitude) << (parts[i].exponent - lowest);
        total += std::signbit(xs[i]) ? -term : term;
    }
    if (total == 0) return 0.0;
    // Every non-zero multiple of 2^lowest is a normal double's size and far
    // below the largest, so the one rounding of the conversion (to nearest,
    // ties to even) is the only one.
    return std::ldexp(static_cast<double>(total), lowest);
}

}  // namespace orbista::rounded_sum
