/*
 * Builds bar charts of the computed answer itself. draw_value_entries charts the first output that
 * is a JSON object (not a re/im pair) with at least m finite numeric members, one bar per member.
 * draw_values_side_by_side groups the finite numeric outputs by unit and charts the largest group.
 * Both return a chart body, a title from computed_title and a caption listing every charted value,
 * or nothing when no output qualifies.
 */
#include <zv/base/text_lists.hpp>
#include "zv/figures/computed_values.hpp"

#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/bar_chart.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/figure_units.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/num/number_text.hpp"
#include "zv/solve/solve.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::computed_values {

bool is_dictionary(const JsonValue& value) {
    // An object with both re and im counts as complex whatever other members it has.
    return value.is_object() && !(value.find("re") != nullptr && value.find("im") != nullptr);
}

// The label of a whole output without its unit part.
std::string bare_label(const FigureContext& context, const std::string& symbol) {
    return strip_trailing_parenthesis(output_axis_title(context.outputs, OutputSelector{symbol, std::nullopt}));
}

}  // namespace zv::computed_values

namespace zv {

std::string computed_title(std::string_view label) {
    const std::string cut = truncate_text(label, 70);
    // A label that starts with "the " in any case keeps its article and gets ", as computed"
    // appended; any other label gets "The computed " put in front.
    if (unicode::to_lower(cut).starts_with("the ")) return capitalise_first(cut) + ", as computed";
    return "The computed " + lower_first_word(cut);
}

std::optional<FigureParts> draw_value_entries(const FigureContext& context, std::size_t m) {
    for (const AnswerOutput& output : context.outputs) {
        if (!computed_values::is_dictionary(output.value)) continue;
        const JsonValue::Object& members = output.value.members();
        // Objects with more than 30 members are skipped outright; m is checked again below, once
        // non-numeric members have been dropped.
        if (members.size() < m || members.size() > 30) continue;
        std::vector<std::string> categories;
        BarSeries series{output.symbol, {}};
        std::vector<std::string> listed;
        for (const JsonValue::Member& member : members) {
            const std::optional<double> x = finite_json_number(member.value);
            if (!x) continue;
            categories.push_back(member.name);
            series.values.push_back(*x);
            listed.push_back(member.name + " " + format_number(*x, 4));
        }
        // The empty check matters when m is 0, since the chart draws nothing without a bar.
        if (categories.size() < m || categories.empty()) continue;
        const OutputSelector selector{output.symbol, std::nullopt};
        const std::string label = output_axis_title(context.outputs, selector);
        const std::string whole_label = output_axis_title(context.outputs, selector, std::string::npos);
        const std::string bare = strip_trailing_parenthesis(label);
        FigureParts parts;
        // The entry names go whole to the chart, which cuts each once.
        parts.body = draw_bar_chart(categories, std::span<const BarSeries>(&series, 1), {}, "",
                                    AxisTitle{label, whole_label}, context.headline, 10);
        parts.title = computed_title(bare);
        parts.caption = bare + " for your inputs: " + join_texts(listed, ", ") + ".";
        return parts;
    }
    return std::nullopt;
}

std::optional<FigureParts> draw_values_side_by_side(const FigureContext& context, std::size_t m) {
    std::vector<const AnswerOutput*> numeric;
    for (const AnswerOutput& output : context.outputs)
        if (finite_json_number(output.value)) numeric.push_back(&output);
    if (numeric.empty()) return std::nullopt;

    // Groups by unit in order of their first member, so the first largest
    // group is the one whose first member comes first.
    std::vector<std::vector<const AnswerOutput*>> groups;
    // An output joins the first group whose first member shares its unit; comparison is only ever
    // against group fronts.
    for (const AnswerOutput* output : numeric) {
        bool placed = false;
        for (std::vector<const AnswerOutput*>& group : groups) {
            if (same_figure_unit(group.front()->unit, output->unit)) {
                group.push_back(output);
                placed = true;
                break;
            }
        }
        if (!placed) groups.push_back({output});
    }
    // groups is non-empty because numeric is. The strict comparison keeps the earliest group when
    // sizes tie.
    const std::vector<const AnswerOutput*>* chosen = &groups.front();
    for (const std::vector<const AnswerOutput*>& group : groups)
        if (group.size() > chosen->size()) chosen = &group;
    if (chosen->size() < m) return std::nullopt;

    // Only the first 12 members of the chosen group are drawn and listed.
    const std::size_t shown = chosen->size() < 12 ? chosen->size() : 12;
    std::vector<std::string> categories;
    BarSeries series;
    std::vector<std::string> listed;
    for (std::size_t i = 0; i < shown; ++i) {
        const AnswerOutput& output = *(*chosen)[i];
        // Every member passed the finite check when it was collected, so the optional is always
        // set.
        const double x = *finite_json_number(output.value);
        categories.push_back(output.symbol);
        series.values.push_back(x);
        listed.push_back(output.symbol + " (" + (output.meaning.empty() ? output.symbol : output.meaning) + ") = " +
                         format_number(x, 4));
    }
    const std::string& unit = chosen->front()->unit;
    const std::string y_title = shows_no_unit(unit) ? std::string("Value") : "Value (" + unit + ")";
    FigureParts parts;
    parts.body = draw_bar_chart(categories, std::span<const BarSeries>(&series, 1), {}, "", y_title, context.headline, 12);
    std::string start;
    // A lone value is titled after its own output; for example, the caption reads "The answer for
    // your inputs: v (speed) = 3.2."
    if (shown == 1) {
        parts.title = computed_title(computed_values::bare_label(context, chosen->front()->symbol));
        start = "The answer";
    } else {
        parts.title = "The computed values side by side";
        start = "Every answer of one unit";
    }
    parts.caption = start + " for your inputs: " + join_texts(listed, "; ") + ".";
    return parts;
}

}  // namespace zv
