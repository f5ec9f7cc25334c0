// Scaler arithmetic on doubles read as integers over one power of two.
#include <orbista/procedures/preprocessing/exact_scaling.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/word_scaled_wide.hpp>

#include <zv/bignum/bignum.hpp>

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace orbista {

namespace exact_scaling_impl {

// Whether d, the rounded a - b of two finite doubles, is that difference
// exactly (the rounding error of the sum, itself a double, is 0).
bool exact_difference(double a, double b, double d) {
    if (!std::isfinite(d)) return false;
    const double b_part = d - a;
    const double a_part = d - b_part;
    return (a - a_part) + (-b - b_part) == 0.0;
}

// Columns of up to this many entries with digits of up to 32 bits: every
// sum of squares below stays under 2^102.
constexpr std::size_t kWordColumnLimit = std::size_t{1} << 12;
constexpr int kWordDigitBits = 32;

// v + shift = (squares 2^(2e) + shift n^3) / n^3 rounded once, with
// shift = D 2^E over the lower of the two powers of two; shift 0 gives v.
double shifted_ratio(const zv::BigInteger& squares, long exponent, const zv::BigInteger& n_cubed, double shift) {
    if (shift == 0.0) return scaled_ratio_to_double(squares, 2 * exponent, n_cubed);
    const double parts[] = {shift};
    const BinaryScaled scaled_shift = binary_scaled(parts);
    const long low = std::min(2 * exponent, scaled_shift.exponent);
    zv::BigInteger numerator = squares;
    mpz_mul_2exp(numerator.get_mpz_t(), numerator.get_mpz_t(), static_cast<mp_bitcnt_t>(2 * exponent - low));
    zv::BigInteger term = scaled_shift.digits[0] * n_cubed;
    mpz_mul_2exp(term.get_mpz_t(), term.get_mpz_t(), static_cast<mp_bitcnt_t>(scaled_shift.exponent - low));
    numerator += term;
    return scaled_ratio_to_double(numerator, low, n_cubed);
}

// standard_column on 64-bit digits with 128-bit sums: the same exact values.
std::optional<StandardColumn> word_standard_column(const WordScaled& scaled, double shift) {
    const auto n = static_cast<__int128>(scaled.digits.size());
    __int128 total = 0;
    for (const std::int64_t digit : scaled.digits) total += digit;
    std::vector<__int128> deviations(scaled.digits.size());
    __int128 squares = 0;
    for (std::size_t i = 0; i < scaled.digits.size(); ++i) {
        deviations[i] = n * scaled.digits[i] - total;
        squares += deviations[i] * deviations[i];
    }
    StandardColumn result;
    result.mean = word_scaled_ratio_to_double(total, scaled.exponent, static_cast<unsigned __int128>(n));
    result.constant = squares == 0;
    result.variance = word_scaled_ratio_to_double(squares, 2 * scaled.exponent, static_cast<unsigned __int128>(n * n * n));
    if (!result.constant && !std::isnormal(result.variance)) return std::nullopt;
    result.shifted_variance = shift == 0.0 ? result.variance
                                           : shifted_ratio(bigint_from_i128(squares), scaled.exponent,
                                                           bigint_from_i128(n * n * n), shift);
    result.centred.reserve(deviations.size());
    for (const __int128 deviation : deviations) {
        const double centred = word_scaled_ratio_to_double(deviation, scaled.exponent, static_cast<unsigned __int128>(n));
        if (!std::isfinite(centred)) return std::nullopt;
        result.centred.push_back(centred);
    }
    return result;
}

}  // namespace exact_scaling_impl

double minmax_scaled_value(double x, double low, double high) {
    // Both differences exact in doubles: one division of exact values is
    // rounded once, as the quotient of the Fractions is.
    const double numerator = x - low;
    const double denominator = high - low;
    if (exact_scaling_impl::exact_difference(x, low, numerator) &&
        exact_scaling_impl::exact_difference(high, low, denominator))
        return numerator / denominator;
    const double parts[] = {x, low, high};
    const BinaryScaled scaled = binary_scaled(parts);
    return scaled_ratio_to_double(scaled.digits[0] - scaled.digits[1], 0, scaled.digits[2] - scaled.digits[1]);
}

std::optional<StandardColumn> standard_column(std::span<const double> column, double shift) {
    // x_i = D_i 2^e; with S the sum of the D_i, x_i - m = (n D_i - S) 2^e / n
    // and v = (sum of (n D_i - S)^2) 2^(2e) / n^3.
    if (column.size() <= exact_scaling_impl::kWordColumnLimit) {
        if (const std::optional<WordScaled> words = word_scaled(column, exact_scaling_impl::kWordDigitBits))
            return exact_scaling_impl::word_standard_column(*words, shift);
    }
    const BinaryScaled scaled = binary_scaled(column);
    const zv::BigInteger n = static_cast<unsigned long>(column.size());
    zv::BigInteger total = 0;
    for (const zv::BigInteger& digit : scaled.digits) total += digit;
    std::vector<zv::BigInteger> deviations(column.size());
    zv::BigInteger squares = 0;
    for (std::size_t i = 0; i < column.size(); ++i) {
        deviations[i] = n * scaled.digits[i] - total;
        squares += deviations[i] * deviations[i];
    }
    StandardColumn result;
    result.mean = scaled_ratio_to_double(total, scaled.exponent, n);
    result.constant = sgn(squares) == 0;
    const zv::BigInteger n_cubed = n * n * n;
    result.variance = scaled_ratio_to_double(squares, 2 * scaled.exponent, n_cubed);
    if (!result.constant && !std::isnormal(result.variance)) return std::nullopt;
    result.shifted_variance =
        shift == 0.0 ? result.variance : exact_scaling_impl::shifted_ratio(squares, scaled.exponent, n_cubed, shift);
    result.centred.reserve(column.size());
    for (const zv::BigInteger& deviation : deviations) {
        const double centred = scaled_ratio_to_double(deviation, scaled.exponent, n);
        if (!std::isfinite(centred)) return std::nullopt;
        result.centred.push_back(centred);
    }
    return result;
}

}  // namespace orbista
