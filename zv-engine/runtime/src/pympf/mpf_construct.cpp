// Building MpFloats from the other numbers and from decimal text.
#include <zv/py/text_forms.hpp>
#include <zv/unicode/unicode.hpp>
#include <zv/pympf/mpf.hpp>

#include <algorithm>
#include <string>

namespace zv {

namespace mpf_construct {

// Clamps into [MPFR_PREC_MIN, max_mpf_precision], because mpfr_init2 aborts on a precision outside
// its range.
mpfr_prec_t bounded_precision(mpfr_prec_t precision) {
    return std::clamp<mpfr_prec_t>(precision, MPFR_PREC_MIN, max_mpf_precision);
}

Ref<MpFloat> fresh(mpfr_prec_t precision) { return Ref<MpFloat>::make(bounded_precision(precision)); }

// ASCII only: std::tolower would follow the global locale.
char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// `lower` must already be lowercase, since only `text` is folded. "INF" matches "inf", but nothing
// matches "INF".
bool equals_ignoring_case(std::string_view text, std::string_view lower) {
    return text.size() == lower.size() &&
           std::equal(text.begin(), text.end(), lower.begin(), [](char a, char b) { return ascii_lower(a) == b; });
}


// Checked here rather than left to mpfr_strtofr, which also reads hexadecimal,
// "@inf@", "nan(...)" and stops quietly at the first character it does not know.
bool is_decimal_literal(std::string_view text) {
    // Accepts an optional sign, then inf, infinity or nan in any case, or digits with an optional
    // point and an optional exponent. "-1.5e3", ".5" and "5." pass; "." and "1e" fail.
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::string_view body = text.substr(i);
    if (equals_ignoring_case(body, "inf") || equals_ignoring_case(body, "infinity") ||
        equals_ignoring_case(body, "nan"))
        return true;
    // Counts the digits on both sides of the point together, so a bare "." or a sign alone gives 0
    // and is refused.
    std::size_t digits = 0;
    while (i < text.size() && unicode::is_ascii_digit(text[i])) ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && unicode::is_ascii_digit(text[i])) ++i, ++digits;
    }
    if (digits == 0) return false;
    // An 'e' must be followed by at least one digit after its optional sign, so "1e+" is refused.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
        std::size_t exponent_digits = 0;
        while (i < text.size() && unicode::is_ascii_digit(text[i])) ++i, ++exponent_digits;
        if (exponent_digits == 0) return false;
    }
    // Any character left over, such as the x in "1.5x" or an inner space, makes the text no
    // literal.
    return i == text.size();
}

