// The fixed table of unit symbols with their SI scales and dimensions, and
// the SI prefixes that may stand before the prefixable ones.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

#include "zv/units/dimensions.hpp"

namespace zv {

// One row of the unit table.
struct UnitTableEntry {
    std::string_view symbol;
    double scale;
    // M L T I Θ N J angle
    std::array<std::int8_t, dimension_count> dims;
    bool prefixable;
};

// The fixed unit table in its documented order.
std::span<const UnitTableEntry> unit_table();

// The table row with exactly this symbol (bytewise, case-sensitive), or nullptr.
const UnitTableEntry* find_unit_entry(std::string_view symbol);

// The factor of an SI prefix character (G M k c m u µ μ n p f), or nullopt.
std::optional<double> unit_prefix_factor(char32_t prefix);

}  // namespace zv
