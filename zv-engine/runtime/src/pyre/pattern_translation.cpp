// Rewrites the few constructs whose meaning differs between Python's pattern
// syntax and the engine's; everything else passes through for the engine.
#include <zv/pyre/compiled_pattern.hpp>
#include <zv/unicode/unicode.hpp>

#include <cstddef>
#include <string>
#include <string_view>

namespace zv {
namespace pattern_translation {

// The text between "{" and the next "}" when it forms a counted repetition:
// "m", "m,", "m,n" or ",n". Returned as the engine writes it.
std::optional<std::string> counted_repetition(std::string_view inside) {
    const std::size_t comma = inside.find(',');
    if (comma == std::string_view::npos) {
        if (unicode::all_ascii_digits(inside)) return std::string(inside);
        return std::nullopt;
    }
    const std::string_view low = inside.substr(0, comma);
    const std::string_view high = inside.substr(comma + 1);
    if (low.empty()) {
        // Python's "{,n}" means "{0,n}"; the engine reads "{,n}" literally.
        if (unicode::all_ascii_digits(high)) return "0," + std::string(high);
        return std::nullopt;
    }
    if (!unicode::all_ascii_digits(low)) return std::nullopt;
    if (high.empty() || unicode::all_ascii_digits(high)) return std::string(inside);
    return std::nullopt;
}

}  // namespace pattern_translation

Result<std::string> translate_pattern(std::string_view text) {
    std::string out;
    out.reserve(text.size() + 8);
    bool in_class = false;
    std::size_t i = 0;
    // The bytes of the character at `at` (an ill-formed byte is one character).
    auto char_bytes = [&](std::size_t at) {
        const auto d = unicode::decode_at(text, at);
        return text.substr(at, d.length);
    };
    while (i < text.size()) {
        const std::string_view ch = char_bytes(i);
        const char c = ch.size() == 1 ? ch[0] : '\0';
        if (c == '\\') {
            if (i + 1 >= text.size()) return Failure(regex_error("bad escape (end of pattern)"));
            const std::string_view next = char_bytes(i + 1);
            if (!in_class && next == "Z") {
                out += "\\z";  // Python's \Z is the very end, the engine's \z
            } else {
                out += '\\';
                out += next;
            }
            i += 1 + next.size();
            continue;
        }
        if (in_class) {
            if (c == '[') {
                out += "\\[";  // the engine would read "[:" as a POSIX class
            } else {
                out += ch;
                if (c == ']') in_class = false;
            }
            i += ch.size();
            continue;
        }
        switch (c) {
            case '$':
                // Only at the very end or before a final newline, whatever the
                // multi-line option says.
                out += "(?:\\z|(?=\\n\\z))";
                ++i;
                break;
            case '[':
                out += '[';
                in_class = true;
                ++i;
                if (i < text.size() && text[i] == '^') {
                    out += '^';
                    ++i;
                }
                if (i < text.size() && text[i] == ']') {
                    out += "\\]";  // a "]" in first place is a literal
                    ++i;
                }
                break;
            case '{': {
                const std::size_t close = text.find('}', i + 1);
                std::optional<std::string> counted;
                if (close != std::string_view::npos)
                    counted = pattern_translation::counted_repetition(text.substr(i + 1, close - i - 1));
                if (counted) {
                    out += '{';
                    out += *counted;
                    out += '}';
                    i = close + 1;
                } else {
                    out += "\\{";
                    ++i;
                }
                break;
            }
            case '}':
                out += "\\}";
                ++i;
                break;
            default:
                out += ch;
                i += ch.size();
                break;
        }
    }
    return out;
}

}  // namespace zv
