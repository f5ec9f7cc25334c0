// Compact and indented JSON text. Numbers keep their literal text; strings are
// escaped minimally and always come out as valid UTF-8.
#include "utf8_sequence.hpp"
#include "zv/json/json.hpp"

namespace zv {
namespace {

// Escapes s as a quoted JSON string. Bytes below 0x80 are escaped only where JSON requires it, and
// higher bytes must form a well-formed UTF-8 sequence.
void write_string(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        if (b >= 0x80) {
            const std::size_t n = json_detail::utf8_sequence_length(s, i);
            // A malformed byte becomes one replacement character, and scanning resumes at the next
            // byte. A valid sequence of length n is copied unchanged.
            if (n == 0) {
                out += "\xEF\xBF\xBD";  // U+FFFD stands in for each malformed byte
                ++i;
            } else {
                out.append(s, i, n);
                i += n;
            }
            continue;
        }
        switch (b) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        case '\b': out += "\\b"; break;
        case '\f': out += "\\f"; break;
        default:
            if (b < 0x20) {
                out += "\\u00";
                out.push_back(hex[b >> 4]);
                out.push_back(hex[b & 0xF]);
            } else {
                out.push_back(static_cast<char>(b));
            }
        }
        ++i;
    }
    out.push_back('"');
}

// indent < 0: compact.
void write_value(std::string& out, const JsonValue& v, int indent, int level) {
    // In compact mode this does nothing. Otherwise it writes a newline and indent * at_level
    // spaces.
    const auto newline = [&](int at_level) {
        if (indent < 0) return;
        out.push_back('\n');
        out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(at_level), ' ');
    };
    switch (v.type()) {
    case JsonType::Null: out += "null"; return;
    case JsonType::Bool: out += v.as_bool() ? "true" : "false"; return;
    case JsonType::Number: out += v.number_text(); return;
    case JsonType::String: write_string(out, v.as_string()); return;
    case JsonType::Array: {
        const auto& items = v.items();
        // Empty containers stay "[]" or "{}" on one line even when indented.
        if (items.empty()) {
            out += "[]";
            return;
        }
        out.push_back('[');
        for (std::size_t i = 0; i < items.size(); ++i) {
            // The comma goes before the newline. With indent 2, [1,[2]] comes out as "[\n  1,\n
            // [\n    2\n  ]\n]".
            if (i > 0) out.push_back(',');
            newline(level + 1);
            write_value(out, items[i], indent, level + 1);
        }
        newline(level);
        out.push_back(']');
        return;
    }
    case JsonType::Object: {
        const auto& members = v.members();
        if (members.empty()) {
            out += "{}";
            return;
        }
        out.push_back('{');
        for (std::size_t i = 0; i < members.size(); ++i) {
            if (i > 0) out.push_back(',');
            newline(level + 1);
            write_string(out, members[i].name);
            // Member names go through write_string like values. Indented output adds a space after
            // the colon.
            out += indent < 0 ? ":" : ": ";
            write_value(out, members[i].value, indent, level + 1);
        }
        newline(level);
        out.push_back('}');
        return;
    }
    }
}

}  // namespace

std::string write_json(const JsonValue& value) {
    std::string out;
    // An indent of -1 selects compact mode.
    write_value(out, value, -1, 0);
    return out;
}

std::string write_json_indented(const JsonValue& value, int indent) {
    std::string out;
    // A negative indent is clamped to 0, which still puts each item on its own line, just without
    // spaces.
    write_value(out, value, indent < 0 ? 0 : indent, 0);
    return out;
}

}  // namespace zv
