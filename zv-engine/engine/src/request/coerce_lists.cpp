// Typed reading of vectors, matrices and edges, given as JSON lists or as
// the texts a person types.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "coerce_internal.hpp"
#include "zv/base/result.hpp"
#include "zv/request/value_texts.hpp"
#include "zv/unicode/unicode.hpp"
#include "vector_items.hpp"

namespace zv::coerce_detail {
namespace coerce_lists {

std::vector<InputValue> text_items(std::vector<std::string> texts) {
    std::vector<InputValue> items;
    items.reserve(texts.size());
    for (std::string& text : texts) items.push_back(text_input(std::move(text)));
    return items;
}

// One element of a JSON list that stands for a row or an edge: a text gives
// one item per character, as iterating a string does; anything else must
// itself be a list.
std::optional<std::vector<InputValue>> element_items(const InputValue& element) {
    if (const std::string* text = element.as_text()) return text_items(unicode::split_chars(*text));
    return input_as_list(element);
}

// The rows of a JSON list of lists; nullopt when the value or one of its
// elements is not list-shaped.
std::optional<std::vector<std::vector<InputValue>>> rows_of_list(const InputValue& value) {
    std::optional<std::vector<InputValue>> elements = input_as_list(value);
    if (!elements) return std::nullopt;
    std::vector<std::vector<InputValue>> rows;
    rows.reserve(elements->size());
    for (const InputValue& element : *elements) {
        std::optional<std::vector<InputValue>> row = element_items(element);
        if (!row) return std::nullopt;
        rows.push_back(std::move(*row));
    }
    return rows;
}

// The items of a vector text, appended to `numbers`, when they all read as
// finite typed numbers, read in place; false as soon as one does not (the
// general road then reads the items and words the failure).
bool append_typed_numbers(std::string_view text, std::vector<double>& numbers) {
    // Every item but the last takes at least two characters with its separator.
    numbers.reserve(numbers.size() + text.size() / 2 + 1);
    return vector_items::for_each_item(text, [&](std::string_view item) {
        const std::optional<double> x = read_finite_typed_number(item);
        if (x) numbers.push_back(*x);
        return x.has_value();
    });
}

// The rows as a matrix argument, when they are rectangular.
CoerceResult rectangular_matrix(const InputSpec& spec, std::vector<std::vector<double>> numbers) {
    bool rectangular = !numbers.empty() && !numbers.front().empty();
    for (const std::vector<double>& row : numbers) rectangular = rectangular && row.size() == numbers.front().size();
    if (!rectangular) return fail_with(spec.symbol + ": expected a rectangular matrix (rows of equal length)");
    return ProcedureArg{ProcedureArg::Matrix{std::move(numbers)}};
}

// "['A', 'B', 1, 2]": the items in their quoted text forms.
std::string items_text(const std::vector<InputValue>& items) {
    std::string out = "[";
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) out += ", ";
        out += input_value_text(items[i]);
    }
    out += ']';
    return out;
}

std::string node_name(const InputValue& item) {
    return std::string(unicode::trim_white_space(plain_value_text(item)));
}

}  // namespace coerce_lists

CoerceResult read_vector(const InputSpec& spec, const InputValue& value) {
    std::vector<InputValue> items;
    if (const std::string* text = value.as_text()) {
        std::vector<double> numbers;
        if (coerce_lists::append_typed_numbers(*text, numbers)) {
            if (auto failure = count_failure(spec, numbers.size())) return fail_with(*failure);
            return ProcedureArg{ProcedureArg::Vector{std::move(numbers)}};
        }
        items = coerce_lists::text_items(split_vector_text(*text));
    } else if (auto list = input_as_list(value)) {
        items = std::move(*list);
    } else {
        return fail_without_message();
    }
    std::vector<double> numbers;
    numbers.reserve(items.size());
    for (const InputValue& item : items) {
        const auto x = read_number_item(item, spec.symbol);
        if (!x) return fail_with(x.error());
        numbers.push_back(*x);
    }
    if (auto failure = count_failure(spec, numbers.size())) return fail_with(*failure);
    return ProcedureArg{ProcedureArg::Vector{std::move(numbers)}};
}

CoerceResult read_matrix(const InputSpec& spec, const InputValue& value) {
    std::vector<std::vector<InputValue>> rows;
    std::vector<std::vector<double>> numbers;
    if (const std::string* text = value.as_text()) {
        const bool all_numbers = vector_items::for_each_matrix_row(*text, [&](std::string_view row) {
            return coerce_lists::append_typed_numbers(row, numbers.emplace_back());
        });
        if (all_numbers) return coerce_lists::rectangular_matrix(spec, std::move(numbers));
        numbers.clear();
        for (std::vector<std::string>& row : split_matrix_text(*text))
            rows.push_back(coerce_lists::text_items(std::move(row)));
    } else if (auto list_rows = coerce_lists::rows_of_list(value)) {
        rows = std::move(*list_rows);
    } else {
        return fail_without_message();
    }
    numbers.reserve(rows.size());
    for (const std::vector<InputValue>& row : rows) {
        std::vector<double>& out = numbers.emplace_back();
        out.reserve(row.size());
        for (const InputValue& item : row) {
            const auto x = read_number_item(item, spec.symbol);
            if (!x) return fail_with(x.error());
            out.push_back(*x);
        }
    }
    return coerce_lists::rectangular_matrix(spec, std::move(numbers));
}

CoerceResult read_edges(const InputSpec& spec, const InputValue& value) {
    std::vector<std::vector<InputValue>> edge_items;
    if (const std::string* text = value.as_text()) {
        auto read = TRY(read_edge_text(*text, spec.symbol));
        for (std::vector<std::string>& edge : read) edge_items.push_back(coerce_lists::text_items(std::move(edge)));
    } else if (auto list_rows = coerce_lists::rows_of_list(value)) {
        edge_items = std::move(*list_rows);
    } else {
        return fail_without_message();
    }

    std::vector<GraphEdge> edges;
    edges.reserve(edge_items.size());
    bool some_weighted = false;
    bool some_unweighted = false;
    for (const std::vector<InputValue>& items : edge_items) {
        if (items.size() != 2 && items.size() != 3) {
            return fail_with(spec.symbol + ": each edge is (u, v) or (u, v, weight); got " +
                             coerce_lists::items_text(items));
        }
        GraphEdge edge{coerce_lists::node_name(items[0]), coerce_lists::node_name(items[1]), std::nullopt};
        if (edge.u.empty() || edge.v.empty()) {
            return fail_with(spec.symbol + ": an edge needs two node names; got " + coerce_lists::items_text(items));
        }
        if (items.size() == 3) {
            const auto weight = read_number_item(items[2], spec.symbol);
            if (!weight) return fail_with(weight.error());
            edge.weight = *weight;
        }
        (edge.weight ? some_weighted : some_unweighted) = true;
        edges.push_back(std::move(edge));
    }
    if (some_weighted && some_unweighted) {
        return fail_with(spec.symbol + ": give a weight for every edge or for none");
    }
    if (auto failure = count_failure(spec, edges.size())) return fail_with(*failure);
    return ProcedureArg{ProcedureArg::Edges{std::move(edges)}};
}

}  // namespace zv::coerce_detail
