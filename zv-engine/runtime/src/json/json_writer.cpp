// Compact and indented JSON text. Numbers keep their literal text; strings are
// escaped minimally and always come out as valid UTF-8.
#include "zv/json/json.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace json_writer {

// Wraps s in quotes and escapes only quotes, backslashes and control bytes below 0x20, so the text
// between the quotes is valid UTF-8 whatever bytes s holds.
void write_string(std::string& out, std::string_view s) {
    static constexpr char hex[] = "0123456789abcdef";
    out.push_back('"');
    std::size_t i = 0;
    while (i < s.size()) {
        const auto b = static_cast<unsigned char>(s[i]);
        // Non-ASCII bytes go through the decoder: a valid sequence is copied as is, and an invalid
        // one becomes U+FFFD, with i advanced by the decoder's length either way.
        if (b >= 0x80) {
            // U+FFFD stands in for each malformed byte.
            const unicode::Decoded d = unicode::decode_multibyte(s, i);
            if (d.valid)
                out.append(s, i, d.length);
            else
                unicode::append_utf8(out, unicode::replacement_character);
            i += d.length;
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

// The items of an array or the members of an object between their brackets,
// each on a line of its own when indented; write_item(i) writes item i.
template <class WriteItem>
void write_items(std::string& out, char open, char close, std::size_t count, int indent, int level,
                 WriteItem write_item) {
    // Empty containers come out as "[]" or "{}" with no line break, even when indenting.
    if (count == 0) {
        out.push_back(open);
        out.push_back(close);
        return;
    }
    // When compact (indent < 0) this adds nothing. Otherwise it starts a new line indented by
    // indent × at_level spaces.
    const auto newline = [&](int at_level) {
        if (indent < 0) return;
        out.push_back('\n');
        out.append(static_cast<std::size_t>(indent) * static_cast<std::size_t>(at_level), ' ');
    };
    out.push_back(open);
    for (std::size_t i = 0; i < count; ++i) {
        // The comma goes before the line break, so it ends the previous item's line. With indent 2
        // at level 0, [1,2] becomes "[\n  1,\n  2\n]".
        if (i > 0) out.push_back(',');
        newline(level + 1);
        write_item(i);
    }
    // The closing bracket lines up with the container's own level.
    newline(level);
    out.push_back(close);
}

// indent < 0: compact.
void write_value(std::string& out, const JsonValue& v, int indent, int level) {
    switch (v.type()) {
    case JsonType::Null: out += "null"; return;
    case JsonType::Bool: out += v.as_bool() ? "true" : "false"; return;
    case JsonType::Number: out += v.number_text(); return;
    case JsonType::String: write_string(out, v.as_string()); return;
    case JsonType::Array: {
        const auto& items = v.items();
        write_items(out, '[', ']', items.size(), indent, level,
                    [&](std::size_t i) { write_value(out, items[i], indent, level + 1); });
        return;
    }
    case JsonType::Object: {
        const auto& members = v.members();
        write_items(out, '{', '}', members.size(), indent, level, [&](std::size_t i) {
            write_string(out, members[i].name);
            // Indented output puts a space after the colon; compact output does not.
            out += indent < 0 ? ":" : ": ";
            write_value(out, members[i].value, indent, level + 1);
        });
        return;
    }
    }
}

}  // namespace json_writer

std::string write_json(const JsonValue& value) {
    std::string out;
    // An indent of -1 selects compact output with no line breaks.
    json_writer::write_value(out, value, -1, 0);
    return out;
}

std::string write_json_indented(const JsonValue& value, int indent) {
    std::string out;
    // A negative indent is clamped to 0, which still breaks lines but adds no spaces. It does not
    // give compact output.
    json_writer::write_value(out, value, indent < 0 ? 0 : indent, 0);
    return out;
}

}  // namespace zv
