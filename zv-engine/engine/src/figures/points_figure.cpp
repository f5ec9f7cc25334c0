/*
 * Draws a two-dimensional figure from a request's inputs and answer. It shows either the rows of a
 * two-column matrix input as dots, or plane vectors as arrows from the origin. read_inputs makes
 * one pass over the named inputs that both paths share: it keeps every coerced value, the first
 * matrix of 3 to 400 two-column rows, and every two-entry vector. draw_points_figure refuses any
 * request with an edges input, sends a found point set to draw_points, and otherwise hands the
 * input vectors to draw_vectors. draw_points colours dots by a category list and adds squares,
 * stars and a separating line; draw_vectors adds the answer's two-number lists and places labels,
 * retrying on a wider frame.
 */
#include "zv/figures/points_figure.hpp"

#include <zv/base/text_lists.hpp>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/equal_scale_frame.hpp"
#include "zv/figures/figure_data_readers.hpp"
#include "zv/figures/label_placement.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/text_metrics.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/native/procedure_arg.hpp"
#include "zv/num/number_text.hpp"
#include "zv/request/coerce_input.hpp"

namespace zv::points_figure {

// A point set needs 3 to 400 rows. A two-column input with fewer or more rows is not drawn as
// dots, but it may still become squares.
constexpr std::size_t least_points = 3;
constexpr std::size_t most_points = 400;
// A two-column input other than the points becomes squares only when it has at most 20 rows, and
// each square set draws at most 40 of its rows. Answer matrices have no row cap before drawing.
constexpr std::size_t most_input_square_rows = 20;
constexpr std::size_t most_squares_drawn = 40;
// draw_vectors keeps at most the first 5 non-zero vectors that survive its unit filter.
constexpr std::size_t most_vectors = 5;
// Below this magnitude a weight counts as zero, so line_ends never divides by it.
constexpr double least_coefficient = 1e-300;

using Point = std::pair<double, double>;

// A named list of points: the dots from one input, or one set of squares from an input or an
// output.
struct PointSet {
    std::string name;
    std::vector<Point> points;
};

// One named input as its spec reads it.
struct ReadInput {
    std::string name;
    ProcedureArg arg;
};

// What read_inputs gathers once for both draw paths: every input that coerced, the first fitting
// point set, the two-entry vectors in input order, and whether any input has type edges.
struct InputPass {
    std::vector<ReadInput> read;
    std::optional<PointSet> points;
    std::vector<PlaneVector> vectors;
    bool has_edges = false;
};

// Gives the rows of a non-empty matrix whose first row has two entries, else null. Only the first
// row's width is checked.
const std::vector<std::vector<double>>* two_column_rows(const ProcedureArg& arg) {
    const auto* matrix = std::get_if<ProcedureArg::Matrix>(&arg.data);
    if (matrix == nullptr || matrix->rows.empty() || matrix->rows.front().size() != 2) return nullptr;
    return &matrix->rows;
}

// Pairs the first two entries of each row, keeping row order.
std::vector<Point> as_points(const std::vector<std::vector<double>>& rows) {
    std::vector<Point> points;
    points.reserve(rows.size());
    for (const std::vector<double>& row : rows) points.emplace_back(row[0], row[1]);
    return points;
}

InputPass read_inputs(const FigureContext& context) {
    InputPass pass;
    // With no named inputs or no figure inputs nothing can be matched, so the pass is empty and
    // draw_vectors works from the answer alone.
    if (context.named_inputs.empty() || context.figure_inputs.empty()) return pass;
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr) continue;
        // The edges flag is set before the spec check, so an edges input vetoes the figure even
        // when it has no spec or fails to coerce.
        pass.has_edges = pass.has_edges || input->type == "edges";
        if (!input->spec) continue;
        CoerceResult read = coerce_input(*input->spec, value);
        if (!read) continue;
        // Only the first two-column matrix in range becomes the points. A later one, or one out of
        // range, stays only in read, where draw_points may take it as squares.
        if (const std::vector<std::vector<double>>* rows = two_column_rows(*read)) {
            if (!pass.points && rows->size() >= least_points && rows->size() <= most_points)
                pass.points = PointSet{name, as_points(*rows)};
        } else if (const auto* vector = std::get_if<ProcedureArg::Vector>(&read->data)) {
            // A vector of exactly two entries becomes an input plane vector (from_answer false).
            // Longer vectors stay only in read, where point_labels may use them.
            if (vector->values.size() == 2) pass.vectors.push_back(PlaneVector{name, vector->values[0], vector->values[1], false});
        }
        // Every coerced value is kept, whichever branch handled it, including the matrix taken as
        // points.
        pass.read.push_back(ReadInput{name, std::move(*read)});
    }
    return pass;
}

