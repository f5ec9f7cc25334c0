// The one float literal grammar of the engine: float() of a text and the typed
// input reader both read numbers through it.
#pragma once

#include <optional>
#include <string_view>

namespace zv {

// The double a text reads as, or nullopt when it is not a float literal.
// Surrounding Unicode White_Space is ignored; then one optional sign and
// either "inf", "infinity" or "nan" in any letter case, or a decimal literal
// (digits with at most one point, an optional exponent) in which an underscore
// may stand only between two ASCII digits. The literal gives the nearest
// double (ties to even): too large gives an infinity, too small a correctly
// rounded subnormal or a zero of the literal's sign.
std::optional<double> parse_float_text(std::string_view text);

}  // namespace zv
