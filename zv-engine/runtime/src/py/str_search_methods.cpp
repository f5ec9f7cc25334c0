// find, index, count, startswith and endswith, and the search window they
// read from their start and end arguments. Positions count characters; the
// window turns its character bounds into byte offsets once.
#include "str_methods_internal.hpp"

#include <zv/py/convert.hpp>
#include <zv/py/str_methods.hpp>
#include <zv/unicode/unicode.hpp>

#include <algorithm>

namespace zv {

namespace str_search_methods {

enum class Bound { Start, End };

// One bound of the window as a character index; n is the receiver's length.
Result<std::int64_t> window_bound(const RuntimeValue& arg, std::int64_t n, Bound bound) {
    if (arg.is(ValueKind::None)) return bound == Bound::Start ? 0 : n;
    const std::int64_t v = TRY(value_to_i64(arg));
    // A start past the end stays past it (n + 1), so that even the empty
    // text is not found there.
    if (v < 0) return std::max<std::int64_t>(n + v, 0);
    return std::min<std::int64_t>(v, n + 1);
}

enum class Side { Start, End };

// Character index of the first occurrence of sub in the window, or -1.
Result<std::int64_t> find_position(std::string_view text, MethodArgs args) {
    const std::string_view sub = TRY(text_argument(args, 0));
    const std::optional<TextWindow> window = TRY(text_window(text, args));
    if (!window) return -1;
    if (sub.empty()) return window->start;
    const std::size_t hit = str_detail::find_bytes(window->text, sub, 0);
    if (hit == std::string_view::npos) return -1;
    return window->start + static_cast<std::int64_t>(unicode::count_code_points(window->text.substr(0, hit)));
}

bool has_affix(std::string_view text, std::string_view affix, Side side) {
    return side == Side::Start ? text.starts_with(affix) : text.ends_with(affix);
}

Result<RuntimeValue> affix_test(std::string_view text, MethodArgs args, Side side) {
    if (args.size() < 2 && (args.empty() || !args[0].is(ValueKind::Tuple))) {
        const std::string_view affix = TRY(text_argument(args, 0));
        return bool_value(has_affix(text, affix, side));
    }
    const std::optional<TextWindow> window = TRY(text_window(text, args));
    if (!window) return bool_value(false);
    // A tuple's candidates are tried in order; a candidate that is not a str
    // fails only when it is reached.
    const std::span<const RuntimeValue> candidates =
        args[0].is(ValueKind::Tuple) ? std::span<const RuntimeValue>(args[0].tuple_cell().items) : args.first(1);
    for (const RuntimeValue& candidate : candidates) {
        if (!candidate.is(ValueKind::Str)) return type_error("a str is required");
        if (has_affix(window->text, candidate.as_str(), side)) return bool_value(true);
    }
    return bool_value(false);
}

}  // namespace str_search_methods

Result<std::optional<TextWindow>> text_window(std::string_view text, MethodArgs args) {
    if (args.size() < 2) return TextWindow{0, text};
    const auto n = static_cast<std::int64_t>(unicode::count_code_points(text));
    const std::int64_t start = TRY(str_search_methods::window_bound(args[1], n, str_search_methods::Bound::Start));
    std::int64_t end = n;
    if (args.size() >= 3) end = TRY(str_search_methods::window_bound(args[2], n, str_search_methods::Bound::End));
    end = std::min(end, n);
    if (end < start) return std::nullopt;
    if (static_cast<std::size_t>(n) == text.size())
        return TextWindow{start, text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start))};
    const std::size_t begin_byte = unicode::byte_offset_of(text, static_cast<std::size_t>(start));
    const std::string_view rest = text.substr(begin_byte);
    const std::size_t length = unicode::byte_offset_of(rest, static_cast<std::size_t>(end - start));
    return TextWindow{start, rest.substr(0, length)};
}

namespace str_detail {

Result<RuntimeValue> str_find(std::string_view text, MethodArgs args) {
    return int_value(TRY(str_search_methods::find_position(text, args)));
}

Result<RuntimeValue> str_index(std::string_view text, MethodArgs args) {
    const std::int64_t position = TRY(str_search_methods::find_position(text, args));
    if (position < 0) return value_error("substring not found");
    return int_value(position);
}

Result<RuntimeValue> str_count(std::string_view text, MethodArgs args) {
    const std::string_view sub = TRY(text_argument(args, 0));
    const std::optional<TextWindow> window = TRY(text_window(text, args));
    if (!window) return int_value(0);
    if (sub.empty()) return int_value(static_cast<std::int64_t>(unicode::count_code_points(window->text)) + 1);
    std::int64_t count = 0;
    for (std::size_t at = 0; (at = find_bytes(window->text, sub, at)) != std::string_view::npos; at += sub.size())
        ++count;
    return int_value(count);
}

Result<RuntimeValue> str_startswith(std::string_view text, MethodArgs args) {
    return str_search_methods::affix_test(text, args, str_search_methods::Side::Start);
}

Result<RuntimeValue> str_endswith(std::string_view text, MethodArgs args) {
    return str_search_methods::affix_test(text, args, str_search_methods::Side::End);
}

}  // namespace str_detail

}  // namespace zv