struct Labels {
    std::string source;
    std::vector<std::string> texts;
};

// A dot colour and a legend entry for each: more categories would share
// colours with no key to tell them apart.
constexpr std::size_t most_categories = 4;

// NaN and the infinities are not whole; 3.0 is whole, 3.5 is not.
bool is_whole(double x) { return std::isfinite(x) && x == std::trunc(x); }

// An answer writes its integers without a point or an exponent; a float
// that happens to be whole (a decision value of 1.0) is no class label.
bool is_integer_literal(const JsonValue& entry) {
    return entry.number_text().find_first_of(".eE") == std::string::npos;
}

// Labels name categories when they are texts or whole numbers of a few
// distinct values; scores, probabilities, targets and decision values are
// not categories, and colouring by them would invent classes.
bool names_categories(const std::vector<std::string>& texts, bool texts_or_whole_numbers) {
    // Without the texts-or-whole-numbers flag, no list counts as categories, however few distinct
    // values it has.
    if (!texts_or_whole_numbers) return false;
    std::vector<std::string> distinct;
    for (const std::string& text : texts) {
        if (std::find(distinct.begin(), distinct.end(), text) != distinct.end()) continue;
        // The limit is tested only when a new text appears. With texts a, b, a, c, d the fourth
        // distinct text d still fits, but a fifth distinct text e returns false.
        if (distinct.size() == most_categories) return false;
        distinct.push_back(text);
    }
    return true;
}

// One category per point: from the first output list of n integers or
// strings, else the first vector input of n entries, that names categories
// (an input's entries arrive as floats: whole values count).
std::optional<Labels> point_labels(const FigureContext& context, const InputPass& pass, std::size_t n) {
    // Outputs are tried first, in order; an output that is not an array or has the wrong length is
    // skipped.
    for (const AnswerOutput& output : context.outputs) {
        if (!output.value.is_array() || output.value.items().size() != n) continue;
        Labels labels{output.symbol, {}};
        bool fits = true;
        bool categorical = true;
        for (const JsonValue& entry : output.value.items()) {
            if (entry.is_string()) {
                labels.texts.push_back(entry.as_string());
            } else if (entry.is_number()) {
                // Strings leave the categorical flag alone, so a mix of strings and integer
                // literals still qualifies. Each number becomes text through format_number, and
                // dots are later grouped by that text.
                const double value = finite_json_number(entry).value_or(0.0);
                categorical = categorical && is_integer_literal(entry) && is_whole(value);
                labels.texts.push_back(format_number(value, 4));
            } else {
                // An entry that is neither a string nor a number rules out the whole output.
                fits = false;
            }
        }
        if (fits && names_categories(labels.texts, categorical)) return labels;
    }
    // Input vectors of n entries are tried only after no output qualified, in input order.
    for (const ReadInput& input : pass.read) {
        const auto* vector = std::get_if<ProcedureArg::Vector>(&input.arg.data);
        if (vector == nullptr || vector->values.size() != n) continue;
        Labels labels{input.name, number_texts(vector->values)};
        if (names_categories(labels.texts, std::all_of(vector->values.begin(), vector->values.end(), is_whole)))
            return labels;
    }
    return std::nullopt;
}

// Coefficients of w1·x + w2·y + b = 0, with the names the caption shows. The names stay w and b
// unless the answer supplies its own weights.
struct Line {
    double w1 = 0.0;
    double w2 = 0.0;
    double b = 0.0;
    std::string w_name = "w";
    std::string b_name = "b";
};

