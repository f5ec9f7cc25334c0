/*
 * Builds the figure context from a solved answer: the input descriptions from the model's
 * procedure or relation, the primary symbol, the outputs to plot, the output to shade by, a
 * headline and a note listing the request's inputs. draw_figures calls these in turn and stores
 * each result in the shared FigureContext. compose_headline takes the result of
 * choose_plotted_outputs as a fallback for its main output. Text limits here count code points,
 * not bytes.
 */
#include <zv/pack/pack_lookups.hpp>
#include <zv/base/text_lists.hpp>
#include "zv/figures/figure_context.hpp"

#include <algorithm>
#include <cmath>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/figure_units.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/solve/solve.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::figure_context {

// Counts code points, so a two-byte "é" counts as one character in the headline limits below.
std::size_t length(std::string_view text) { return unicode::count_code_points(text); }

// The separator is a semicolon and two spaces, e.g. "x = 2" and "y = 3" give "x = 2;  y = 3".
std::string joined(std::string_view first, std::string_view second) {
    std::string out(first);
    out += ";  ";
    out += second;
    return out;
}

}  // namespace zv::figure_context

namespace zv {

// A procedure with this key wins over a relation with the same key. With neither, the list is
// empty. Relation symbols are all read as numbers and get no maximum.
std::vector<FigureInput> figure_inputs_for(const ModelPack& model, std::string_view key) {
    std::vector<FigureInput> inputs;
    if (const Procedure* procedure = find_procedure(model, key)) {
        inputs.reserve(procedure->inputs.size());
        for (const InputSpec& spec : procedure->inputs) {
            FigureInput input;
            if (spec.min) input.minimum = spec.min->value;
            if (spec.max) input.maximum = spec.max->value;
            input.spec = spec;
            input.symbol = spec.symbol;
            input.meaning = spec.meaning;
            input.type = spec.type.empty() ? std::string("number") : spec.type;
            input.unit = kind_unit_text(model, spec.kind);
            // A boolean input always gets the two choices "true" and "false", in place of any
            // choices in its spec.
            input.choices = input.type == "boolean" ? std::vector<std::string>{"true", "false"} : spec.choices;
            inputs.push_back(std::move(input));
        }
        return inputs;
    }
    if (const Relation* relation = find_relation(model, key)) {
        for (const RelationSymbol& symbol : relation->symbols) {
            FigureInput input;
            // Both signs give the same minimum of 0, so "positive" is not made strict here.
            if (symbol.sign == "nonnegative" || symbol.sign == "positive") input.minimum = 0.0;
            input.symbol = symbol.name;
            input.meaning = symbol.desc;
            input.type = "number";
            input.unit = kind_unit_text(model, symbol.kind);
            inputs.push_back(std::move(input));
        }
    }
    return inputs;
}

// A procedure's declared primary is used even when the answer solved for something else. Otherwise
// the solved symbol is used, or an empty string.
std::string primary_symbol_for(const ModelPack& model, std::string_view key, const SolveResult& answer) {
    if (const Procedure* procedure = find_procedure(model, key)) return procedure->primary;
    return answer.solved_for.value_or(std::string());
}

// Two shapes of plot. If any output is a finite number, the primary one (or else the first numeric
// one) is plotted with up to two more numeric outputs that share its unit and lie within a factor
// of 30 of it. Only when no output is numeric are up to four entries of one short numeric list
// plotted.
std::vector<OutputSelector> choose_plotted_outputs(std::span<const AnswerOutput> outputs,
                                                   std::string_view primary_symbol) {
    std::vector<const AnswerOutput*> numeric;
    for (const AnswerOutput& output : outputs)
        if (finite_json_number(output.value)) numeric.push_back(&output);

    std::vector<OutputSelector> plotted;
    if (!numeric.empty()) {
        const AnswerOutput* main = numeric.front();
        for (const AnswerOutput* output : numeric) {
            if (output->symbol == primary_symbol) {
                main = output;
                break;
            }
        }
        plotted.push_back(OutputSelector{main->symbol, std::nullopt});
        // A main output that shows no unit is plotted alone.
        if (shows_no_unit(main->unit)) return plotted;
        const double main_value = std::fabs(*finite_json_number(main->value));
        for (const AnswerOutput* output : numeric) {
            // At most three plotted outputs, the main one included.
            if (plotted.size() >= 3) break;
            if (output->symbol == main->symbol || !same_figure_unit(output->unit, main->unit)) continue;
            const double other = std::fabs(*finite_json_number(output->value));
            // A zero on either side has no finite ratio, so it is skipped; a zero main value plots
            // alone.
            if (main_value == 0.0 || other == 0.0) continue;
            // E.g. main 10 m and another of 250 m: ratio 25, plotted; 400 m: ratio 40, left out.
            if (std::max(main_value / other, other / main_value) <= 30.0)
                plotted.push_back(OutputSelector{output->symbol, std::nullopt});
        }
        return plotted;
    }

    // The primary symbol's outputs come first, then the rest in their order; only the first list
    // that qualifies is used.
    std::vector<const AnswerOutput*> ordered;
    for (const AnswerOutput& output : outputs)
        if (output.symbol == primary_symbol) ordered.push_back(&output);
    for (const AnswerOutput& output : outputs)
        if (output.symbol != primary_symbol) ordered.push_back(&output);
    for (const AnswerOutput* output : ordered) {
        if (!output->value.is_array()) continue;
        const JsonValue::Array& items = output->value.items();
        // Lists of more than six items are skipped entirely. Of a five- or six-item list only the
        // first four entries are plotted.
        if (items.empty() || items.size() > 6 || !json_number_list(items)) continue;
        for (std::size_t i = 0; i < items.size() && i < 4; ++i) plotted.push_back(OutputSelector{output->symbol, i});
        break;
    }
    return plotted;
}

std::optional<std::string> choose_shade_output(std::span<const AnswerOutput> outputs) {
    for (const AnswerOutput& output : outputs) {
        if (!short_value_text(output.value)) continue;
        // "form" anywhere in the symbol excludes it, so "formula" and "platform" are both passed
        // over.
        if (output.symbol.ends_with("_exact") || output.symbol.find("form") != std::string::npos) continue;
        return output.symbol;
    }
    return std::nullopt;
}

// Main output: the primary with text, else the first plotted output if it is a whole output rather
// than a list entry, else the first output. At most one other output is then joined on.
std::string compose_headline(std::span<const AnswerOutput> outputs, std::string_view primary_symbol,
                             std::span<const OutputSelector> plotted) {
    if (outputs.empty()) return std::string();
    const AnswerOutput* chosen = nullptr;
    for (const AnswerOutput& output : outputs) {
        if (output.symbol == primary_symbol && output_value_text(output)) {
            chosen = &output;
            break;
        }
    }
    if (chosen == nullptr && !plotted.empty() && !plotted.front().is_entry())
        chosen = find_answer_output(outputs, plotted.front().symbol);
    if (chosen == nullptr) chosen = &outputs.front();
    std::string headline = output_value_text(*chosen).value_or(std::string());

    // For a numeric headline only the first other output with text is tried. It is joined when the
    // headline is at most 34 characters and both together at most 55: 30 + 20 joins, 30 + 30 does
    // not, and no later output is tried.
    if (finite_json_number(chosen->value)) {
        for (const AnswerOutput& other : outputs) {
            if (other.symbol == chosen->symbol) continue;
            const std::optional<std::string> text = output_value_text(other);
            if (!text) continue;
            const std::size_t a = figure_context::length(headline);
            if (a <= 34 && a + figure_context::length(*text) <= 55) headline = figure_context::joined(headline, *text);
            break;
        }
    } else {
        // For a non-numeric headline the first other finite number is tried. If both fit in 60
        // characters it goes after the headline; otherwise it goes in front, so the number stays
        // in view. The three-character separator is not counted.
        for (const AnswerOutput& other : outputs) {
            if (other.symbol == chosen->symbol || !finite_json_number(other.value)) continue;
            if (const std::optional<std::string> text = output_value_text(other)) {
                if (headline.empty()) {
                    // No dangling separator when the main output has no text.
                    headline = *text;
                } else if (figure_context::length(headline) + figure_context::length(*text) <= 60) {
                    headline = figure_context::joined(headline, *text);
                } else {
                    headline = figure_context::joined(*text, headline);
                }
            }
            // The loop stops at the first finite numeric output, even when it has no text.
            break;
        }
    }
    // Whole: the note line cuts it once, to its characters or to its room.
    return headline;
}

// Lists at most the first eight inputs. Each value is cut to 28 characters, and a value with no
// plain text shows as "(list)". The note starts with a space and is empty when there are no
// inputs.
std::string inputs_note(const RequestInputs& inputs) {
    if (inputs.empty()) return std::string();
    std::vector<std::string> listed;
    for (std::size_t i = 0; i < inputs.size() && i < 8; ++i) {
        const std::string text = plain_input_text(inputs[i].second).value_or("(list)");
        listed.push_back(inputs[i].first + " = " + truncate_text(text, 28));
    }
    return " Your inputs: " + join_texts(listed, ", ") + ".";
}

}  // namespace zv
