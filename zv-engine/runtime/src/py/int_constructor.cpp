// Python's int(x).
#include <zv/num/literal_sign.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/text_forms.hpp>
#include <zv/unicode/unicode.hpp>

#include <cmath>
#include <string>

namespace zv {
namespace int_constructor {

// 2**63, exactly representable as a double; it bounds the int64 range.
constexpr double kTwoTo63 = 9223372036854775808.0;

// A finite double truncated toward zero, exactly.
RuntimeValue truncated_float(double x) {
    // trunc rounds toward zero, so -2.7 gives -2.
    const double whole = std::trunc(x);
    // Inside (-2^63, 2^63) the cast is exact and defined; -2^63 itself fits too.
    if (whole >= -kTwoTo63 && whole < kTwoTo63) return int_value(static_cast<std::int64_t>(whole));
    // Magnitudes of 2**63 and above are built in GMP from the already whole double.
    BigInteger n;
    mpz_set_d(n.get_mpz_t(), whole);  // exact: every double this large is whole
    return int_value_from_bigint(n);
}

// NaN is a ValueError and the infinities an OverflowError; every other double is truncated.
Result<RuntimeValue> int_of_float(double x) {
    if (std::isnan(x)) return value_error("cannot convert float NaN to integer");
    if (std::isinf(x)) return overflow_error();
    return truncated_float(x);
}

// mpz_tdiv_q truncates toward zero, so Fraction(-7, 2) gives -3, not the -4 floor division gives.
RuntimeValue int_of_rational(const ExactRational& q) {
    BigInteger t;
    mpz_tdiv_q(t.get_mpz_t(), q.get_num_mpz_t(), q.get_den_mpz_t());
    return int_value_from_bigint(t);
}

// Surrounding white space and a leading sign as take_sign reads it are allowed, and single
// underscores only between digits: " -1_000 " gives -1000, while "_1", "1_" and "1__0" are
// invalid.
Result<RuntimeValue> int_of_text(const std::string& original) {
    auto invalid = [&] { return value_error("invalid literal for int() with base 10: " + str_repr(original)); };
    std::string_view s = unicode::trim_white_space(original);
    const bool negative = take_sign(s);
    if (s.empty() || s.front() == '_' || s.back() == '_' || s.find("__") != std::string_view::npos) return invalid();
    std::string digits;
    digits.reserve(s.size());
    for (char c : s) {
        if (c == '_') continue;
        // Only ASCII digits are accepted, so base prefixes and digits of other scripts are
        // invalid.
        if (!unicode::is_ascii_digit(c)) return invalid();
        digits.push_back(c);
    }
    // The limit counts digits after underscores are dropped, and is checked before any GMP
    // conversion.
    if (digits.size() > static_cast<std::size_t>(kIntMaxStrDigits)) {
        return value_error("Exceeds the limit (" + std::to_string(kIntMaxStrDigits) +
                           " digits) for integer string conversion: value has " + std::to_string(digits.size()) +
                           " digits; use sys.set_int_max_str_digits() to increase the limit");
    }
    BigInteger n;
    mpz_set_str(n.get_mpz_t(), digits.c_str(), 10);  // only ASCII digits: cannot fail
    if (negative) n = -n;
    return int_value_from_bigint(n);
}

}  // namespace int_constructor

// Int and BigInt return unchanged; a Number expression truncates exactly, while other expressions
// and Mpf pass through a double first and keep only its precision.
Result<RuntimeValue> value_int(const RuntimeValue& v) {
    switch (v.kind()) {
        case ValueKind::Bool: return int_value(v.as_bool() ? 1 : 0);
        case ValueKind::Int:
        case ValueKind::BigInt: return v;
        case ValueKind::Float: return int_constructor::int_of_float(v.as_float());
        case ValueKind::Fraction: return int_constructor::int_of_rational(v.as_fraction());
        case ValueKind::Expr: {
            const Expr& e = v.payload_as<Expr>();
            if (e.tag == ExprTag::Number) return int_constructor::int_of_rational(e.number);
            return int_constructor::int_of_float(TRY(value_to_float(v)));
        }
        case ValueKind::Mpf: return int_constructor::int_of_float(TRY(value_to_float(v)));
        case ValueKind::Str: return int_constructor::int_of_text(v.as_str());
        default: return type_error("unsupported operand for int");
    }
}

}  // namespace zv