// The answer's own weights, where it gives them: the updated w_new and
// b_new of a training step, else outputs named w and b.
void take_answer_weights(const FigureContext& context, Line& line) {
    // w_new is tried before w, and only a list of exactly two numbers is taken; if neither fits,
    // the input w stays.
    for (const char* name : {"w_new", "w"}) {
        const AnswerOutput* output = find_answer_output(context.outputs, name);
        if (output == nullptr || !output->value.is_array()) continue;
        const std::optional<std::vector<double>> w = json_number_list(output->value.items());
        if (!w || w->size() != 2) continue;
        line.w1 = (*w)[0];
        line.w2 = (*w)[1];
        line.w_name = name;
        break;
    }
    // b is searched separately from w, so the line may combine an answer's w_new with the input b,
    // or the input w with an answer's b.
    for (const char* name : {"b_new", "b"}) {
        const AnswerOutput* output = find_answer_output(context.outputs, name);
        if (output == nullptr) continue;
        if (const std::optional<double> b = finite_json_number(output->value)) {
            line.b = *b;
            line.b_name = name;
            break;
        }
    }
}

// The line w.x + b = 0 when the inputs hold w (a vector) and b (a number),
// drawn with the answer's weights where it gives them.
std::optional<Line> separating_line(const FigureContext& context, const std::vector<PlaneVector>& vectors) {
    // Only an input vector named exactly w can start a line; answer outputs alone never create
    // one.
    const PlaneVector* w = nullptr;
    for (const PlaneVector& v : vectors) {
        if (v.name == "w") {
            w = &v;
            break;
        }
    }
    if (w == nullptr) return std::nullopt;
    // Only the first input named b is read, and text that does not parse as a number drops the
    // line.
    for (const auto& [name, value] : context.named_inputs) {
        if (name != "b") continue;
        const std::optional<std::string> text = plain_input_text(value);
        if (!text) return std::nullopt;
        const std::optional<NumberWithUnit> b = read_number_with_unit(*text);
        if (!b) return std::nullopt;
        // Starts from the input w and b, which take_answer_weights may then overwrite.
        Line line{w->x, w->y, b->value};
        take_answer_weights(context, line);
        return line;
    }
    return std::nullopt;
}

// The two ends of the line on the frame's edges, or nothing when it has no
// direction or misses the plot area.
std::optional<std::pair<Point, Point>> line_ends(const EqualScaleFrame& frame, const Line& line) {
    Point from;
    Point to;
    // Non-vertical case: solve for y at both x-limits of the frame. With w = (1, 1), b = -1 and x
    // from 0 to 2, the ends are (0, 1) and (2, -1).
    if (std::fabs(line.w2) > least_coefficient) {
        from = {frame.x.min, -(line.w1 * frame.x.min + line.b) / line.w2};
        to = {frame.x.max, -(line.w1 * frame.x.max + line.b) / line.w2};
        const double low = std::min(from.second, to.second);
        const double high = std::max(from.second, to.second);
        // The negated test also rejects NaN ends, and it drops a line whose y-span lies wholly
        // above or below the frame.
        if (!(high >= frame.y.min && low <= frame.y.max)) return std::nullopt;
    } else if (std::fabs(line.w1) > least_coefficient) {
        const double x = -line.b / line.w1;
        if (!(x >= frame.x.min && x <= frame.x.max)) return std::nullopt;
        from = {x, frame.y.min};
        to = {x, frame.y.max};
    } else {
        return std::nullopt;
    }
    return std::pair{from, to};
}

// The index wraps mod 4, so a fifth category would repeat the first colour; names_categories keeps
// label lists to four distinct values.
std::string_view dot_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-d", "zvp-d2", "zvp-d3", "zvp-d4"};
    return classes[i % 4];
}
std::string_view line_class(std::size_t i) {
    static constexpr std::string_view classes[] = {"zvp-c", "zvp-c2", "zvp-c3", "zvp-c4"};
    return classes[i % 4];
}

// Draws a dashed segment in the fourth line class, mapping each end from data to figure
// coordinates with one decimal.
void append_line(std::string& body, const EqualScaleFrame& frame, const std::pair<Point, Point>& ends) {
    const auto& [from, to] = ends;
    body += "<line class=\"zvp-c4\" stroke-dasharray=\"6 4\" x1=\"" + svg_fixed(axis_position(frame.x, from.first), 1) +
            "\" y1=\"" + svg_fixed(axis_position(frame.y, from.second), 1) + "\" x2=\"" +
            svg_fixed(axis_position(frame.x, to.first), 1) + "\" y2=\"" + svg_fixed(axis_position(frame.y, to.second), 1) +
            "\"/>";
}

