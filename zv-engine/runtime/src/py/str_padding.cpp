// ljust, rjust, center and zfill. The width comes from the caller, so the
// size of the result is checked against the limit before it is built.
#include "str_methods_internal.hpp"

#include <zv/py/convert.hpp>
#include <zv/py/str_methods.hpp>
#include <zv/unicode/unicode.hpp>

#include <string>

namespace zv::str_detail {

namespace str_padding {

enum class Align { Left, Right, Center };

struct Padding {
    std::int64_t left = 0;
    std::int64_t right = 0;
};

// Appends `count` copies of one encoded character.
void append_fill(std::string& out, std::string_view fill, std::int64_t count) {
    if (fill.size() == 1) {
        out.append(static_cast<std::size_t>(count), fill[0]);
        return;
    }
    for (std::int64_t i = 0; i < count; ++i) out += fill;
}

// Whether the text with `pad` extra characters of `fill_bytes` bytes each
// stays within the limit.
bool padded_size_allowed(std::size_t text_bytes, std::int64_t pad, std::size_t fill_bytes) {
    if (text_bytes > kTextByteLimit) return false;
    return static_cast<std::uint64_t>(pad) <= (kTextByteLimit - text_bytes) / fill_bytes;
}

Result<RuntimeValue> justify(std::string_view text, MethodArgs args, Align align) {
    if (args.empty()) return type_error("width");
    const std::int64_t width = TRY(value_to_i64(args[0]));
    // Only the first character of the fill text counts; none means a space.
    std::string_view fill = " ";
    if (args.size() >= 2) {
        const std::string_view fill_text = TRY(text_argument(args, 1));
        if (!fill_text.empty()) fill = fill_text.substr(0, unicode::byte_offset_of(fill_text, 1));
    }
    const auto n = static_cast<std::int64_t>(unicode::count_code_points(text));
    if (width <= n) return str_value(text);
    const std::int64_t pad = width - n;
    if (!padded_size_allowed(text.size(), pad, fill.size())) return text_too_large_error();

    Padding padding;
    switch (align) {
        case Align::Left: padding.right = pad; break;
        case Align::Right: padding.left = pad; break;
        case Align::Center:
            // An odd padding with an odd width puts the extra character on the left.
            padding.left = pad / 2 + (pad & width & 1);
            padding.right = pad - padding.left;
            break;
    }
    std::string out;
    out.reserve(text.size() + static_cast<std::size_t>(pad) * fill.size());
    append_fill(out, fill, padding.left);
    out += text;
    append_fill(out, fill, padding.right);
    return str_value(std::move(out));
}

}  // namespace str_padding

Result<RuntimeValue> str_ljust(std::string_view text, MethodArgs args) {
    return str_padding::justify(text, args, str_padding::Align::Left);
}
Result<RuntimeValue> str_rjust(std::string_view text, MethodArgs args) {
    return str_padding::justify(text, args, str_padding::Align::Right);
}
Result<RuntimeValue> str_center(std::string_view text, MethodArgs args) {
    return str_padding::justify(text, args, str_padding::Align::Center);
}

// Zeros go after a leading sign, so "-42" widened to 5 is "-0042".
Result<RuntimeValue> str_zfill(std::string_view text, MethodArgs args) {
    if (args.empty()) return type_error("zfill");
    const std::int64_t width = TRY(value_to_i64(args[0]));
    const auto n = static_cast<std::int64_t>(unicode::count_code_points(text));
    if (width <= n) return str_value(text);
    const std::int64_t pad = width - n;
    if (!str_padding::padded_size_allowed(text.size(), pad, 1)) return text_too_large_error();

    const std::size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    std::string out;
    out.reserve(text.size() + static_cast<std::size_t>(pad));
    out += text.substr(0, sign);
    out.append(static_cast<std::size_t>(pad), '0');
    out += text.substr(sign);
    return str_value(std::move(out));
}

}  // namespace zv::str_detail
