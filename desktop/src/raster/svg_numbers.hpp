// Numbers in figure documents made safe for the SVG renderer: a value of a
// position, size or shape attribute keeps every number it holds unless the
// number lies beyond +-100000 or is not finite, so that no absurd coordinate
// reaches the renderer.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace desktop {

// The numbers beyond this magnitude are clamped to it.
inline constexpr double svg_number_limit = 100000.0;

// The value with each number token rewritten: digits and points collect into
// a token; a sign opens one when none is open or follows its "e"/"E"; an "e"
// or "E" continues an open one; any other character closes the token and is
// copied. A token beyond the limit becomes "100000" or "-100000", one beyond
// the double range "0"; every other token, numbers or not, stays as written.
std::string clamp_attribute_numbers(std::string_view value);

// Appends the rewrite of `token` (nothing for an empty one) to `out` and
// empties the token.
void flush_number_token(std::string& token, std::string& out);

// A decimal literal: an optional sign, digits with at most one point and at
// least one digit, an optional exponent ("e" or "E", an optional sign, at
// least one digit). Its nearest double (an infinity beyond the range), or
// nullopt when the text is no such literal.
std::optional<double> read_svg_decimal(std::string_view text);

// Two decimals, then trailing zeros and a trailing point removed: 1234.5,
// 4520, 0 for 0.004 and -0 for -0.004.
std::string svg_number_text(double x);

}  // namespace desktop
