// Character properties from ICU's tables, with ASCII answered directly.
#include "zv/unicode/unicode.hpp"

#include <unicode/uchar.h>

namespace zv::unicode {
namespace properties {

bool is_ascii_upper(char32_t cp) { return cp >= 'A' && cp <= 'Z'; }
bool is_ascii_lower(char32_t cp) { return cp >= 'a' && cp <= 'z'; }

UChar32 as_icu(char32_t cp) { return static_cast<UChar32>(cp); }

// A value that is not a scalar value, such as a surrogate or anything above U+10FFFF, answers
// false without reaching ICU.
bool has(char32_t cp, UProperty property) {
    return is_scalar_value(cp) && u_hasBinaryProperty(as_icu(cp), property);
}

// Non-scalar input reports no numeric type, so is_numeric and is_digit are false for it.
std::int32_t numeric_type(char32_t cp) {
    if (!is_scalar_value(cp)) return U_NT_NONE;
    return u_getIntPropertyValue(as_icu(cp), UCHAR_NUMERIC_TYPE);
}

// Non-scalar input counts as unassigned (Cn). is_printable therefore hides it, since Cn falls
// under U_GC_C_MASK.
std::int8_t category(char32_t cp) {
    if (!is_scalar_value(cp)) return U_UNASSIGNED;
    return u_charType(as_icu(cp));
}

}  // namespace properties

bool is_white_space(char32_t cp) {
    // ASCII white space is the space plus U+0009 to U+000D.
    if (cp < 0x80) return cp == ' ' || (cp >= 0x09 && cp <= 0x0D);
    return properties::has(cp, UCHAR_WHITE_SPACE);
}

bool is_alphabetic(char32_t cp) {
    if (cp < 0x80) return properties::is_ascii_upper(cp) || properties::is_ascii_lower(cp);
    return properties::has(cp, UCHAR_ALPHABETIC);
}

// Uses the general category L*, while is_alphabetic uses the broader Alphabetic property. That
// property also covers letter numbers and some marks.
bool is_letter(char32_t cp) {
    if (cp < 0x80) return properties::is_ascii_upper(cp) || properties::is_ascii_lower(cp);
    const std::int32_t mask = U_MASK(properties::category(cp));
    return (mask & U_GC_L_MASK) != 0;
}

bool is_numeric(char32_t cp) { return properties::numeric_type(cp) != U_NT_NONE; }

// Accepts Numeric_Type Decimal or Digit, so a superscript two counts here but not in is_decimal,
// which needs category Nd.
bool is_digit(char32_t cp) {
    const std::int32_t type = properties::numeric_type(cp);
    return type == U_NT_DECIMAL || type == U_NT_DIGIT;
}

bool is_decimal(char32_t cp) {
    if (cp < 0x80) return is_ascii_digit(cp);
    return properties::category(cp) == U_DECIMAL_DIGIT_NUMBER;
}

// U_GC_N_MASK covers Nd, Nl and No.
bool is_number_category(char32_t cp) {
    if (cp < 0x80) return is_ascii_digit(cp);
    return (U_MASK(properties::category(cp)) & U_GC_N_MASK) != 0;
}

bool is_uppercase(char32_t cp) {
    if (cp < 0x80) return properties::is_ascii_upper(cp);
    return properties::has(cp, UCHAR_UPPERCASE);
}

bool is_lowercase(char32_t cp) {
    if (cp < 0x80) return properties::is_ascii_lower(cp);
    return properties::has(cp, UCHAR_LOWERCASE);
}

bool is_cased(char32_t cp) {
    if (cp < 0x80) return properties::is_ascii_upper(cp) || properties::is_ascii_lower(cp);
    return properties::has(cp, UCHAR_CASED);
}

// Has no ASCII shortcut because some ASCII punctuation is itself case-ignorable.
bool is_case_ignorable(char32_t cp) { return properties::has(cp, UCHAR_CASE_IGNORABLE); }

bool is_titlecase_letter(char32_t cp) { return properties::category(cp) == U_TITLECASE_LETTER; }

bool is_printable(char32_t cp) {
    // The space is the only separator let through. Every other Z character and every C character
    // is hidden.
    if (cp == ' ') return true;
    constexpr std::int32_t hidden = U_GC_C_MASK | U_GC_Z_MASK;  // Cc Cf Cs Co Cn, Zs Zl Zp
    return (U_MASK(properties::category(cp)) & hidden) == 0;
}

// Only Nd code points get here, so u_charDigitValue yields their digit value 0 to 9.
std::optional<int> decimal_value(char32_t cp) {
    if (!is_decimal(cp)) return std::nullopt;
    return u_charDigitValue(properties::as_icu(cp));
}

}  // namespace zv::unicode
