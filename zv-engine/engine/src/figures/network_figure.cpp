/*
 * Draws a node-and-edge network as SVG markup for a figure. draw_network_figure takes edges from
 * the first "edges" input that reads, else from outputs whose symbol contains "edge", lists the
 * nodes in first-seen order, and places them on an ellipse or at coordinates from a two-column
 * matrix input. Outputs that name nodes fill them, an output with one finite number per node
 * writes values under them, and other inputs that name nodes ring them. It returns nullopt when
 * there are no edges or the edge or node caps are exceeded, else the body, title and caption.
 */
#include "zv/figures/network_figure.hpp"

#include <zv/base/text_lists.hpp>

#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <variant>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/equal_scale_frame.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/json/json.hpp"
#include "zv/native/procedure_arg.hpp"
#include "zv/num/number_text.hpp"
#include "zv/request/coerce_input.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::network_figure {

// draw_network_figure rejects longer lists, and edges_from_outputs reads at most this many entries
// from each output.
constexpr std::size_t most_edges = 60;
constexpr std::size_t most_nodes = 32;
// Array outputs longer than this are ignored by answer_marks.
constexpr std::size_t most_list_entries = 64;
// Weights are written on edges only when the list has at most this many edges.
constexpr std::size_t most_weighted_edges = 30;

// source is the input name or output symbol used in the title, and the input ringed_nodes passes
// over; from_inputs chooses the title's wording.
struct EdgeList {
    std::vector<GraphEdge> edges;
    std::string source;
    bool from_inputs = false;
};

// The first edge list an "edges" input reads as; nullopt when none reads or
// the first that reads is empty.
std::optional<EdgeList> edges_from_inputs(const FigureContext& context) {
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        // Inputs with no matching figure input, of another type or without a spec are passed over.
        if (input == nullptr || input->type != "edges" || !input->spec) continue;
        const CoerceResult read = coerce_input(*input->spec, value);
        if (!read) continue;
        const auto* edges = std::get_if<ProcedureArg::Edges>(&read->data);
        if (edges == nullptr) continue;
        // An empty list ends the search; draw_network_figure then falls back to the outputs.
        if (edges->edges.empty()) return std::nullopt;
        return EdgeList{edges->edges, name, true};
    }
    return std::nullopt;
}

// Strings stand as they are and other JSON is written out, so an entry 3 becomes the node "3".
std::string entry_text(const JsonValue& entry) { return entry.is_string() ? entry.as_string() : write_json(entry); }

// The pairs of the outputs whose symbol contains "edge", in order, at most
// 60 read from each; nullopt when an entry read is not a pair.
std::optional<EdgeList> edges_from_outputs(const FigureContext& context) {
    EdgeList list;
    for (const AnswerOutput& output : context.outputs) {
        // Matches any symbol containing "edge", such as "edges" or "mst_edges".
        if (output.symbol.find("edge") == std::string::npos || !output.value.is_array()) continue;
        const JsonValue::Array& entries = output.value.items();
        for (std::size_t i = 0; i < entries.size() && i < most_edges; ++i) {
            const JsonValue& entry = entries[i];
            // Entries past the first two are ignored, but one entry that is not a pair voids the
            // whole result.
            if (!entry.is_array() || entry.items().size() < 2) return std::nullopt;
            // No weight is read, so edges from outputs are never weighted.
            list.edges.push_back(GraphEdge{entry_text(entry.items()[0]), entry_text(entry.items()[1]), std::nullopt});
        }
        // Several outputs may add edges; the title names the last that contributed.
        if (!entries.empty()) list.source = output.symbol;
    }
    return list;
}

// The first endpoint of each edge is added before the second, each node once.
std::vector<std::string> node_list(const std::vector<GraphEdge>& edges) {
    std::vector<std::string> nodes;
    for (const GraphEdge& edge : edges) {
        if (!texts_contain(nodes, edge.u)) nodes.push_back(edge.u);
        if (!texts_contain(nodes, edge.v)) nodes.push_back(edge.v);
    }
    return nodes;
}

