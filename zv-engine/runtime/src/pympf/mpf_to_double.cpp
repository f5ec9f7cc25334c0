/*
 * Converts an MpFloat to the nearest double by reading its top 64-bit mantissa word directly. It
 * keeps 53 bits of that word and rounds ties to even, using the lower words as a sticky bit, then
 * scales the result by the exponent.
 */
#include <zv/pympf/mpfloat.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

namespace zv {

double mpf_to_double(const MpFloat& x) {
    const mpfr_srcptr v = x.value;
    if (mpfr_nan_p(v)) return std::numeric_limits<double>::quiet_NaN();
    if (mpfr_inf_p(v)) return mpfr_signbit(v) ? -HUGE_VAL : HUGE_VAL;
    if (mpfr_zero_p(v)) return 0.0;

    const mpfr_prec_t precision = mpfr_get_prec(v);
    const auto* limbs = static_cast<const mp_limb_t*>(mpfr_custom_get_significand(v));
    const std::size_t limb_count = static_cast<std::size_t>((precision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS);
    static_assert(GMP_NUMB_BITS == 64, "the rounding below reads 64-bit mantissa words");

    const std::uint64_t top = limbs[limb_count - 1];
    bool sticky = false;
    for (std::size_t i = 0; i + 1 < limb_count; ++i) sticky = sticky || limbs[i] != 0;

    // n keeps the top 53 bits of the normalized word and low keeps the 11 dropped bits. A low of
    // 1024 is exactly one half, so it rounds up only if lower words are nonzero or n is odd.
    std::uint64_t n = top >> 11;
    const std::uint64_t low = top & 0x7FF;
    if (low > 1024 || (low == 1024 && (sticky || (n & 1) != 0))) ++n;  // may reach 2^53

    // Far outside the double range scalbn saturates anyway; clamping keeps the
    // exponent within int.
    const long scale = std::clamp<long>(mpfr_get_exp(v) - 53, -100000, 100000);
    // MPFR's significand lies in [0.5, 1), so the value is n·2^(exp−53). For example, 1 has exp 1
    // and n = 2^52, which gives 2^52·2^−52 = 1.
    const double result = std::scalbn(static_cast<double>(n), static_cast<int>(scale));
    return mpfr_signbit(v) ? -result : result;
}

}  // namespace zv
