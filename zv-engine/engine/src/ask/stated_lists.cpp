// Lists of numbers stated in a question or a documented value, and their
// numeric comparison.
#include <cmath>
#include <cstddef>
#include <optional>
#include <string>

#include "zv/ask/stated_values.hpp"
#include "zv/num/parse_float.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::stated_lists {

// Accepts only arrays of numbers or arrays, within the item and depth limits.
bool is_stated_list(const JsonValue& value, std::size_t level) {
    // The caller starts at level 1. Any non-array value is refused here, including a bare
    // top-level number.
    if (!value.is_array() || level > stated_list_max_depth) return false;
    // The item limit is checked for every array at every level, not only the outermost.
    if (value.items().size() > stated_list_max_items) return false;
    for (const JsonValue& item : value.items()) {
        // Numbers pass, and any other item must be a list one level deeper, so a string, boolean,
        // null or object anywhere refuses the whole value. An empty array passes.
        if (item.is_number()) continue;
        if (!is_stated_list(item, level + 1)) return false;
    }
    return true;
}

// The list syntax of questions: numbers and nested lists separated by commas,
// a comma allowed before "]". Refuses a list entered at depth 4 or more.
class LenientListReader {
public:
    // Holds only a view, so the text must outlive the reader.
    explicit LenientListReader(std::string_view text) : text_(text) {}

    // The text must begin with "[" with no white space before it, and nothing may follow the
    // closing bracket, not even white space; read_stated_list trims the text before calling this.
    std::optional<JsonValue> read_all() {
        if (at_end() || peek() != '[') return std::nullopt;
        ++pos_;
        auto list = read_list(0);
        if (!list || !at_end()) return std::nullopt;
        return list;
    }

private:
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return text_[pos_]; }

    // Stops at an invalid UTF-8 sequence as well as at non-space, leaving that byte for the list
    // reader to reject.
    void skip_white_space() {
        while (!at_end()) {
            const unicode::Decoded d = unicode::decode_at(text_, pos_);
            if (!unicode::is_white_space(d.code_point) || !d.valid) return;
            pos_ += d.length;
        }
    }

    // A number's run extends as far as these characters reach, so two numbers with no comma or
    // space between them form one run, which parse_float_text then reads or refuses.
    static bool number_char(char c) {
        return (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
    }

    // Called after the "[" of a list at `depth`.
    std::optional<JsonValue> read_list(std::size_t depth) {
        // The outermost list is depth 0, so four nested "[" are read and a fifth is refused here.
        if (depth >= 4) return std::nullopt;
        JsonValue list = JsonValue::array();
        std::size_t count = 0;
        while (true) {
            skip_white_space();
            if (at_end()) return std::nullopt;
            // A "]" here closes an empty list or follows a trailing comma, so "[1,]" reads as [1].
            if (peek() == ']') {
                ++pos_;
                return list;
            }
            if (peek() == '[') {
                ++pos_;
                auto inner = read_list(depth + 1);
                if (!inner) return std::nullopt;
                list.push_back(std::move(*inner));
            } else {
                const std::size_t start = pos_;
                while (!at_end() && number_char(peek())) ++pos_;
                // Any character that cannot start a number or a list, such as a letter or "(",
                // refuses the text.
                if (pos_ == start) return std::nullopt;
                const auto x = parse_float_text(text_.substr(start, pos_ - start));
                // NaN and infinities are refused even when parse_float_text accepts them.
                if (!x || !std::isfinite(*x)) return std::nullopt;
                list.push_back(JsonValue::number(*x));
            }
            // The count is checked after the push, so a list may hold exactly the limit, and one
            // item more refuses it.
            if (++count > stated_list_max_items) return std::nullopt;
            skip_white_space();
            if (at_end()) return std::nullopt;
            if (peek() == ',') {
                ++pos_;
                continue;
            }
            if (peek() == ']') {
                ++pos_;
                return list;
            }
            // Any other character after an item is refused; for example, "[1 2]" fails because no
            // comma separates the numbers.
            return std::nullopt;
        }
    }

    std::string_view text_;
    std::size_t pos_ = 0;
};

}  // namespace zv::stated_lists

namespace zv {

std::optional<JsonValue> read_stated_list(std::string_view text) {
    const std::string_view trimmed = unicode::trim_white_space(text);
    std::string rewritten;
    std::string_view to_read = trimmed;
    // Only an outermost pair of parentheses is rewritten: "(1, 2)" becomes "[1, 2]". Inner
    // parentheses stay and are refused by both readers.
    if (trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')') {
        rewritten = "[" + std::string(trimmed.substr(1, trimmed.size() - 2)) + "]";
        to_read = rewritten;
    }
    std::optional<JsonValue> value;
    // Strict JSON is tried first, and the lenient reader runs only when it fails. Either result
    // must still pass is_stated_list, so JSON strings or objects are refused.
    if (auto parsed = parse_json(to_read)) {
        value = std::move(*parsed);
    } else {
        value = stated_lists::LenientListReader(to_read).read_all();
    }
    if (!value || !stated_lists::is_stated_list(*value, 1)) return std::nullopt;
    return value;
}

// The two values must have the same nesting shape and length, and numbers are compared with
// close_values at its default tolerance. A number against an array, or any non-number leaf, is
// unequal.
bool numeric_values_equal(const JsonValue& a, const JsonValue& b) {
    if (a.is_array() && b.is_array()) {
        const auto& x = a.items();
        const auto& y = b.items();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!numeric_values_equal(x[i], y[i])) return false;
        return true;
    }
    if (a.is_number() && b.is_number()) return close_values(a.number_as_double(), b.number_as_double());
    return false;
}

}  // namespace zv