// Returns nodes.size() when absent; draw_network_figure only looks up endpoints node_list took
// from the same edges.
std::size_t node_index(const std::vector<std::string>& nodes, std::string_view name) {
    for (std::size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i] == name) return i;
    return nodes.size();
}

// Decimal digits after at most one "+", within 64 bits and below `rows`.
std::optional<std::size_t> row_number(std::string_view name, std::size_t rows) {
    if (name.starts_with('+')) name.remove_prefix(1);
    if (!unicode::all_ascii_digits(name)) return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : name) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Stops before value * 10 + digit could pass UINT64_MAX.
        if (value > (UINT64_MAX - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    // Must index an existing row: "+07" with 10 rows gives 7, "10" with 10 rows gives nullopt.
    if (value >= rows) return std::nullopt;
    return static_cast<std::size_t>(value);
}

// The node coordinates of the last two-column matrix input whose rows every
// node names by number.
std::optional<std::vector<std::pair<double, double>>> node_coordinates(const FigureContext& context,
                                                                       const std::vector<std::string>& nodes) {
    // Each matrix that places every node replaces the one before, so the last such input wins.
    std::optional<std::vector<std::pair<double, double>>> placed;
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr || input->type != "matrix" || !input->spec) continue;
        const CoerceResult read = coerce_input(*input->spec, value);
        if (!read) continue;
        const auto* matrix = std::get_if<ProcedureArg::Matrix>(&read->data);
        // Only the first row's width is checked against the two columns.
        if (matrix == nullptr || matrix->rows.empty() || matrix->rows.front().size() != 2) continue;
        std::vector<std::pair<double, double>> positions;
        for (const std::string& node : nodes) {
            const std::optional<std::size_t> k = row_number(node, matrix->rows.size());
            // One node that is not a row number abandons this matrix.
            if (!k) break;
            positions.emplace_back(matrix->rows[*k][0], matrix->rows[*k][1]);
        }
        if (positions.size() == nodes.size()) placed = std::move(positions);
    }
    return placed;
}

struct NodeValues {
    // texts run parallel to the node list: entry i is written under node i.
    std::string symbol;
    std::vector<std::string> texts;
};

// What the answer says about the nodes: the ones it names, and one number
// per node.
struct AnswerMarks {
    std::vector<std::string> filled;
    std::optional<NodeValues> values;
};

// A string, or a number written as a 64-bit integer, as the text that may
// name a node.
std::optional<std::string> naming_text(const JsonValue& value) {
    if (value.is_string()) return value.as_string();
    if (value.is_number())
        if (const std::optional<std::int64_t> n = value.number_as_int64()) return std::to_string(*n);
    return std::nullopt;
}

// Substring tests, so a symbol such as "nearest_node" qualifies.
bool symbol_names_a_node(std::string_view symbol) {
    for (const std::string_view word : {"best", "most", "node", "nearest", "farthest"})
        if (symbol.find(word) != std::string_view::npos) return true;
    return false;
}

AnswerMarks answer_marks(const FigureContext& context, const std::vector<std::string>& nodes) {
    AnswerMarks marks;
    for (const AnswerOutput& output : context.outputs) {
        if (output.value.is_array()) {
            const JsonValue::Array& entries = output.value.items();
            if (entries.empty() || entries.size() > most_list_entries) continue;
            bool all_name = true;
            bool all_finite = true;
            for (const JsonValue& entry : entries) {
                const std::optional<std::string> text = naming_text(entry);
                all_name = all_name && text && texts_contain(nodes, *text);
                all_finite = all_finite && finite_json_number(entry).has_value();
            }
            // Only the first list with one finite number per node becomes the values, and not when
            // every entry names a node: with nodes "1", "2", "3" the output [1,2,3] is neither
            // values nor fills.
            if (!marks.values && entries.size() == nodes.size() && all_finite && !all_name) {
                NodeValues values{output.symbol, {}};
                for (const JsonValue& entry : entries) values.texts.push_back(format_number(*finite_json_number(entry), 3));
                marks.values = std::move(values);
            } else if (all_name && entries.size() < nodes.size()) {
                for (const JsonValue& entry : entries) {
                    const std::string text = *naming_text(entry);
                    if (!texts_contain(marks.filled, text)) marks.filled.push_back(text);
                }
            }
        } else if (const std::optional<std::string> text = naming_text(output.value)) {
            // Named once per output: the caption may name a node twice.
            if (texts_contain(nodes, *text) && symbol_names_a_node(output.symbol)) marks.filled.push_back(*text);
        }
    }
    return marks;
}

