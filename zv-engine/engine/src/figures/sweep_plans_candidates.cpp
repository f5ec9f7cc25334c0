// Collecting the sweep candidates of a request: every number the user typed
// that a figure could vary.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <unordered_set>
#include <variant>

#include "zv/base/text_hash.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/sampling_order.hpp"
#include "zv/figures/sweep_plans.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/request/coerce_input.hpp"

namespace zv::sweep_plans_candidates {

constexpr std::size_t most_candidates = 10;

struct CandidateLists {
    std::vector<VariedInput> a;  // numbers and integers
    std::vector<VariedInput> b;  // vector entries, numbers inside texts
    std::vector<VariedInput> c;  // matrix entries
};

VariedInput base_candidate(const FigureInput& input, const std::string& name) {
    VariedInput candidate;
    candidate.name = name;
    candidate.label = title_name(input.meaning, input.symbol);
    return candidate;
}

void add_number(CandidateLists& lists, const FigureInput& input, const std::string& name, const InputValue& value) {
    const std::optional<std::string> text = plain_input_text(value);
    if (!text) return;
    const std::optional<NumberWithUnit> read = read_number_with_unit(*text);
    if (!read) return;
    VariedInput candidate = base_candidate(input, name);
    candidate.value = read->value;
    candidate.minimum = input.minimum;
    candidate.maximum = input.maximum;
    candidate.written_unit = read->unit;
    candidate.unit = read->unit.empty() ? input.unit : read->unit;
    lists.a.push_back(std::move(candidate));
}

void add_integer(CandidateLists& lists, const FigureInput& input, const std::string& name, const InputValue& value) {
    const std::optional<std::string> text = plain_input_text(value);
    if (!text) return;
    const std::optional<NumberWithUnit> read = read_number_with_unit(*text);
    if (!read || !read->unit.empty() || read->value != std::trunc(read->value) || std::fabs(read->value) > 1e15) return;
    VariedInput candidate = base_candidate(input, name);
    candidate.value = read->value;
    candidate.minimum = input.minimum;
    candidate.maximum = input.maximum;
    candidate.integer = true;
    lists.a.push_back(std::move(candidate));
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

void add_numbers_in_text(CandidateLists& lists, const FigureInput& input, const std::string& name,
                         const InputValue& value, const LogicTextTest& holds_logic) {
    const std::optional<std::string> text = plain_input_text(value);
    if (!text || text->size() > 400 || (holds_logic && holds_logic(*text))) return;
    const std::string& t = *text;
    std::size_t found = 0;
    std::size_t i = 0;
    while (i < t.size() && found < 2) {
        if (!is_digit(t[i])) {
            ++i;
            continue;
        }
        const std::size_t start = i;
        while (i < t.size() && is_digit(t[i])) ++i;
        const std::size_t length = i - start;
        // A digit run that belongs to a decimal number is not a whole number.
        const bool after_point = start > 0 && t[start - 1] == '.';
        const bool before_fraction = i + 1 < t.size() && t[i] == '.' && is_digit(t[i + 1]);
        if (length > 6 || after_point || before_fraction) continue;
        unsigned long number = 0;
        std::from_chars(t.data() + start, t.data() + i, number);  // at most six digits: always fits
        VariedInput candidate = base_candidate(input, name);
        candidate.value = static_cast<double>(number);
        candidate.text = t;
        candidate.span = {start, i};
        candidate.minimum = 0.0;
        candidate.integer = true;
        candidate.label = "the number " + std::to_string(number) + " in " + name + " (" + truncate_text(t, 24) + ")";
        lists.b.push_back(std::move(candidate));
        ++found;
    }
}

void add_vector_entries(CandidateLists& lists, const FigureInput& input, const std::string& name,
                        const InputValue& value) {
    if (!input.spec) return;
    const CoerceResult read = coerce_input(*input.spec, value);
    if (!read) return;
    const auto* vector = std::get_if<ProcedureArg::Vector>(&read->data);
    if (vector == nullptr || vector->values.empty() || vector->values.size() > 64) return;
    const std::string label = title_name(input.meaning, input.symbol);
    // Labels, counts and sizes: a vector of whole numbers is swept on whole
    // numbers, where its answers lie, unless its probe finds it takes fractions.
    const bool whole = std::all_of(vector->values.begin(), vector->values.end(),
                                   [](double x) { return std::isfinite(x) && x == std::trunc(x) && std::fabs(x) <= 1e15; });
    for (std::size_t i = 0; i < vector->values.size() && i < 6; ++i) {
        VariedInput candidate = base_candidate(input, name);
        candidate.place = VariedPlace::Entry;
        candidate.index = i;
        candidate.value = vector->values[i];
        candidate.list_values = vector->values;
        candidate.integer = whole;
        candidate.whole_entries = whole;
        candidate.unit = input.unit;
        candidate.label = label + ", entry " + std::to_string(i + 1);
        lists.b.push_back(std::move(candidate));
    }
}

void add_matrix_entries(CandidateLists& lists, const FigureInput& input, const std::string& name,
                        const InputValue& value) {
    if (!input.spec) return;
    const CoerceResult read = coerce_input(*input.spec, value);
    if (!read) return;
    const auto* matrix = std::get_if<ProcedureArg::Matrix>(&read->data);
    if (matrix == nullptr || matrix->rows.empty()) return;
    const std::size_t row_length = matrix->rows.front().size();
    if (row_length == 0 || matrix->rows.size() * row_length > 400) return;
    std::vector<double> values;
    for (const std::vector<double>& row : matrix->rows) values.insert(values.end(), row.begin(), row.end());
    const std::string label = title_name(input.meaning, input.symbol);
    for (std::size_t i = 0; i < values.size() && i < 4; ++i) {
        VariedInput candidate = base_candidate(input, name);
        candidate.place = VariedPlace::Entry;
        candidate.index = i;
        candidate.value = values[i];
        candidate.list_values = values;
        candidate.matrix_entry = true;
        candidate.row_length = row_length;
        candidate.unit = input.unit;
        candidate.label = label + ", row " + std::to_string(i / row_length + 1) + " column " +
                          std::to_string(i % row_length + 1);
        lists.c.push_back(std::move(candidate));
    }
}

// The distinct node names of the first 200 edges of every edge-list input,
// in the order first met. A request may repeat an edges input many times, so
// the names seen are kept in a hash set rather than searched one by one.
std::vector<std::string> graph_node_names(const FigureContext& context) {
    std::vector<std::string> names;
    std::unordered_set<std::string, TransparentTextHash, std::equal_to<>> seen;
    auto add = [&](const std::string& node) {
        if (seen.insert(node).second) names.push_back(node);
    };
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr || input->type != "edges" || !input->spec) continue;
        const CoerceResult read = coerce_input(*input->spec, value);
        if (!read) continue;
        const auto* edges = std::get_if<ProcedureArg::Edges>(&read->data);
        if (edges == nullptr) continue;
        for (std::size_t i = 0; i < edges->edges.size() && i < 200; ++i) {
            add(edges->edges[i].u);
            add(edges->edges[i].v);
        }
    }
    return names;
}

}  // namespace zv::sweep_plans_candidates

