// Number literals: the grammar check and their values as double and int64.
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

#include "number_scan.hpp"
#include "zv/json/json.hpp"
#include "zv/num/parse_float.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {

namespace json_detail {

NumberScan scan_number(std::string_view t, std::size_t i) {
    const auto digit_at = [&](std::size_t k) { return k < t.size() && unicode::is_ascii_digit(t[k]); };
    if (i < t.size() && t[i] == '-') ++i;
    if (!digit_at(i)) return {i, NumberFault::NoIntegerDigit};
    if (t[i] == '0') {
        ++i;
        if (digit_at(i)) return {i, NumberFault::LeadingZero};
    } else {
        while (digit_at(i)) ++i;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (!digit_at(i)) return {i, NumberFault::NoFractionDigit};
        while (digit_at(i)) ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (!digit_at(i)) return {i, NumberFault::NoExponentDigit};
        while (digit_at(i)) ++i;
    }
    return {i, NumberFault::None};
}

}  // namespace json_detail

bool is_json_number_literal(std::string_view t) {
    const json_detail::NumberScan scan = json_detail::scan_number(t, 0);
    return scan.fault == json_detail::NumberFault::None && scan.end == t.size();
}

double JsonValue::number_as_double() const {
    if (!is_number()) {
        assert(false && "JsonValue::number_as_double on a non-number");
        return std::numeric_limits<double>::quiet_NaN();
    }
    const std::string& t = number_text();
    double value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value,
                                   std::chars_format::general);
    // from_chars leaves the value untouched when the nearest double would be
    // an infinity or when the value rounds to zero; the float literal reader
    // settles which (every JSON number is a float literal too).
    if (r.ec == std::errc::result_out_of_range) return parse_float_text(t).value_or(value);
    return value;
}

std::optional<std::int64_t> JsonValue::number_as_int64() const {
    if (!is_number()) return std::nullopt;
    const std::string& t = number_text();
    if (t.find_first_of(".eE") != std::string::npos) return std::nullopt;
    std::int64_t value = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), value);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size()) return std::nullopt;
    return value;
}

}  // namespace zv
