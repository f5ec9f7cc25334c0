/*
 * Formats a RuntimeError as text: the kind's name, then, for kinds that carry a message, the
 * message in parentheses and double quotes with backslash escapes. error_kind_has_message decides
 * whether the message appears, and format_runtime_error walks the message with leading_code_point
 * to find control characters. For example, ZeroDivision gives just ZeroDivision, while a Value
 * error with message a"b gives Value("a\"b").
 */
#include <zv/base/result.hpp>

#include <cstdint>
#include <cstdio>

namespace zv {

// ZeroDivision, Overflow and Index are written by name alone, so any message they hold is dropped.
bool error_kind_has_message(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::ZeroDivision:
        case ErrorKind::Overflow:
        case ErrorKind::Index:
            return false;
        default:
            return true;
    }
}

std::string_view error_kind_name(ErrorKind kind) {
    switch (kind) {
        case ErrorKind::Value: return "Value";
        case ErrorKind::ZeroDivision: return "ZeroDivision";
        case ErrorKind::Overflow: return "Overflow";
        case ErrorKind::Type: return "Type";
        case ErrorKind::Key: return "Key";
        case ErrorKind::Index: return "Index";
        case ErrorKind::Unsupported: return "Unsupported";
        case ErrorKind::Other: return "Other";
    }
    // Reached only for a value that matches none of the listed enumerators.
    return "Other";
}

namespace runtime_error {

// Decodes the code point starting at text[i] for the control-character test;
// only C0, DEL and C1 controls are escaped, everything else is copied.
std::uint32_t leading_code_point(std::string_view text, std::size_t i, std::size_t& length) {
    const auto b0 = static_cast<unsigned char>(text[i]);
    // A lead byte 0xC2 with a byte after it is read as a two-byte character U+0080..U+00BF, so the
    // C1 controls U+0080..U+009F can be tested as one code point; any other byte is returned alone
    // with length 1.
    if (b0 == 0xC2 && i + 1 < text.size()) {
        length = 2;
        return static_cast<unsigned char>(text[i + 1]);  // U+0080..U+00BF
    }
    length = 1;
    return b0;
}

}  // namespace runtime_error

std::string format_runtime_error(const RuntimeError& error) {
    std::string out(error_kind_name(error.kind));
    if (!error_kind_has_message(error.kind)) return out;
    out += "(\"";
    const std::string_view text = error.message;
    for (std::size_t i = 0; i < text.size();) {
        std::size_t length = 1;
        const std::uint32_t cp = runtime_error::leading_code_point(text, i, length);
        switch (cp) {
            case '\\': out += "\\\\"; break;
            case '"': out += "\\\""; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) {
                    char buffer[16];
                    std::snprintf(buffer, sizeof buffer, "\\u{%x}", static_cast<unsigned>(cp));
                    out += buffer;
                } else {
                    // Copies all length bytes, so a two-byte C2 sequence that is not a control
                    // stays whole.
                    out.append(text.substr(i, length));
                }
        }
        i += length;
    }
    out += "\")";
    return out;
}

}  // namespace zv