// The nodes named by the other inputs, as lists of names or as one number.
std::vector<std::string> ringed_nodes(const FigureContext& context, const std::vector<std::string>& nodes,
                                      std::string_view source) {
    std::vector<std::string> ringed;
    for (const auto& [name, value] : context.named_inputs) {
        // Skips the input the edges were read from.
        if (name == source) continue;
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr) continue;
        // An input that has no plain text gives no pieces and rings nothing.
        const std::string text = plain_input_text(value).value_or(std::string());
        std::vector<std::string> pieces;
        if (input->type == "text" || input->type == "integer" || input->type == "vector") pieces = split_names(text);
        else if (input->type == "number") pieces.emplace_back(unicode::trim_white_space(text));
        else continue;
        // A list with as many pieces as there are nodes, or more, is not taken as naming some of
        // them.
        if (pieces.size() >= nodes.size()) continue;
        bool all_nodes = true;
        for (const std::string& piece : pieces) all_nodes = all_nodes && texts_contain(nodes, piece);
        // One piece that is not a node skips the whole input.
        if (!all_nodes) continue;
        for (std::string& piece : pieces)
            if (!texts_contain(ringed, piece)) ringed.push_back(std::move(piece));
    }
    return ringed;
}

// Figure positions: the first node at the top of the ellipse and the others
// clockwise, or the coordinates on an equal scale (no axes drawn).
std::vector<std::pair<double, double>> layout(std::size_t n,
                                              const std::optional<std::vector<std::pair<double, double>>>& coordinates) {
    // Ellipse centred at (300, 165) with radii 136.25 and 109; the angle starts at -pi/2 and SVG y
    // grows downward, so node 0 sits at (300, 56) and, with four nodes, node 1 at (436.25, 165).
    std::vector<std::pair<double, double>> positions;
    if (!coordinates) {
        for (std::size_t i = 0; i < n; ++i) {
            const double a = static_cast<double>(i) * 2.0 * std::numbers::pi / static_cast<double>(n) - std::numbers::pi / 2.0;
            positions.emplace_back(300.0 + 136.25 * std::cos(a), 165.0 + 109.0 * std::sin(a));
        }
        return positions;
    }
    std::vector<double> xs;
    std::vector<double> ys;
    for (const auto& [x, y] : *coordinates) {
        xs.push_back(x);
        ys.push_back(y);
    }
    // Both axes share one scale, so the given shape is not stretched.
    const EqualScaleFrame frame = equal_scale_frame(xs, ys);
    for (const auto& [x, y] : *coordinates) positions.emplace_back(axis_position(frame.x, x), axis_position(frame.y, y));
    return positions;
}

void append_middle_text(std::string& body, std::string_view style, double x, double y, std::string_view text) {
    body += "<text class=\"";
    body += style;
    body += "\" x=\"" + svg_fixed(x, 1) + "\" y=\"" + svg_fixed(y, 1) + "\" text-anchor=\"middle\">";
    body += xml_escape(text);
    body += "</text>";
}

}  // namespace zv::network_figure

namespace zv {

// Splits on commas, semicolons and spaces, and the pass at i == text.size() flushes the last
// piece; empty pieces are dropped, so "a, b;;c" gives a, b, c.
std::vector<std::string> split_names(std::string_view text) {
    std::vector<std::string> names;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != ',' && text[i] != ';' && text[i] != ' ') continue;
        const std::string_view piece = unicode::trim_white_space(text.substr(start, i - start));
        if (!piece.empty()) names.emplace_back(piece);
        start = i + 1;
    }
    return names;
}

