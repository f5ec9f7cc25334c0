// The records the figure builder hands to the figure kinds and returns to the
// figure job: the finished Figure, what a drawer gives (FigureParts), the
// answer's values as the figures read them (AnswerOutput, OutputSelector),
// the capability's inputs (FigureInput), an input a figure varies
// (VariedInput) and the answer context every drawer reads (FigureContext).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"

namespace zv {

// How many samples a sweep tried (its own answer, answered re-solves, gaps
// and refused samples) and how many of them the inputs answered.
struct SampleTally {
    std::size_t answered = 0;
    std::size_t tried = 0;
    friend bool operator==(const SampleTally&, const SampleTally&) = default;
};

// One figure of an answer, as the figure list carries it.
struct Figure {
    std::string slug;     // "{key prefix}-live-{n}"
    std::string title;
    std::string svg;      // the complete SVG document
    std::string caption;  // the drawer's caption followed by the inputs note
    std::optional<SampleTally> sweep_samples;  // sweeps only; not in the figure list text

    Figure() = default;
    Figure(std::string slug, std::string title, std::string svg, std::string caption,
           std::optional<SampleTally> sweep_samples = std::nullopt)
        : slug(std::move(slug)), title(std::move(title)), svg(std::move(svg)), caption(std::move(caption)),
          sweep_samples(sweep_samples) {}
};

// What a figure drawer gives: the body may hold the clip marker CLIPID.
struct FigureParts {
    std::string title;
    std::string body;
    std::string caption;
    std::optional<SampleTally> sweep_samples;  // sweeps only

    FigureParts() = default;
    FigureParts(std::string title, std::string body, std::string caption,
                std::optional<SampleTally> sweep_samples = std::nullopt)
        : title(std::move(title)), body(std::move(body)), caption(std::move(caption)), sweep_samples(sweep_samples) {}
};

// One output of an answer.
struct AnswerOutput {
    std::string symbol;
    std::string unit;
    std::string meaning;  // empty when the model gives none
    JsonValue value;
};

// A whole output by its symbol, or (with an index) one entry of a list output.
struct OutputSelector {
    std::string symbol;
    std::optional<std::size_t> index;

    bool is_entry() const { return index.has_value(); }
    friend bool operator==(const OutputSelector&, const OutputSelector&) = default;
};

// One declared input of the capability.
struct FigureInput {
    std::optional<double> minimum;
    std::optional<double> maximum;
    std::optional<InputSpec> spec;  // absent for a symbol of a formula capability
    std::string symbol;
    std::string meaning;
    std::string type;     // "number" when the declaration gives none
    std::string unit;     // "" for the kind "number"
    std::vector<std::string> choices;  // "true", "false" for a boolean input
};

enum class VariedPlace { Scalar, Entry };

// One input, or one number inside an input, that a figure may vary.
struct VariedInput {
    VariedPlace place = VariedPlace::Scalar;
    std::size_t index = 0;  // entries: 0-based, a matrix read row by row
    std::optional<double> minimum;
    std::optional<double> maximum;
    bool stepped = false;
    double step = 0.0;
    bool matrix_entry = false;
    std::size_t row_length = 0;
    std::string name;          // the named input that holds the value
    std::string written_unit;  // the unit the user wrote after the number
    std::string label;
    std::string unit;
    std::vector<double> list_values;  // entries: the whole vector or matrix
    std::vector<OutputSelector> plotted_outputs;
    std::optional<std::string> text;  // a whole number inside this text
    std::pair<std::size_t, std::size_t> span{0, 0};  // byte range of its digits
    std::optional<std::string> shade_output;
    std::optional<std::vector<double>> samples;
    double value = 0.0;
    bool integer = false;
    // An entry of a vector whose every entry is whole: labels, counts and
    // sizes, or a quantity whose example happens to be whole.
    bool whole_entries = false;
    bool two_sided = false;
    bool logarithmic = false;
    bool walk_outward = false;

    bool in_text() const { return text.has_value(); }
    bool is_scalar() const { return place == VariedPlace::Scalar; }
};

// What every drawer reads about the answer; built once per figure request.
struct FigureContext {
    std::string primary_symbol;
    std::vector<AnswerOutput> outputs;
    std::vector<OutputSelector> plotted_outputs;
    std::string headline;  // whole: the note line cuts it to 64 characters
    std::vector<FigureInput> figure_inputs;
    std::optional<std::string> shade_output;
    RequestInputs named_inputs;
};

// The first figure input of that symbol, or nullptr.
const FigureInput* find_figure_input(std::span<const FigureInput> inputs, std::string_view symbol);
// The first output of that symbol, or nullptr.
const AnswerOutput* find_answer_output(std::span<const AnswerOutput> outputs, std::string_view symbol);

// The figure list text: a compact JSON array of {"slug", "title", "svg",
// "caption"} objects in list order; "[]" for none.
std::string figure_list_json(std::span<const Figure> figures);

}  // namespace zv
