// The exact fixed form of a fraction, rounded half to even on its exact value
// rather than on its nearest double.
#include "format_internal.hpp"

#include <zv/pyfmt/format_spec.hpp>

namespace zv {
namespace fraction_format {

// The number of places of a spec ".[+]Nf". Every digit of N is read; a count
// beyond the fixed-form limit is left to the double path, which reports it.
std::optional<std::uint64_t> fraction_places(std::string_view spec) {
    if (spec.size() < 3 || !spec.starts_with('.') || !spec.ends_with('f')) return std::nullopt;
    const std::string_view middle = spec.substr(1, spec.size() - 2);
    std::size_t pos = middle.starts_with('+') ? 1 : 0;
    const std::size_t start = pos;
    const std::uint64_t places = format_detail::read_digit_run(middle, pos);
    if (pos == start || pos != middle.size() || places > kFixedPrecisionLimit) return std::nullopt;
    return places;
}

}  // namespace fraction_format

std::optional<std::string> format_fraction_fixed(const ExactRational& v, std::string_view spec) {
    const std::optional<std::uint64_t> places = fraction_format::fraction_places(spec);
    if (!places) return std::nullopt;
    const auto n = static_cast<unsigned long>(*places);

    BigInteger scale;
    mpz_ui_pow_ui(scale.get_mpz_t(), 10, n);
    const BigInteger scaled_numerator = v.get_num() * scale;

    // k = floor(v * 10^N), r = the remainder over the denominator (0 <= r < den).
    BigInteger k;
    BigInteger r;
    mpz_fdiv_qr(k.get_mpz_t(), r.get_mpz_t(), scaled_numerator.get_mpz_t(), v.get_den_mpz_t());
    const int half = cmp(BigInteger(r * 2), v.get_den());
    if (half > 0 || (half == 0 && mpz_odd_p(k.get_mpz_t()))) ++k;

    std::string digits = BigInteger(abs(k)).get_str();
    if (digits.size() < n + 1) digits.insert(0, n + 1 - digits.size(), '0');
    if (n > 0) digits.insert(digits.size() - n, 1, '.');
    if (sgn(k) < 0 || (sgn(k) == 0 && sgn(v) < 0)) digits.insert(digits.begin(), '-');
    return digits;
}

}  // namespace zv