// Requires pass.points to be set; draw_points_figure calls this only in that case.
std::optional<FigureParts> draw_points(const FigureContext& context, const InputPass& pass) {
    const PointSet& points = *pass.points;
    const std::size_t n = points.points.size();
    const std::optional<Labels> labels = point_labels(context, pass, n);

    // Every answer matrix whose first row has two entries becomes a square set, with no row cap at
    // this stage.
    std::vector<PointSet> squares;
    for (const AnswerOutput& output : context.outputs) {
        const std::optional<std::vector<std::vector<double>>> matrix = matrix_from_json(output.value);
        if (matrix && matrix->front().size() == 2) squares.push_back(PointSet{output.symbol, as_points(*matrix)});
    }
    for (const ReadInput& input : pass.read) {
        const std::vector<std::vector<double>>* rows = two_column_rows(input.arg);
        // The points input itself is skipped by name, and input matrices longer than 20 rows are
        // left out.
        if (rows != nullptr && input.name != points.name && rows->size() <= most_input_square_rows)
            squares.push_back(PointSet{input.name, as_points(*rows)});
    }
    // The input vector named w feeds the line; every other input vector is drawn as a star.
    const std::optional<Line> line = separating_line(context, pass.vectors);
    std::vector<const PlaneVector*> stars;
    for (const PlaneVector& v : pass.vectors)
        if (v.name != "w") stars.push_back(&v);

    // The frame spans the dots, every square (including those beyond the 40 drawn) and the stars,
    // but not the line, which line_ends fits to the frame instead.
    std::vector<double> xs;
    std::vector<double> ys;
    const auto take = [&](const std::vector<Point>& set) {
        for (const auto& [x, y] : set) {
            xs.push_back(x);
            ys.push_back(y);
        }
    };
    take(points.points);
    for (const PointSet& set : squares) take(set.points);
    for (const PlaneVector* star : stars) {
        xs.push_back(star->x);
        ys.push_back(star->y);
    }
    const EqualScaleFrame frame = equal_scale_frame(xs, ys);

    std::string body;
    draw_axes(body, frame.x, frame.y, "First column", "Second column", context.headline);
    // This group clips the line, dots, squares and stars to the plot rectangle; it is closed after
    // the stars.
    body += "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
            "<g clip-path=\"url(#CLIPID)\">";
    // The line is drawn first, so the dots and marks paint over it.
    const std::optional<std::pair<Point, Point>> ends = line ? line_ends(frame, *line) : std::nullopt;
    if (ends) append_line(body, frame, *ends);
    std::vector<std::string> distinct;
    for (std::size_t i = 0; i < n; ++i) {
        // k is the order in which a label first appears: labels b, a, b give classes 0, 1, 0.
        // Without labels, every dot takes class 0.
        std::size_t k = 0;
        if (labels) {
            const std::string& label = labels->texts[i];
            k = static_cast<std::size_t>(std::find(distinct.begin(), distinct.end(), label) - distinct.begin());
            if (k == distinct.size()) distinct.push_back(label);
        }
        const auto& [x, y] = points.points[i];
        body += "<circle class=\"";
        body += dot_class(k);
        body += "\" cx=\"" + svg_fixed(axis_position(frame.x, x), 1) + "\" cy=\"" + svg_fixed(axis_position(frame.y, y), 1) +
                "\" r=\"5\"/>";
    }
    for (const PointSet& set : squares) {
        // At most 40 squares per set are drawn, each a 12-unit box centred on its point.
        for (std::size_t i = 0; i < set.points.size() && i < most_squares_drawn; ++i) {
            const auto& [x, y] = set.points[i];
            body += "<rect class=\"zvp-k\" x=\"" + svg_fixed(axis_position(frame.x, x) - 6.0, 1) + "\" y=\"" +
                    svg_fixed(axis_position(frame.y, y) - 6.0, 1) + "\" width=\"12\" height=\"12\"/>";
        }
    }
    for (const PlaneVector* star : stars) {
        const double px = axis_position(frame.x, star->x);
        const double py = axis_position(frame.y, star->y);
        const auto corner = [](double x, double y) { return svg_fixed(x, 1) + "," + svg_fixed(y, 1); };
        // Five corners joined in one closed stroke form a star about 16 units wide around the
        // vector's end.
        body += "<path class=\"zvp-m\" d=\"M" + corner(px, py - 9.0) + " L" + corner(px + 8.0, py + 6.0) + " L" +
                corner(px - 8.0, py - 3.0) + " L" + corner(px + 8.0, py - 3.0) + " L" + corner(px - 8.0, py + 6.0) + " Z\"/>";
    }
    body += "</g>";
    // Legend entries read as the source name and then the value, in first-appearance order, so
    // they match the dot classes.
    if (labels && distinct.size() <= 4) {
        std::vector<LegendEntry> legend;
        for (std::size_t k = 0; k < distinct.size(); ++k) legend.push_back(LegendEntry{labels->source + " " + distinct[k], dot_class(k)});
        draw_legend(body, legend);
    }

    FigureParts parts;
    parts.body = std::move(body);
    parts.title = "The points of " + points.name + " in the plane";
    std::string caption = "The " + std::to_string(n) + " rows of " + points.name +
                          " as points (first column across, second up)";
    if (labels) caption += ", coloured by " + labels->source;
    caption += ".";
    // The caption counts every point in a square set, including any beyond the 40 drawn.
    for (const PointSet& set : squares)
        caption += " Squares: " + set.name + " (" + std::to_string(set.points.size()) + " points).";
    for (const PlaneVector* star : stars)
        caption += " Star: " + star->name + " = (" + format_number(star->x, 4) + ", " + format_number(star->y, 4) + ").";
    // The line appears in the caption only when line_ends found it inside the frame.
    if (ends) caption += " Line: where " + line->w_name + ".x + " + line->b_name + " = 0.";
    parts.caption = std::move(caption);
    return parts;
}

