// Unit texts ("3 kg" has the unit "kg", "9.81 m/s²" the unit "m/s²"): the
// small grammar of products, quotients and powers of unit symbols, the fixed
// unit table with its SI prefixes, and the small rationals that dimension
// exponents are made of.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zv {

// A dimension exponent: a reduced fraction with a positive denominator
// (zero is 0/1). Build one through make_dim_exponent or parse_rational_text so
// that it stays reduced.
struct DimExponent {
    std::int64_t num = 0;
    std::int64_t den = 1;

    bool is_zero() const { return num == 0; }
    friend bool operator==(const DimExponent&, const DimExponent&) = default;
};

// The eight base dimensions, in the order Dimensions keeps them. Angle is a
// dimension of its own, so rad, deg and rev are not dimensionless.
enum class BaseDimension : std::uint8_t {
    Mass = 0,
    Length = 1,
    Time = 2,
    ElectricCurrent = 3,
    Temperature = 4,
    AmountOfSubstance = 5,
    LuminousIntensity = 6,
    Angle = 7,
};
inline constexpr std::size_t dimension_count = 8;

// Exponents indexed by BaseDimension; a default-constructed value is
// dimensionless.
using Dimensions = std::array<DimExponent, dimension_count>;

inline DimExponent& dim_of(Dimensions& dims, BaseDimension d) { return dims[static_cast<std::size_t>(d)]; }
inline const DimExponent& dim_of(const Dimensions& dims, BaseDimension d) {
    return dims[static_cast<std::size_t>(d)];
}
bool is_dimensionless(const Dimensions& dims);

// A unit read from its text: value_in_si = value * scale + offset.
struct ParsedUnit {
    Dimensions dims{};
    double scale = 1.0;   // the SI value of one unit
    double offset = 0.0;  // 273.15 for "°C" and "degC", 0 for every other unit

    friend bool operator==(const ParsedUnit&, const ParsedUnit&) = default;
};

// Failures of unit reading are English message texts shown to the person who
// wrote the unit.
using UnitResult = std::expected<ParsedUnit, std::string>;

// Longest unit text read, in code points, after normalisation and trimming.
inline constexpr std::size_t unit_text_max_chars = 60;

// Reads a unit text. Failure messages: "empty or oversized unit",
// "not a unit: {}" (the whole text as given), "unknown unit: {}" (the symbol),
// "unbalanced parenthesis", "an offset unit cannot be combined with another
// unit", "an offset unit cannot be raised to a power". Pure.
UnitResult parse_unit_text(std::string_view text);

// The same reader under its short name.
inline UnitResult parse_unit(std::string_view text) { return parse_unit_text(text); }

// A small rational: "2", "-1", "1/2", "3/-6", "0.5", "-.25" (trimmed; at most
// 18 digits after the point; parts must fit in 64 bits). Gives the reduced
// fraction with a positive denominator, or nullopt. Pure.
std::optional<DimExponent> parse_rational_text(std::string_view text);

// Exponent arithmetic, reduced, with the sign on the numerator. nullopt when
// the reduced result does not fit in 64 bits or a denominator is zero.
std::optional<DimExponent> make_dim_exponent(std::int64_t num, std::int64_t den);
std::optional<DimExponent> add_exponents(DimExponent a, DimExponent b);
std::optional<DimExponent> subtract_exponents(DimExponent a, DimExponent b);
std::optional<DimExponent> multiply_exponents(DimExponent a, DimExponent b);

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
