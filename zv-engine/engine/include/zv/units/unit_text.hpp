// Unit texts ("3 kg" has the unit "kg", "9.81 m/s²" the unit "m/s²"): the
// small grammar of products, quotients and powers of unit symbols, read into
// a dimension with its SI scale and offset.
#pragma once

#include <cstddef>
#include <string_view>

#include "zv/base/text_failure.hpp"
#include "zv/units/dimensions.hpp"

namespace zv {

// A unit read from its text: value_in_si = value * scale + offset.
struct ParsedUnit {
    Dimensions dims{};
    double scale = 1.0;   // the SI value of one unit
    double offset = 0.0;  // 273.15 for "°C" and "degC", 0 for every other unit

    friend bool operator==(const ParsedUnit&, const ParsedUnit&) = default;
};

// Longest unit text read, in code points, after normalisation and trimming.
inline constexpr std::size_t unit_text_max_chars = 60;

// Reads a unit text. Failures are English messages shown to the person who
// wrote the unit: "empty or oversized unit",
// "not a unit: {}" (the whole text as given), "unknown unit: {}" (the symbol),
// "unbalanced parenthesis", "an offset unit cannot be combined with another
// unit", "an offset unit cannot be raised to a power". Pure.
TextResult<ParsedUnit> parse_unit_text(std::string_view text);

// The same reader under its short name.
inline TextResult<ParsedUnit> parse_unit(std::string_view text) { return parse_unit_text(text); }

}  // namespace zv