constexpr std::string_view vector_label_class = "zvp-bt";

std::string coordinates_text(const PlaneVector& v) {
    return "(" + format_number(v.x, 4) + ", " + format_number(v.y, 4) + ")";
}

// The vectors drawn on one frame: the axes, and each vector's shaft, end
// and label.
struct VectorsLayout {
    std::string body;
    std::vector<std::string> unlabelled;  // the vectors whose label found no place
    bool labels_inside = true;            // every label placed within the plot area
};

VectorsLayout lay_out_vectors(const std::vector<PlaneVector>& drawn, const EqualScaleFrame& frame,
                              std::string_view headline) {
    VectorsLayout layout;
    std::string& body = layout.body;
    draw_axes(body, frame.x, frame.y, "First entry", "Second entry", headline);
    // The origin's figure position is the shared start of every shaft.
    const double ox = axis_position(frame.x, 0.0);
    const double oy = axis_position(frame.y, 0.0);
    const std::string origin_x = svg_fixed(ox, 1);
    const std::string origin_y = svg_fixed(oy, 1);
    std::vector<PointLabel> marks;
    for (const PlaneVector& v : drawn) {
        const double px = axis_position(frame.x, v.x);
        const double py = axis_position(frame.y, v.y);
        // Each mark carries its shaft as a segment, so its label can be placed clear of it.
        marks.push_back({px, py, v.name + " " + coordinates_text(v), {LineSegment{ox, oy, px, py}}});
    }
    // The label 7 units off the end, clear of every end's dot.
    const TextStyle style = figure_text_style(vector_label_class);
    // spots lines up with marks and drawn by index; an empty spot means the label found no place.
    const std::vector<std::optional<LabelSpot>> spots = place_point_labels(body, marks, style, 7.0, 4.5);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        const PlaneVector& v = drawn[i];
        const std::string px = svg_fixed(marks[i].px, 1);
        const std::string py = svg_fixed(marks[i].py, 1);
        body += "<line class=\"";
        // Answer vectors cycle through the first three colours by index; input vectors all take
        // the fourth.
        body += v.from_answer ? line_class(i % 3) : line_class(3);
        body += "\" x1=\"" + origin_x + "\" y1=\"" + origin_y + "\" x2=\"" + px + "\" y2=\"" + py + "\"/><circle class=\"";
        body += v.from_answer ? dot_class(i % 3) : dot_class(3);
        body += "\" cx=\"" + px + "\" cy=\"" + py + "\" r=\"4.5\"/>";
        const std::optional<LabelSpot>& spot = spots[i];
        if (!spot) {
            layout.unlabelled.push_back(v.name);
            layout.labels_inside = false;
            continue;
        }
        const TextBox box = text_box(marks[i].text, style, spot->x, spot->y, spot->anchor);
        // A label that is placed but whose box leaves the point-label area still clears
        // labels_inside, which triggers the widened retry.
        layout.labels_inside = layout.labels_inside && box_inside(box, point_label_area());
        append_point_label(body, vector_label_class, *spot, marks[i].text);
    }
    return layout;
}

