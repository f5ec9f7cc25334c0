// Writing a changed input back into a request's named inputs, as the text a
// person would type, so that solve reads it by the input's declared type and
// unit exactly as it read the original.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "zv/figures/figure_records.hpp"
#include "zv/request/input_value.hpp"

namespace zv {

// Half away from zero to a 64-bit integer, saturating; NaN gives 0.
std::int64_t round_half_away_to_int64(double x);

// A copy of the inputs in which the varied input holds `sample`: a whole
// number inside its text, an entry of its list ("0.5, 2.0, 3.0") or matrix
// ("1.0 2.0; 3.0 9.0"), a whole number, or a number with its unit
// ("0.1 kg"). An unchanged copy when no input has that name.
RequestInputs inputs_with_value(const RequestInputs& inputs, const VariedInput& varied, double sample);

// A copy of the inputs in which the input of that name holds the text.
RequestInputs inputs_with_text(const RequestInputs& inputs, std::string_view name, std::string text);

}  // namespace zv
