// Unit texts as the figures show and compare them. Inputs of the kind
// "number" carry the empty unit while answers may carry "1": both mean "no
// unit", so they are one unit when grouping or comparing.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// "" and "1".
bool shows_no_unit(std::string_view unit);

// Byte equality, with "" and "1" counted as the same unit.
bool same_figure_unit(std::string_view a, std::string_view b);

// " {unit}" ("0.5 kg"), or "" for no unit.
std::string unit_suffix(std::string_view unit);

// " ({unit})" ("Learning rate (1/s)"), or "" for no unit.
std::string unit_part(std::string_view unit);

}  // namespace zv