std::optional<FigureParts> draw_vectors(const FigureContext& context, std::vector<PlaneVector> vectors) {
    // The unit of the first two-number answer list becomes the reference. Vectors with any other
    // unit are then dropped, inputs and answers alike.
    std::optional<std::string> reference;
    for (const AnswerOutput& output : context.outputs) {
        if (!output.value.is_array()) continue;
        const JsonValue::Array& entries = output.value.items();
        // Only lists of 1 to 400 entries are parsed, and only those holding exactly two numbers
        // are kept.
        if (entries.empty() || entries.size() > 400) continue;
        const std::optional<std::vector<double>> numbers = json_number_list(entries);
        if (!numbers || numbers->size() != 2) continue;
        vectors.push_back(PlaneVector{output.symbol, (*numbers)[0], (*numbers)[1], true});
        if (!reference) reference = find_answer_output(context.outputs, output.symbol)->unit;
    }
    if (reference) {
        std::vector<PlaneVector> kept;
        for (PlaneVector& v : vectors)
            if (has_unit(context, *reference, v)) kept.push_back(std::move(v));
        vectors = std::move(kept);
    }
    std::vector<std::string> zero_names;
    std::vector<PlaneVector> drawn;
    for (PlaneVector& v : vectors) {
        // An exact zero vector has no direction to draw, so it is named in the caption instead.
        if (v.x == 0.0 && v.y == 0.0) zero_names.push_back(v.name);
        else drawn.push_back(std::move(v));
    }
    bool any_answer = false;
    for (const PlaneVector& v : drawn) any_answer = any_answer || v.from_answer;
    // A figure needs two drawn vectors, at least one from the answer; input vectors alone produce
    // nothing.
    if (drawn.size() < 2 || !any_answer) return std::nullopt;
    // Vectors past the fifth are dropped from the frame, the caption list and the labels alike.
    if (drawn.size() > most_vectors) drawn.resize(most_vectors);

    std::vector<double> xs;
    std::vector<double> ys;
    std::vector<std::string> listed;
    for (const PlaneVector& v : drawn) {
        xs.push_back(v.x);
        ys.push_back(v.y);
        listed.push_back(v.name + " = " + coordinates_text(v));
    }
    // The origin joins the bounds because every shaft starts there.
    xs.push_back(0.0);
    ys.push_back(0.0);
    const EqualScaleFrame frame = equal_scale_frame(xs, ys);
    VectorsLayout layout = lay_out_vectors(drawn, frame, context.headline);
    // A label with no room inside the plot, beside an end near the frame,
    // gets it when the plane widens by a label's height.
    if (!layout.labels_inside) {
        const TextStyle style = figure_text_style(vector_label_class);
        layout = lay_out_vectors(drawn, widened_frame(frame, text_ascent(style) + text_descent(style)), context.headline);
    }

    FigureParts parts;
    parts.body = std::move(layout.body);
    parts.title = "The vectors in the plane";
    parts.caption = "Each vector drawn from the origin: " + join_texts(listed, ", ") + " (answers drawn bold).";
    if (!zero_names.empty()) parts.caption += " Zero (not drawn): " + join_texts(zero_names, ", ") + ".";
    if (!layout.unlabelled.empty())
        parts.caption += " Unlabelled for lack of room: " + join_texts(layout.unlabelled, ", ") + ".";
    return parts;
}

}  // namespace zv::points_figure

namespace zv {

// The unit comes from the answer output or from the figure input of the same name, depending on
// from_answer.
bool has_unit(const FigureContext& context, std::string_view unit, const PlaneVector& vector) {
    std::string_view own;
    if (vector.from_answer) {
        if (const AnswerOutput* output = find_answer_output(context.outputs, vector.name)) own = output->unit;
    } else if (const FigureInput* input = find_figure_input(context.figure_inputs, vector.name)) {
        own = input->unit;
    }
    return own == unit;
}

std::optional<FigureParts> draw_points_figure(const FigureContext& context) {
    points_figure::InputPass pass = points_figure::read_inputs(context);
    // Any edges input means no figure here, even when a point set was found.
    if (pass.has_edges) return std::nullopt;
    // A point set takes priority; input vectors then appear only as stars or as the line's w.
    if (pass.points) return points_figure::draw_points(context, pass);
    return points_figure::draw_vectors(context, std::move(pass.vectors));
}

}  // namespace zv
