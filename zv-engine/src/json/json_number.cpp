// Number literals: the grammar check and their values as double and int64.
#include <cassert>
#include <charconv>
#include <cmath>
#include <limits>

#include "zv/json/json.hpp"

namespace zv {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The parts of a literal already known to be valid.
struct LiteralParts {
    bool negative = false;
    std::string_view integer;   // digits before the point
    std::string_view fraction;  // digits after the point
    std::string_view exponent;  // sign and digits after 'e'/'E', or empty
};

LiteralParts split_literal(std::string_view t) {
    LiteralParts p;
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') {
        p.negative = true;
        ++i;
    }
    std::size_t start = i;
    while (i < t.size() && is_digit(t[i])) ++i;
    p.integer = t.substr(start, i - start);
    if (i < t.size() && t[i] == '.') {
        start = ++i;
        while (i < t.size() && is_digit(t[i])) ++i;
        p.fraction = t.substr(start, i - start);
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) p.exponent = t.substr(i + 1);
    return p;
}

// Whether the literal's magnitude is at least one (decided by the decimal
// exponent of its first non-zero digit). Only called for literals that
// std::from_chars found out of range, hence never for zero.
bool magnitude_at_least_one(const LiteralParts& p) {
    long long position;  // decimal exponent of the first non-zero digit, before the exponent part
    if (auto i = p.integer.find_first_not_of('0'); i != std::string_view::npos) {
        position = static_cast<long long>(p.integer.size() - i - 1);
    } else {
        auto j = p.fraction.find_first_not_of('0');
        if (j == std::string_view::npos) return false;
        position = -static_cast<long long>(j) - 1;
    }
    // The exponent may have any number of digits: saturate well beyond any
    // position a literal of this size could offset.
    constexpr long long cap = 1'000'000'000'000LL;
    long long exponent = 0;
    std::string_view e = p.exponent;
    bool exponent_negative = false;
    if (!e.empty() && (e[0] == '+' || e[0] == '-')) {
        exponent_negative = e[0] == '-';
        e.remove_prefix(1);
    }
    for (char c : e) {
        exponent = exponent * 10 + (c - '0');
        if (exponent > cap) {
            exponent = cap;
            break;
        }
    }
    if (exponent_negative) exponent = -exponent;
    return position + exponent >= 0;
}

}  // namespace

bool is_json_number_literal(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && t[i] == '-') ++i;
    if (i >= t.size() || !is_digit(t[i])) return false;
    if (t[i] == '0') {
        ++i;
    } else {
        while (i < t.size() && is_digit(t[i])) ++i;
    }
    if (i < t.size() && t[i] == '.') {
        ++i;
        if (i >= t.size() || !is_digit(t[i])) return false;
        while (i < t.size() && is_digit(t[i])) ++i;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
        if (i >= t.size() || !is_digit(t[i])) return false;
        while (i < t.size() && is_digit(t[i])) ++i;
    }
    return i == t.size();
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
    if (r.ec == std::errc::result_out_of_range) {
        // from_chars leaves the value untouched when the nearest double would
        // be an infinity, or when the value rounds to zero.
        const LiteralParts parts = split_literal(t);
        value = magnitude_at_least_one(parts) ? std::numeric_limits<double>::infinity() : 0.0;
        if (parts.negative) value = -value;
    }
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
