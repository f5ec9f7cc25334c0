// Debug lines of the question reader.
#include "zv/ask/ask_debug.hpp"

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "zv/ask/ask_question.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::ask_debug {

// Formats one debug line per candidate reading and writes it to stderr, but only when ZV_ASK_DEBUG
// is exactly "1". Each line pads the key to key_width code points and right-aligns the score in
// score_width columns with three decimals. It then gives completeness, the needs and doubts as
// lists of escaped quoted strings, the unread count and the target as Some(...) or None.
// write_ask_debug writes at most debug_max_lines candidates, in the order it is given.
constexpr std::size_t key_width = 40;
constexpr std::size_t score_width = 7;

std::string quoted(std::string_view text) {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out = "\"";
    for (const char32_t c : unicode::code_points(text)) {
        switch (c) {
        case U'"': out += "\\\""; break;
        case U'\\': out += "\\\\"; break;
        case U'\n': out += "\\n"; break;
        case U'\r': out += "\\r"; break;
        case U'\t': out += "\\t"; break;
        case U'\0': out += "\\0"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                out += "\\u{";
                if (c >= 0x10) out.push_back(hex[c >> 4]);
                out.push_back(hex[c & 0xF]);
                out += "}";
            } else {
                unicode::append_utf8(out, c);
            }
        }
    }
    out += "\"";
    return out;
}

std::string list_text(std::span<const std::string> texts) {
    std::string out = "[";
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (i > 0) out += ", ";
        out += quoted(texts[i]);
    }
    return out + "]";
}

// For example, 0.5 gives "0.500", which is padded to "  0.500". A failed conversion gives an empty
// text, padded to seven spaces. Longer texts are never cut.
std::string score_text(float score) {
    char buffer[64];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(score),
                                       std::chars_format::fixed, 3);
    std::string text(buffer, written.ec == std::errc() ? written.ptr : buffer);
    if (text.size() < score_width) text.insert(0, score_width - text.size(), ' ');
    return text;
}

}  // namespace zv::ask_debug

namespace zv {

bool ask_debug_enabled() {
    const char* value = std::getenv("ZV_ASK_DEBUG");
    return value != nullptr && std::string_view(value) == "1";
}

std::string ask_debug_line(const CapabilityReading& reading) {
    namespace ad = ask_debug;
    std::string line = reading.key;
    const std::size_t chars = unicode::count_code_points(reading.key);
    // Padding counts code points rather than bytes, so keys with non-ASCII letters line up. Keys
    // of 40 or more code points get no padding.
    if (chars < ad::key_width) line.append(ad::key_width - chars, ' ');
    line += " score " + ad::score_text(reading.score);
    line += " complete ";
    line += reading.complete() ? "true" : "false";
    line += " needs " + ad::list_text(reading.needs);
    line += " unread " + std::to_string(reading.unread);
    line += " doubt " + ad::list_text(reading.doubts);
    line += " target ";
    line += reading.target ? "Some(" + ad::quoted(*reading.target) + ")" : "None";
    line += "\n";
    return line;
}

void write_ask_debug(std::span<const CapabilityReading> candidates) {
    for (std::size_t i = 0; i < candidates.size() && i < debug_max_lines; ++i) {
        const std::string line = ask_debug_line(candidates[i]);
        std::fwrite(line.data(), 1, line.size(), stderr);
    }
}

}  // namespace zv