// '\t' to '\r' covers tab, newline, vertical tab, form feed and carriage return.
bool is_ascii_space(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

std::string_view trim_ascii_space(std::string_view text) {
    while (!text.empty() && is_ascii_space(text.front())) text.remove_prefix(1);
    while (!text.empty() && is_ascii_space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace mpf_construct

// Each builder clamps the precision and rounds once to nearest, ties to even. For example, 2^53 +
// 1 at 53 bits becomes 2^53.
Ref<MpFloat> mpf_from_int(std::int64_t n, mpfr_prec_t precision) {
    Ref<MpFloat> r = mpf_construct::fresh(precision);
    mpfr_set_si(r->value, n, MPFR_RNDN);
    return r;
}

Ref<MpFloat> mpf_from_double(double x, mpfr_prec_t precision) {
    Ref<MpFloat> r = mpf_construct::fresh(precision);
    mpfr_set_d(r->value, x, MPFR_RNDN);
    return r;
}

Ref<MpFloat> mpf_from_bigint(const BigInteger& n, mpfr_prec_t precision) {
    Ref<MpFloat> r = mpf_construct::fresh(precision);
    mpfr_set_z(r->value, n.get_mpz_t(), MPFR_RNDN);
    return r;
}

Ref<MpFloat> mpf_from_rational(const ExactRational& q, mpfr_prec_t precision) {
    Ref<MpFloat> r = mpf_construct::fresh(precision);
    mpfr_set_q(r->value, q.get_mpq_t(), MPFR_RNDN);
    return r;
}

// The copy is made at x's own precision, so it is not rounded again.
Ref<MpFloat> mpf_copy(const MpFloat& x) {
    Ref<MpFloat> r = Ref<MpFloat>::make(mpfr_get_prec(x.value));
    mpfr_set(r->value, x.value, MPFR_RNDN);  // same precision: exact
    return r;
}

// The precision is checked rather than clamped, so a bad one is a ValueError. Only ASCII space is
// trimmed, and the error message quotes the untrimmed text.
Result<Ref<MpFloat>> mpf_from_decimal_text(std::string_view text, std::int64_t precision) {
    if (precision < MPFR_PREC_MIN || precision > max_mpf_precision) return value_error("mpf precision out of range");
    const std::string literal(mpf_construct::trim_ascii_space(text));
    if (!mpf_construct::is_decimal_literal(literal))
        return value_error("could not convert string to mpf: " + str_repr(text));
    Ref<MpFloat> r = mpf_construct::fresh(static_cast<mpfr_prec_t>(precision));
    {
        // The thread's constant cache is borrowed only for the parse and released at the closing
        // brace.
        MpfConstantsBorrow constants;
        // Correctly rounded whatever the length; an exponent beyond the range
        // gives an infinity or a zero.
        mpfr_strtofr(r->value, literal.c_str(), nullptr, 10, MPFR_RNDN);
    }
    return r;
}

std::optional<Ref<MpFloat>> value_to_mpf(const RuntimeValue& x) {
    // Operands use mpf_operand_precision, at least 64 bits. Bool, Int and Float therefore convert
    // exactly, while BigInt and Fraction may round. An Mpf is copied at its own precision, and any
    // other kind gives nullopt.
    const mpfr_prec_t q = mpf_operand_precision(mpf_precision());
    switch (x.kind()) {
        case ValueKind::Bool: return mpf_from_int(x.as_bool() ? 1 : 0, q);
        case ValueKind::Int: return mpf_from_int(x.as_int(), q);
        // Rounding the integer itself is what reading its decimal text gives,
        // without writing the digits out.
        case ValueKind::BigInt: return mpf_from_bigint(x.as_bigint(), q);
        case ValueKind::Float: return mpf_from_double(x.as_float(), q);
        case ValueKind::Fraction: {
            // Numerator and denominator are rounded on their own before the
            // division, as operands always have been.
            const ExactRational& fraction = x.as_fraction();
            // This takes three roundings in all: one for the numerator, one for the denominator
            // and one for the quotient.
            const Ref<MpFloat> numerator = mpf_from_bigint(fraction.get_num(), q);
            const Ref<MpFloat> denominator = mpf_from_bigint(fraction.get_den(), q);
            Ref<MpFloat> r = mpf_construct::fresh(q);
            mpfr_div(r->value, numerator->value, denominator->value, MPFR_RNDN);
            return r;
        }
        case ValueKind::Mpf: return mpf_copy(x.payload_as<MpFloat>());
        default: return std::nullopt;
    }
}

// Builds at the context precision itself, not the wider operand precision. A Fraction rounds once
// through mpfr_set_q, and a Str goes through decimal parsing, whose errors are passed on.
Result<RuntimeValue> mpf_from_value(const RuntimeValue& x) {
    const std::int64_t p = mpf_precision();
    const auto bits = static_cast<mpfr_prec_t>(p);
    switch (x.kind()) {
        case ValueKind::Bool: return mpf_value(mpf_from_int(x.as_bool() ? 1 : 0, bits));
        case ValueKind::Int: return mpf_value(mpf_from_int(x.as_int(), bits));
        case ValueKind::BigInt: return mpf_value(mpf_from_bigint(x.as_bigint(), bits));
        case ValueKind::Float: return mpf_value(mpf_from_double(x.as_float(), bits));
        case ValueKind::Fraction: return mpf_value(mpf_from_rational(x.as_fraction(), bits));
        case ValueKind::Mpf: {
            // An existing Mpf is rounded again to the current context precision rather than copied
            // at its own.
            Ref<MpFloat> r = mpf_construct::fresh(bits);
            mpfr_set(r->value, x.payload_as<MpFloat>().value, MPFR_RNDN);
            return mpf_value(std::move(r));
        }
        case ValueKind::Str: return mpf_value(TRY(mpf_from_decimal_text(x.as_str(), p)));
        default: return type_error("cannot create mpf from " + std::string(type_name(x)));
    }
}

}  // namespace zv
