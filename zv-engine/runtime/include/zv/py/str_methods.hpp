// The methods of str values, called by name on a Str receiver's text.
// Every length, position and index counts characters (Unicode scalar
// values), never bytes; no method changes its receiver.
#pragma once

#include <zv/py/size_limits.hpp>
#include <zv/py/method_args.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace zv {


// The method `name` of a str with the receiver text `text`: upper, lower,
// capitalize, title, strip, lstrip, rstrip, split, splitlines, join, replace,
// find, index, count, startswith, endswith, ljust, rjust, center, zfill,
// isdigit, isascii, isalpha, isupper, islower, isspace. Any other name fails
// with Unsupported "str.{name}". ("translate" is translate_text.)
Result<RuntimeValue> text_method(std::string_view text, std::string_view name, MethodArgs args);

// The text of the argument at `position`: Type "missing argument" when it is
// absent, Type "a str is required" when it is not a Str. The view lives as
// long as the argument.
Result<std::string_view> text_argument(MethodArgs args, std::size_t position);

// The search window of count, find, index, startswith and endswith, read from
// the second and third arguments (start and end).
struct TextWindow {
    std::int64_t start = 0;  // character index of the window in the receiver
    std::string_view text;   // the characters start .. end - 1
};

// nullopt when the end lies before the start (no window).
Result<std::optional<TextWindow>> text_window(std::string_view text, MethodArgs args);

// The str method "translate": each character looked up as the key Int(code
// point) in a Dict table; None drops it, a Str replaces it, an Int gives the
// character with that code point.
Result<RuntimeValue> translate_text(std::string_view text, const RuntimeValue& table);

}  // namespace zv
