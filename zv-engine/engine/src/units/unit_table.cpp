// The fixed table of unit symbols and the SI prefixes that may stand before
// the prefixable ones.
#include <array>
#include <optional>
#include <span>
#include <string_view>

#include "zv/units/unit_table.hpp"

namespace zv {
namespace unit_table_detail {

//                                                      M   L   T   I   Θ   N   J  angle
constexpr std::array<UnitTableEntry, 49> kUnitTable = {{
    {"%", 0.01, {0, 0, 0, 0, 0, 0, 0, 0}, false},
    {"A", 1, {0, 0, 0, 1, 0, 0, 0, 0}, true},
    {"C", 1, {0, 0, 1, 1, 0, 0, 0, 0}, true},
    {"F", 1, {-1, -2, 4, 2, 0, 0, 0, 0}, true},
    {"H", 1, {1, 2, -2, -2, 0, 0, 0, 0}, true},
    {"J", 1, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"K", 1, {0, 0, 0, 0, 1, 0, 0, 0}, true},
    {"L", 0.001, {0, 3, 0, 0, 0, 0, 0, 0}, true},
    {"N", 1, {1, 1, -2, 0, 0, 0, 0, 0}, true},
    {"S", 1, {-1, -2, 3, 2, 0, 0, 0, 0}, true},
    {"T", 1, {1, 0, -2, -1, 0, 0, 0, 0}, true},
    {"V", 1, {1, 2, -3, -1, 0, 0, 0, 0}, true},
    {"W", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"g", 0.001, {1, 0, 0, 0, 0, 0, 0, 0}, true},
    {"h", 3600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"m", 1, {0, 1, 0, 0, 0, 0, 0, 0}, true},
    {"s", 1, {0, 0, 1, 0, 0, 0, 0, 0}, true},
    {"t", 1000, {1, 0, 0, 0, 0, 0, 0, 0}, false},
    {"kg", 1, {1, 0, 0, 0, 0, 0, 0, 0}, false},
    {"cd", 1, {0, 0, 0, 0, 0, 0, 1, 0}, false},
    {"hr", 3600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"Pa", 1, {1, -1, -2, 0, 0, 0, 0, 0}, true},
    {"Hz", 1, {0, 0, -1, 0, 0, 0, 0, 0}, true},
    {"\u03A9", 1, {1, 2, -3, -2, 0, 0, 0, 0}, true},
    {"Wb", 1, {1, 2, -2, -1, 0, 0, 0, 0}, true},
    {"eV", 1.602176634e-19, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"Wh", 3600, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"Nm", 1, {1, 2, -2, 0, 0, 0, 0, 0}, false},
    {"ft", 0.3048, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"mi", 1609.344, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"yd", 0.9144, {0, 1, 0, 0, 0, 0, 0, 0}, false},
    {"hp", 745.6998715822702, {1, 2, -3, 0, 0, 0, 0, 0}, false},
    {"yr", 31557600, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"VA", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"mol", 1, {0, 0, 0, 0, 0, 1, 0, 0}, true},
    {"rad", 1, {0, 0, 0, 0, 0, 0, 0, 1}, true},
    {"min", 60, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"day", 86400, {0, 0, 1, 0, 0, 0, 0, 0}, false},
    {"atm", 101325, {1, -1, -2, 0, 0, 0, 0, 0}, false},
    {"bar", 100000, {1, -1, -2, 0, 0, 0, 0, 0}, true},
    {"ohm", 1, {1, 2, -3, -2, 0, 0, 0, 0}, true},
    {"mph", 0.44704, {0, 1, -1, 0, 0, 0, 0, 0}, false},
    {"cal", 4.184, {1, 2, -2, 0, 0, 0, 0, 0}, true},
    {"Cal", 4184, {1, 2, -2, 0, 0, 0, 0, 0}, false},
    {"rpm", 0.10471975511965977, {0, 0, -1, 0, 0, 0, 0, 1}, false},
    {"var", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"VAr", 1, {1, 2, -3, 0, 0, 0, 0, 0}, true},
    {"mho", 1, {-1, -2, 3, 2, 0, 0, 0, 0}, false},
    {"mmHg", 133.322387415, {1, -1, -2, 0, 0, 0, 0, 0}, false},
}};

}  // namespace unit_table_detail

// A view over the static constexpr array, so it stays valid for the whole program and lists all 49
// entries in table order.
std::span<const UnitTableEntry> unit_table() { return unit_table_detail::kUnitTable; }

// Exact, case-sensitive match on the whole symbol, returning a pointer into the static table: "m"
// finds the metre entry, "M" finds nothing, and the empty string matches no entry.
const UnitTableEntry* find_unit_entry(std::string_view symbol) {
    // 49 short symbols: a linear scan beats any index built for them.
    for (const UnitTableEntry& entry : unit_table_detail::kUnitTable)
        if (entry.symbol == symbol) return &entry;
    // No entry has this symbol; lookup_symbol then tries its named extras and a prefix split.
    return nullptr;
}

// Maps one leading code point to its power of ten, or nullopt when the character is no prefix
// here. Case decides: 'M' gives 1e6 and 'm' gives 1e-3, so "Mm" is a megametre and "mm" a
// millimetre, the second 'm' being the metre entry in both.
std::optional<double> unit_prefix_factor(char32_t prefix) {
    switch (prefix) {
        case U'G': return 1e9;
        case U'M': return 1e6;
        case U'k': return 1e3;
        case U'c': return 1e-2;
        case U'm': return 1e-3;
        // ASCII u, the micro sign and Greek small mu all give 1e-6, so "us", "µs" and "μs" read
        // alike.
        case U'u':
        case U'\u00B5':
        case U'\u03BC': return 1e-6;
        case U'n': return 1e-9;
        case U'p': return 1e-12;
        case U'f': return 1e-15;
        // Every other character, 'd', 'h' and 'T' among them, is no prefix, so texts such as "dL"
        // or "TW" find no unit.
        default: return std::nullopt;
    }
}

}  // namespace zv