namespace zv {

bool keep_sweep_candidate(std::span<const std::string> node_names, std::span<const FigureInput> figure_inputs,
                          const VariedInput& candidate) {
    bool names_node = false;
    const double v = candidate.value;
    if (std::isfinite(v) && v == std::trunc(v)) {
        std::string text;
        if (v >= 9223372036854775807.0) text = "9223372036854775807";
        else if (v <= -9223372036854775808.0) text = "-9223372036854775808";
        else text = std::to_string(static_cast<long long>(v));
        for (const std::string& node : node_names) names_node = names_node || node == text;
    }
    const FigureInput* input = find_figure_input(figure_inputs, candidate.name);
    if (input == nullptr || !names_node) return true;
    return input->type != "number" && input->type != "vector";
}

void sort_candidates_by_score(std::vector<ScoredCandidate>& candidates) {
    sort_samples(std::span<ScoredCandidate>(candidates), [](const ScoredCandidate& c) { return -c.score; });
}

std::vector<VariedInput> collect_sweep_candidates(const FigureContext& context, std::uint64_t evaluations_left,
                                                  const LogicTextTest& holds_logic) {
    sweep_plans_candidates::CandidateLists lists;
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr) continue;
        if (input->type == "number") sweep_plans_candidates::add_number(lists, *input, name, value);
        else if (input->type == "integer") sweep_plans_candidates::add_integer(lists, *input, name, value);
        else if (input->type == "text") sweep_plans_candidates::add_numbers_in_text(lists, *input, name, value, holds_logic);
        else if (input->type == "vector") sweep_plans_candidates::add_vector_entries(lists, *input, name, value);
        else if (input->type == "matrix") sweep_plans_candidates::add_matrix_entries(lists, *input, name, value);
    }

    std::vector<VariedInput> candidates = std::move(lists.a);
    if (candidates.size() < sweep_plans_candidates::most_candidates) {
        const std::size_t room = std::min<std::size_t>(sweep_plans_candidates::most_candidates - candidates.size(), 8);
        for (std::size_t i = 0; i < lists.b.size() && i < room; ++i) candidates.push_back(std::move(lists.b[i]));
    }
    if (candidates.empty()) candidates = std::move(lists.c);
    if (candidates.size() > sweep_plans_candidates::most_candidates) candidates.resize(sweep_plans_candidates::most_candidates);

    const std::vector<std::string> nodes = sweep_plans_candidates::graph_node_names(context);
    if (!nodes.empty()) {
        std::vector<VariedInput> kept;
        for (VariedInput& candidate : candidates)
            if (keep_sweep_candidate(nodes, context.figure_inputs, candidate)) kept.push_back(std::move(candidate));
        candidates = std::move(kept);
    }
    const std::uint64_t keep = std::max<std::uint64_t>(1, evaluations_left / 10);
    if (candidates.size() > keep) candidates.resize(keep);
    return candidates;
}

}  // namespace zv
