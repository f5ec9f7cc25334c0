// The reader of fraction text: "n/d" or a decimal with an optional exponent,
// read exactly. Unlike int(), no underscores are taken anywhere.
#include <zv/pyfrac/fraction.hpp>
#include <zv/num/literal_sign.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/unicode/unicode.hpp>

#include <cstdint>
#include <string>

namespace zv {
namespace fraction_text {

// The caller has already checked that the input holds only ASCII digits. Leading zeros are
// skipped, and an all-zero input gives 0 without calling mpz_set_str.
BigInteger read_digits(std::string_view digits) {
    const std::size_t start = digits.find_first_not_of('0');
    if (start == std::string_view::npos) return BigInteger(0);
    BigInteger n;
    mpz_set_str(n.get_mpz_t(), std::string(digits.substr(start)).c_str(), 10);
    return n;
}

// An optional sign and digits whose value fits a signed 64-bit integer.
std::optional<std::int64_t> read_exponent(std::string_view s) {
    const bool negative = take_sign(s);
    if (!unicode::all_ascii_digits(s)) return std::nullopt;
    // Accumulate toward the sign so that the most negative value is reachable.
    std::int64_t value = 0;
    // Each digit does value = value * 10 ± digit, and any overflow gives nullopt. For example,
    // "-12" goes 0, -1, -12.
    for (char c : s) {
        const int digit = c - '0';
        if (__builtin_mul_overflow(value, 10, &value)) return std::nullopt;
        if (negative ? __builtin_sub_overflow(value, digit, &value) : __builtin_add_overflow(value, digit, &value)) {
            return std::nullopt;
        }
    }
    return value;
}

// Callers pass a k that is non-negative and within kFractionTextExponentLimit.
BigInteger power_of_ten(std::int64_t k) {
    BigInteger p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, static_cast<unsigned long>(k));
    return p;
}

}  // namespace fraction_text

Result<ExactRational> fraction_from_text(std::string_view text) {
    auto invalid = [&] { return value_error("Invalid literal for Fraction: " + str_repr(text)); };
    // One sign is taken before either form is read, so "-3/4" is read but "3/-4" fails the digit
    // check.
    std::string_view s = unicode::trim_white_space(text);
    const bool negative = take_sign(s);

    // In the slash form both sides must be plain digits, with no point and no exponent.
    if (const std::size_t slash = s.find('/'); slash != std::string_view::npos) {
        const std::string_view numerator_text = s.substr(0, slash);
        const std::string_view denominator_text = s.substr(slash + 1);
        if (!unicode::all_ascii_digits(numerator_text) || !unicode::all_ascii_digits(denominator_text))
            return invalid();
        BigInteger numerator = fraction_text::read_digits(numerator_text);
        const BigInteger denominator = fraction_text::read_digits(denominator_text);
        // A zero denominator is a ZeroDivisionError, not an invalid literal.
        if (denominator == 0) return zero_division_error();
        if (negative) numerator = -numerator;
        return rational_from_parts(numerator, denominator);
    }

    std::string_view mantissa = s;
    std::int64_t exponent = 0;
    // The exponent follows the first 'e' or 'E', as in "1.5e3".
    if (const std::size_t marker = s.find_first_of("eE"); marker != std::string_view::npos) {
        mantissa = s.substr(0, marker);
        const std::optional<std::int64_t> e = fraction_text::read_exponent(s.substr(marker + 1));
        if (!e) return invalid();
        exponent = *e;
    }
    const std::size_t point = mantissa.find('.');
    const std::string_view integer_part = mantissa.substr(0, point);
    const std::string_view fraction_part =
        point == std::string_view::npos ? std::string_view() : mantissa.substr(point + 1);
    // "5." and ".5" are accepted, but a mantissa with neither part, such as ".", is not.
    if (integer_part.empty() && fraction_part.empty()) return invalid();
    if ((!integer_part.empty() && !unicode::all_ascii_digits(integer_part)) ||
        (!fraction_part.empty() && !unicode::all_ascii_digits(fraction_part))) {
        return invalid();
    }

    // k = exponent - (digits after the point); beyond the limit either way
    // (overflow included) the value is refused before any power is built.
    std::int64_t k = 0;
    // For "1.25e1", k = 1 - 2 = -1, the digits "125" are read, and the value is 125/10.
    if (__builtin_sub_overflow(exponent, static_cast<std::int64_t>(fraction_part.size()), &k) ||
        k > kFractionTextExponentLimit || k < -kFractionTextExponentLimit) {
        return unsupported_error("a decimal exponent beyond 100000");
    }

    std::string digits;
    digits.reserve(integer_part.size() + fraction_part.size());
    digits.append(integer_part);
    digits.append(fraction_part);
    BigInteger numerator = fraction_text::read_digits(digits);
    if (negative) numerator = -numerator;
    // A non-negative k multiplies the numerator by 10^k; a negative k makes 10^-k the denominator.
    if (k >= 0) return rational_from_bigint(numerator * fraction_text::power_of_ten(k));
    return rational_from_parts(numerator, fraction_text::power_of_ten(-k));
}

}  // namespace zv
