/*
 * Rewrites one named input of a request as text, so a figure can re-solve with a sampled value in
 * place of the entered one. sample_text picks the form. It splices a rounded integer into the
 * original text, replaces one entry of a list or matrix, writes a whole number, or writes a float
 * followed by its unit.
 */
#include "zv/figures/input_rewriting.hpp"

#include <cmath>
#include <limits>
#include <vector>

#include "zv/num/number_text.hpp"

namespace zv::input_rewriting {

std::string list_text(const VariedInput& varied, double sample) {
    std::vector<double> values = varied.list_values;
    // An index past the end leaves every entry as entered.
    if (varied.index < values.size()) values[varied.index] = sample;
    std::string out;
    if (!varied.matrix_entry) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i > 0) out += ", ";
            out += float_repr(values[i]);
        }
        return out;
    }
    // A row length of 0 counts as 1.
    const std::size_t row = varied.row_length == 0 ? 1 : varied.row_length;
    for (std::size_t i = 0; i < values.size(); ++i) {
        // Matrix entries in a row are split by a space and rows by "; ".
        if (i > 0) out += i % row == 0 ? "; " : " ";
        out += float_repr(values[i]);
    }
    return out;
}

std::string sample_text(const VariedInput& varied, double sample) {
    if (varied.text) {
        const std::string& text = *varied.text;
        // The span is clamped to the text and end kept no earlier than start, so substr never gets
        // a position past the text.
        const std::size_t start = varied.span.first < text.size() ? varied.span.first : text.size();
        const std::size_t end = varied.span.second < start ? start : (varied.span.second < text.size() ? varied.span.second : text.size());
        return text.substr(0, start) + std::to_string(round_half_away_to_int64(sample)) + text.substr(end);
    }
    if (varied.place == VariedPlace::Entry) return list_text(varied, sample);
    if (varied.integer) return std::to_string(round_half_away_to_int64(sample));
    std::string out = float_repr(sample);
    if (!varied.unit.empty()) {
        out += ' ';
        out += varied.unit;
    }
    return out;
}

}  // namespace zv::input_rewriting

namespace zv {

std::int64_t round_half_away_to_int64(double x) {
    // NaN gives 0; values beyond the int64 range saturate.
    if (std::isnan(x)) return 0;
    const double r = std::round(x);  // halves away from zero
    // 9223372036854775808 is 2^63, the first double too large for int64; -2^63 itself still fits,
    // so the lower test is strict.
    if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

RequestInputs inputs_with_value(const RequestInputs& inputs, const VariedInput& varied, double sample) {
    return inputs_with_text(inputs, varied.name, input_rewriting::sample_text(varied, sample));
}

// Other inputs are copied unchanged and the order of pairs is kept.
RequestInputs inputs_with_text(const RequestInputs& inputs, std::string_view name, std::string text) {
    RequestInputs copy;
    copy.reserve(inputs.size());
    // Every pair of that name: whichever of them solve reads, it sees the text.
    for (const auto& [input_name, value] : inputs) {
        if (input_name == name) {
            copy.emplace_back(input_name, text_input(text));
        } else {
            copy.emplace_back(input_name, value);
        }
    }
    return copy;
}

}  // namespace zv
