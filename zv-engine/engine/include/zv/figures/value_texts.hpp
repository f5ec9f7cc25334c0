// The texts the figures build from inputs as typed and from an answer's
// values: a number with its unit read out of an input, the caption text of
// one output, the axis title and the short name of a plotted number.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_records.hpp"
#include "zv/json/json.hpp"
#include "zv/request/input_value.hpp"

namespace zv {

struct NumberWithUnit {
    double value = 0.0;
    std::string unit;  // may be empty
};

// "3.5 kg" -> (3.5, "kg"); "−2e3 m/s" (U+2212) -> (-2000, "m/s"); "2em" ->
// (2, "em"); "4" -> (4, ""). nullopt for "1.2.3", "x = 3", "5 * 2" (a unit
// may not start with one of ( * + - / ^) and numbers beyond the double range.
std::optional<NumberWithUnit> read_number_with_unit(std::string_view text);

// A text as typed, an integer in decimal, a float by float_repr, a JSON
// boolean as "true"/"false", a JSON string unchanged; nullopt for any other
// JSON value.
std::optional<std::string> plain_input_text(const InputValue& value);

// "yes"/"no" for a boolean, a string of 1 to 48 characters itself; nullopt
// for anything else.
std::optional<std::string> short_value_text(const JsonValue& value);

// "{symbol} = {value}{unit suffix}" for a finite number, a complex number, a
// list of 1 to 400 finite numbers (first four shown) or a short text.
std::optional<std::string> output_value_text(const AnswerOutput& output);

// "Parameters after the step, entry 2", "Learning rate (1/s)": the output's
// title (output_title) cut to 48 characters, the entry part and the unit part.
// A `base_limit` other than 48 cuts the title there instead (a title that
// is cut later as a whole passes one that never cuts).
std::string output_axis_title(std::span<const AnswerOutput> outputs, const OutputSelector& selector,
                              std::size_t base_limit = 48);

// The meaning of the first output of that symbol, its symbol when the
// meaning is empty or a formula (title_name), the given symbol when no
// output has it.
std::string output_label(std::span<const AnswerOutput> outputs, std::string_view symbol);

// output_label as a title begins: a meaning with a capital first letter, a
// symbol as it is written.
std::string output_title(std::span<const AnswerOutput> outputs, std::string_view symbol);

// "w_new" for a whole output, "w_new[2]" for entry index 1.
std::string indexed_name(const OutputSelector& selector);

// Each number at four significant digits, in order.
std::vector<std::string> number_texts(std::span<const double> numbers);

// "{label}: {value}" (four significant digits, "no answer" for an absent
// value) for the indexes from `from` up to, not including, `to`.
std::vector<std::string> sample_value_texts(std::span<const std::string> labels,
                                            std::span<const std::optional<double>> values, std::size_t from,
                                            std::size_t to);

}  // namespace zv
