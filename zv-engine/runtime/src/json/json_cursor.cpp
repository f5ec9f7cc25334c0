// Strict RFC 8259 grammar, read value by value. Errors carry the byte offset
// of the offending character; line and column are worked out only when a
// document fails.
#include "zv/json/json_cursor.hpp"

#include "number_scan.hpp"
#include "zv/base/result.hpp"
#include "zv/unicode/unicode.hpp"

#include <utility>

namespace zv {

namespace json_cursor {

// Value of one hexadecimal digit in either case, or -1.
int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace json_cursor

// Works out line and column by rescanning the text from the start up to offset: each '\n' before
// it adds one to the line and moves line_start past it. The counts are added to JsonParseError's
// initial values. Offsets past the end are clamped by the size checks.
JsonParseError JsonCursor::error_at(std::size_t offset, std::string message) const {
    JsonParseError e;
    e.message = std::move(message);
    e.offset = offset;
    std::size_t line_start = 0;
    for (std::size_t i = 0; i < offset && i < text_.size(); ++i) {
        if (text_[i] == '\n') {
            ++e.line;
            line_start = i + 1;
        }
    }
    // Columns count code points: every byte that is not a continuation byte.
    for (std::size_t i = line_start; i < offset && i < text_.size(); ++i)
        if ((static_cast<unsigned char>(text_[i]) & 0xC0) != 0x80) ++e.column;
    return e;
}

std::unexpected<JsonParseError> JsonCursor::fail(std::size_t offset, std::string message) const {
    return std::unexpected(error_at(offset, std::move(message)));
}

// "expected X", noting when the document simply ran out.
std::unexpected<JsonParseError> JsonCursor::expecting(std::string_view what) const {
    // For example: "expected ':' after the member name, found the end of the input".
    std::string message = "expected ";
    message += what;
    if (at_end()) message += ", found the end of the input";
    return fail(pos_, std::move(message));
}

// Skips only the four white-space characters JSON allows; other blanks such as form feed stop the
// skip.
void JsonCursor::skip_space() {
    while (!at_end()) {
        const char c = text_[pos_];
        if (c != ' ' && c != '\t' && c != '\n' && c != '\r') break;
        ++pos_;
    }
}

JsonRead<void> JsonCursor::begin_document() {
    // The UTF-8 byte order mark is rejected only when reading starts at offset 0.
    if (pos_ == 0 && text_.starts_with("\xEF\xBB\xBF")) return fail(0, "a byte order mark is not allowed");
    skip_space();
    return {};
}

JsonRead<void> JsonCursor::end_document() {
    skip_space();
    if (pos_ != text_.size()) return fail(pos_, "unexpected data after the JSON value");
    return {};
}

// Decides from the first character alone and consumes nothing but white space. For t, f and n the
// literal itself is not checked here, so a misspelling is reported when the value is read.
std::optional<JsonType> JsonCursor::peek_type() {
    skip_space();
    switch (peek()) {
    case '{': return JsonType::Object;
    case '[': return JsonType::Array;
    case '"': return JsonType::String;
    case 't':
    case 'f': return JsonType::Bool;
    case 'n': return JsonType::Null;
    default:
        if (peek() == '-' || unicode::is_ascii_digit(peek())) return JsonType::Number;
        return std::nullopt;
    }
}

// Recursion depth is bounded by the json_max_depth check in enter. Object members are appended in
// document order and duplicate names are all kept.
JsonRead<JsonValue> JsonCursor::read_value() {
    skip_space();
    switch (peek()) {
    case '{': {
        TRY_STATUS(begin_object());
        JsonValue result = JsonValue::object();
        // next_member yields nullopt at the closing brace, which ends the loop; TRY returns early
        // on any error.
        while (auto name = TRY(next_member())) {
            JsonValue member = TRY(read_value());
            result.append_member(std::move(*name), std::move(member));
        }
        return result;
    }
    case '[': {
        TRY_STATUS(begin_array());
        JsonValue result = JsonValue::array();
        while (TRY(next_item())) result.push_back(TRY(read_value()));
        return result;
    }
    case '"': return JsonValue::string(TRY(read_string()));
    case 't': return literal("true", JsonValue::boolean(true));
    case 'f': return literal("false", JsonValue::boolean(false));
    case 'n': return literal("null", JsonValue());
    default:
        if (peek() == '-' || unicode::is_ascii_digit(peek())) return number();
        return expecting("a value");
    }
}

// Skips by building and discarding the value, so every grammar check still applies.
JsonRead<void> JsonCursor::skip_value() {
    TRY(read_value());
    return {};
}

// Compares exact bytes, so "True" or "tru" fail here. Trailing letters, as in "truex", are left
// for the next read to reject.
JsonRead<JsonValue> JsonCursor::literal(std::string_view word, JsonValue value) {
    if (text_.substr(pos_, word.size()) != word) return fail(pos_, "invalid literal (expected true, false or null)");
    pos_ += word.size();
    return value;
}

// pos_ is set to where the scan stopped before the fault is examined, so errors point there. For
// example, "-x" fails at the x, and "01" fails at the 1.
JsonRead<JsonValue> JsonCursor::number() {
    using json_detail::NumberFault;
    const std::size_t start = pos_;
    const json_detail::NumberScan scan = json_detail::scan_number(text_, start);
    pos_ = scan.end;
    switch (scan.fault) {
    case NumberFault::None: break;
    case NumberFault::NoIntegerDigit: return expecting("a digit after '-'");
    case NumberFault::LeadingZero: return fail(pos_, "leading zeros are not allowed in a number");
    case NumberFault::NoFractionDigit: return expecting("a digit after '.'");
    case NumberFault::NoExponentDigit: return expecting("a digit in the exponent");
    }
    // The scan found no fault over exactly this span, so number_literal's own grammar check
    // passes.
    return *JsonValue::number_literal(text_.substr(start, pos_ - start));
}

// Four hex digits at pos_ (just after "\u"); -1 when they are not.
int JsonCursor::hex4() const {
    // Fewer than four bytes left counts as invalid.
    if (text_.size() - pos_ < 4) return -1;
    int v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const int h = json_cursor::hex_value(text_[pos_ + i]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

// pos_ at the backslash; appends the escaped character.
JsonRead<void> JsonCursor::escape(std::string& out) {
    const std::size_t backslash = pos_;
    ++pos_;
    if (at_end()) return fail(backslash, "unterminated escape sequence");
    const char c = text_[pos_++];
    switch (c) {
    case '"': out.push_back('"'); return {};
    case '\\': out.push_back('\\'); return {};
    case '/': out.push_back('/'); return {};
    case 'b': out.push_back('\b'); return {};
    case 'f': out.push_back('\f'); return {};
    case 'n': out.push_back('\n'); return {};
    case 'r': out.push_back('\r'); return {};
    case 't': out.push_back('\t'); return {};
    case 'u': break;
    default: return fail(backslash, "invalid escape sequence");
    }
    const int first = hex4();
    if (first < 0) return fail(backslash, "invalid \\u escape (expected four hexadecimal digits)");
    pos_ += 4;
    if (first >= 0xDC00 && first <= 0xDFFF)
        return fail(backslash, "a low surrogate \\u escape without a high surrogate before it");
    if (first < 0xD800 || first > 0xDBFF) {
        unicode::append_utf8(out, static_cast<char32_t>(first));
        return {};
    }
    // A high surrogate must be followed at once by an escaped low surrogate.
    if (text_.substr(pos_, 2) != "\\u")
        return fail(backslash, "a high surrogate \\u escape without a low surrogate after it");
    pos_ += 2;
    const int second = hex4();
    if (second < 0) return fail(pos_ - 2, "invalid \\u escape (expected four hexadecimal digits)");
    if (second < 0xDC00 || second > 0xDFFF)
        return fail(backslash, "a high surrogate \\u escape without a low surrogate after it");
    pos_ += 4;
    const char32_t cp = 0x10000 + ((static_cast<char32_t>(first) - 0xD800) << 10) +
                        (static_cast<char32_t>(second) - 0xDC00);
    unicode::append_utf8(out, cp);
    return {};
}

JsonRead<std::string> JsonCursor::read_string() {
    skip_space();
    if (peek() != '"') return expecting("a string");
    const std::size_t quote = pos_;
    ++pos_;
    std::string out;
    while (true) {
        // Copy the run of characters that need no attention in one go.
        const std::size_t run = pos_;
        while (!at_end()) {
            const auto b = static_cast<unsigned char>(text_[pos_]);
            // Stops at a quote, a backslash, a control byte, or any non-ASCII byte, which must be
            // validated as UTF-8.
            if (b == '"' || b == '\\' || b < 0x20 || b >= 0x80) break;
            ++pos_;
        }
        out.append(text_, run, pos_ - run);
        // An unterminated string is reported at its opening quote.
        if (at_end()) return fail(quote, "unterminated string");
        const auto b = static_cast<unsigned char>(text_[pos_]);
        if (b == '"') {
            ++pos_;
            return out;
        }
        if (b == '\\') {
            TRY_STATUS(escape(out));
        } else if (b < 0x20) {
            return fail(pos_, "control character in a string (must be escaped)");
        } else {
            // The validated bytes are copied as they are, not re-encoded.
            const unicode::Decoded d = unicode::decode_multibyte(text_, pos_);
            if (!d.valid) return fail(pos_, "invalid UTF-8 in a string");
            out.append(text_, pos_, d.length);
            pos_ += d.length;
        }
    }
}

// open_ holds one flag per open array or object, recording whether its first item has started. The
// depth limit is checked before the bracket is consumed, so the error points at it.
JsonRead<void> JsonCursor::enter(char open) {
    skip_space();
    if (peek() != open) return expecting(open == '[' ? "'['" : "'{'");
    if (open_.size() >= static_cast<std::size_t>(json_max_depth))
        return fail(pos_, "nesting deeper than " + std::to_string(json_max_depth) + " levels");
    ++pos_;
    open_.push_back(false);
    return {};
}

JsonRead<void> JsonCursor::begin_array() { return enter('['); }
JsonRead<void> JsonCursor::begin_object() { return enter('{'); }

// Whether another item of the innermost open array or object follows;
// consumes the comma before it, or the closing bracket.
JsonRead<bool> JsonCursor::next_in(char close, std::string_view separator_or_close) {
    // Must follow a begin_array or begin_object, since open_.back() is read. The first call
    // accepts only the closing bracket, for an empty container; otherwise it marks the container
    // started and leaves the item to the caller. Later calls need ',' or the close. Thus "[,1]"
    // and "[1,]" both fail in read_value with "expected a value".
    skip_space();
    if (!open_.back()) {
        if (peek() == close) {
            ++pos_;
            open_.pop_back();
            return false;
        }
        open_.back() = true;
        return true;
    }
    if (peek() == ',') {
        ++pos_;
        skip_space();
        return true;
    }
    if (peek() == close) {
        ++pos_;
        open_.pop_back();
        return false;
    }
    return expecting(separator_or_close);
}

JsonRead<bool> JsonCursor::next_item() { return next_in(']', "',' or ']'"); }

// On success, the name has been read, the ':' consumed, and pos_ left at the start of the member's
// value.
JsonRead<std::optional<std::string>> JsonCursor::next_member() {
    if (!TRY(next_in('}', "',' or '}'"))) return std::optional<std::string>();
    // Unquoted names, as in {a:1}, fail here.
    if (peek() != '"') return expecting("a member name in double quotes");
    std::string name = TRY(read_string());
    skip_space();
    if (peek() != ':') return expecting("':' after the member name");
    ++pos_;
    skip_space();
    return std::optional<std::string>(std::move(name));
}

}  // namespace zv
