// Dimensions of quantities: the eight base dimensions and their exponents,
// small rationals read from text and combined exactly.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

}  // namespace zv