std::optional<FigureParts> draw_network_figure(const FigureContext& context) {
    namespace impl = network_figure;
    std::optional<impl::EdgeList> list = impl::edges_from_inputs(context);
    if (!list) list = impl::edges_from_outputs(context);
    // Output edges can total more than the cap when several outputs contribute; such a list is
    // rejected here.
    if (!list || list->edges.empty() || list->edges.size() > impl::most_edges) return std::nullopt;
    const std::vector<std::string> nodes = impl::node_list(list->edges);
    if (nodes.size() > impl::most_nodes) return std::nullopt;

    const std::optional<std::vector<std::pair<double, double>>> coordinates = impl::node_coordinates(context, nodes);
    const impl::AnswerMarks marks = impl::answer_marks(context, nodes);
    const std::vector<std::string> ringed = impl::ringed_nodes(context, nodes, list->source);
    const std::vector<std::pair<double, double>> at = impl::layout(nodes.size(), coordinates);
    // Smaller circles once there are more than 16 nodes.
    const double r = nodes.size() <= 16 ? 13.0 : 9.0;

    bool weighted = false;
    for (const GraphEdge& edge : list->edges) weighted = weighted || edge.weight.has_value();
    // Weight labels need at least one weighted edge and at most 30 edges.
    const bool weight_labels = weighted && list->edges.size() <= impl::most_weighted_edges;

    std::string body;
    draw_marker_note(body, context.headline);
    // Edges are drawn before the nodes so the circles cover the line ends.
    for (const GraphEdge& edge : list->edges) {
        const auto& [x1, y1] = at[impl::node_index(nodes, edge.u)];
        const auto& [x2, y2] = at[impl::node_index(nodes, edge.v)];
        body += "<line class=\"zvp-k\" x1=\"" + svg_fixed(x1, 1) + "\" y1=\"" + svg_fixed(y1, 1) + "\" x2=\"" +
                svg_fixed(x2, 1) + "\" y2=\"" + svg_fixed(y2, 1) + "\"/>";
        if (weight_labels && edge.weight)
            impl::append_middle_text(body, "zvp-vt", (x1 + x2) / 2.0 + 4.0, (y1 + y2) / 2.0 - 4.0,
                                     format_number(*edge.weight, 4));
    }
    for (std::size_t i = 0; i < nodes.size(); ++i) {
        const auto& [cx, cy] = at[i];
        const std::string x = svg_fixed(cx, 1);
        const std::string y = svg_fixed(cy, 1);
        if (texts_contain(ringed, nodes[i]))
            body += "<circle class=\"zvp-k\" cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + svg_fixed(r + 5.0, 1) + "\"/>";
        body += "<circle class=\"";
        body += texts_contain(marks.filled, nodes[i]) ? "zvp-d" : "zvp-d4";
        body += "\" cx=\"" + x + "\" cy=\"" + y + "\" r=\"" + svg_number(r) + "\"/>";
        // At most 4 characters by truncate_text, with the baseline 4.5 px below the centre.
        impl::append_middle_text(body, "zvp-bt", cx, cy + 4.5, truncate_text(nodes[i], 4));
        if (marks.values) impl::append_middle_text(body, "zvp-vt", cx, cy + r + 15.0, marks.values->texts[i]);
    }

    const std::string edge_count = std::to_string(list->edges.size());
    FigureParts parts;
    parts.body = std::move(body);
    // Edges from an input give a count-bearing title; edges from outputs name the computed symbol.
    parts.title = list->from_inputs ? "The network of " + list->source + " (" + std::to_string(nodes.size()) + " nodes, " +
                                          edge_count + " edges)"
                                    : "The computed " + list->source + " as a graph";
    parts.caption = "The " + edge_count + " edges as given" + (weight_labels ? " (weights written on them)" : "") +
                    ", drawn " + (coordinates ? "at the given coordinates" : "with the nodes on a circle") + ".";
    if (!marks.filled.empty()) parts.caption += " Filled: nodes named by the answer (" + join_texts(marks.filled, ", ") + ").";
    if (!ringed.empty()) parts.caption += " Ringed: nodes named in the inputs (" + join_texts(ringed, ", ") + ").";
    if (marks.values) parts.caption += " Under each node: its " + marks.values->symbol + ".";
    return parts;
}

}  // namespace zv
