// Single items read as finite doubles, and whole numbers written with digit
// separators.
#include <cmath>
#include <limits>
#include <string>
#include <string_view>

#include "zv/request/input_from_json.hpp"
#include "zv/request/text_readers.hpp"
#include "zv/request/value_texts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace number_items {

// Reads single request items as finite doubles and integer texts as exact int64 values. Texts may
// use "−" (the UTF-8 bytes of U+2212) as a minus sign. Number texts drop their "," separators, and
// integer texts drop both "," and "_". read_number_item accepts ints, floats, texts and JSON
// values, and every failure it gives is a message that starts with the symbol.
constexpr std::string_view kUnicodeMinus = "\u2212";


// Replaces matches left to right without overlaps, so "−5" with the minus replaced by "-" gives
// "-5".
std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    while (true) {
        const std::size_t found = text.find(from, start);
        if (found == std::string_view::npos) break;
        out.append(text.substr(start, found - start));
        out.append(to);
        start = found + from.size();
    }
    out.append(text.substr(start));
    return out;
}

// Works byte by byte, so every character in `dropped` is taken as a single ASCII byte.
std::string without_chars(std::string_view text, std::string_view dropped) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (dropped.find(c) == std::string_view::npos) out.push_back(c);
    }
    return out;
}

std::string not_a_number(std::string_view symbol, const InputValue& item) {
    return std::string(symbol) + ": " + input_value_text(item) + " is not a number";
}

// A typed number: "−" read as "-", every "," dropped. A text without either
// (the usual one) is read in place.
std::optional<double> read_typed_number(std::string_view text) {
    // One pass tells the usual text: no "," and no byte 0xE2 (which "−" starts with).
    bool plain = true;
    // Any byte equal to the minus sign's first byte sends the text down the slow road. Only the
    // full three-byte sequence is replaced there, so other characters are left as they are.
    for (const char c : text) plain = plain && c != ',' && c != kUnicodeMinus.front();
    if (plain) return parse_float_text(text);
    // Every comma is dropped wherever it stands: "1,234.5" reads as 1234.5 and "1,2,3" as 123.
    return parse_float_text(without_chars(replace_all(text, kUnicodeMinus, "-"), ","));
}

}  // namespace number_items

std::optional<double> read_finite_typed_number(std::string_view text) {
    const std::optional<double> read = number_items::read_typed_number(text);
    // A text that reads but is not finite gives nullopt, just as an unreadable one does.
    if (!read || !std::isfinite(*read)) return std::nullopt;
    return read;
}

TextResult<double> read_number_item(const InputValue& item, std::string_view symbol) {
    double x = 0.0;
    if (const auto n = item.as_int()) {
        x = static_cast<double>(*n);
    } else if (const auto f = item.as_float()) {
        x = *f;
    } else {
        const std::string* text = item.as_text();
        const JsonValue* json = item.as_json();
        // A JSON string is read the same way as a plain text.
        if (text == nullptr && json->is_string()) text = &json->as_string();
        if (text != nullptr) {
            const std::optional<double> read = number_items::read_typed_number(*text);
            if (!read) return std::unexpected(number_items::not_a_number(symbol, item));
            x = *read;
        } else if (json->is_number()) {
            x = json_number_double(*json);
            if (!std::isfinite(x)) return std::unexpected(number_items::not_a_number(symbol, item));
        } else if (json->is_bool()) {
            // Booleans get their own wording, so true is not reported as "not a number".
            return std::unexpected(std::string(symbol) + ": expected a number, got " + json_value_text(*json));
        } else {
            return std::unexpected(number_items::not_a_number(symbol, item));
        }
    }
    // Also catches texts that read as infinite, such as "1e999".
    if (!std::isfinite(x)) {
        return std::unexpected(std::string(symbol) + ": " + input_value_text(item) + " is not a finite number");
    }
    return x;
}

// An optional "+", "-" or "−" sign, then a digit, then only digits, "," or "_". "-1_000" passes,
// while "_1", "1.0" and "1e3" do not.
bool looks_like_integer(std::string_view text) {
    std::string_view rest = unicode::trim_white_space(text);
    if (rest.starts_with('+') || rest.starts_with('-')) {
        rest.remove_prefix(1);
    } else if (rest.starts_with(number_items::kUnicodeMinus)) {
        rest.remove_prefix(number_items::kUnicodeMinus.size());
    }
    if (rest.empty() || !unicode::is_ascii_digit(rest.front())) return false;
    for (const char c : rest) {
        if (!unicode::is_ascii_digit(c) && c != ',' && c != '_') return false;
    }
    return true;
}

std::optional<std::int64_t> read_integer_text(std::string_view text) {
    using namespace number_items;
    // Separators are dropped wherever they stand, so "1,,0" reads as 10.
    const std::string cleaned =
        without_chars(replace_all(unicode::trim_white_space(text), kUnicodeMinus, "-"), ",_");
    std::string_view digits = cleaned;
    bool negative = false;
    if (digits.starts_with('+') || digits.starts_with('-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    // A lone sign such as "-" gives nullopt.
    if (digits.empty()) return std::nullopt;
    // Accumulate toward the negative side, which holds the one extra value.
    constexpr std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t value = 0;
    for (const char c : digits) {
        if (!unicode::is_ascii_digit(c)) return std::nullopt;
        const int digit = c - '0';
        // Checks that value*10 - digit stays at or above the int64 minimum; the division rounds
        // toward zero. After -922337203685477580, a digit 8 gives exactly the minimum, while 9
        // gives (lowest+9)/10 = -922337203685477579, which fails.
        if (value < (lowest + digit) / 10) return std::nullopt;
        value = value * 10 - digit;
    }
    if (!negative) {
        // 9223372036854775808 accumulates to the minimum, which has no positive counterpart, so it
        // is rejected.
        if (value == lowest) return std::nullopt;
        value = -value;
    }
    return value;
}

}  // namespace zv
