// Figures in the plane: the equal-scale frame, networks, points and vectors,
// and roots in the complex plane over a stand-in quadratic.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/equal_scale_frame.hpp"
#include "zv/figures/figure_context.hpp"
#include "zv/figures/label_placement.hpp"
#include "zv/figures/network_figure.hpp"
#include "zv/figures/points_figure.hpp"
#include "zv/figures/roots_figure.hpp"
#include "zv/figures/text_boxes.hpp"
#include "zv/native/arg_map.hpp"
#include "zv/native/native_result.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/solve/solve.hpp"

namespace zv::figure_plane_test {
namespace {

// Parses and dereferences without a check, so every text passed in must be valid JSON.
JsonValue json(std::string_view text) { return *parse_json(text); }

// Counts occurrences of part, overlapping ones included, because each search resumes one byte
// after the last match began.
std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Declares a figure input of the given type with the kind "number"; the unit defaults to empty,
// which has_unit treats as different from "1".
FigureInput declared(std::string symbol, std::string type, std::string unit = "") {
    FigureInput input;
    InputSpec spec;
    spec.symbol = symbol;
    spec.kind = "number";
    spec.type = type;
    input.spec = spec;
    input.symbol = std::move(symbol);
    input.type = std::move(type);
    input.unit = std::move(unit);
    return input;
}

// An answer output whose value is parsed from JSON; the unit defaults to "1".
AnswerOutput out(std::string symbol, std::string_view value, std::string unit = "1", std::string meaning = "") {
    return AnswerOutput{std::move(symbol), std::move(unit), std::move(meaning), json(value)};
}

// ---------------------------------------------------------------------------
// The equal-scale frame

TEST(EqualScaleFrame, OneUnitAcrossIsOneUnitUp) {
    const std::vector<double> xs = {0, 1, 2};
    const std::vector<double> ys = {0, 1, 0};
    const EqualScaleFrame frame = equal_scale_frame(xs, ys);
    // ys span 0 to 1 and are widened by 0.66 on each side, to 2.32 units across 234 pixels.
    EXPECT_DOUBLE_EQ(frame.y.min, -0.66);
    EXPECT_DOUBLE_EQ(frame.y.max, 1.66);
    // The plot is 408 pixels wide and 234 high, so x needs 2.32 × 408 / 234 = 4.0451 units: 1 ±
    // 2.0226 about the centre of the xs.
    EXPECT_DOUBLE_EQ(frame.x.min, -1.0225641025641026);
    EXPECT_DOUBLE_EQ(frame.x.max, 3.0225641025641026);
    const double across = axis_position(frame.x, 1.0) - axis_position(frame.x, 0.0);
    const double up = axis_position(frame.y, 0.0) - axis_position(frame.y, 1.0);
    // Equal scale: one unit is the same number of pixels across as up.
    EXPECT_NEAR(across, up, 1e-9);

    // All values alike: both ranges open by a tenth of the value.
    const std::vector<double> five = {5, 5, 5};
    const EqualScaleFrame same = equal_scale_frame(five, five);
    // Five give 4.5 to 5.5 on both axes, a tenth of the value either side.
    EXPECT_EQ(same.x.min, 4.5);
    EXPECT_EQ(same.x.max, 5.5);
    EXPECT_EQ(same.y.min, 4.5);
    EXPECT_EQ(same.y.max, 5.5);
    // At the origin the range stays tiny and centred.
    const std::vector<double> zero = {0};
    // A lone 0 sits at x pixel 300, the middle of the 96 to 504 plot.
    EXPECT_EQ(axis_position(equal_scale_frame(zero, zero).x, 0.0), 300.0);
    // NaN values are passed over; a missing y extent takes the x extent.
    const std::vector<double> with_nan = {0, std::nan(""), 2};
    // NaN is skipped, so xs {0, NaN, 2} frame like {0, 2}, the same as {0, 1, 2}.
    EXPECT_DOUBLE_EQ(equal_scale_frame(with_nan, ys).x.max, 3.0225641025641026);
}

// Widened, the frame keeps its centre and its equal scale, and the old
// range ends the margin inside the plot's top and bottom.
TEST(EqualScaleFrame, WidenedAboutItsCentre) {
    const std::vector<double> xs = {0, 1, 2};
    const std::vector<double> ys = {0, 1, 0};
    const EqualScaleFrame frame = equal_scale_frame(xs, ys);
    const EqualScaleFrame wide = widened_frame(frame, 15.0);
    // The old top, 1.66, lands 15 pixels below the plot's top at 44, and the old bottom 15 above
    // its bottom at 278.
    EXPECT_NEAR(axis_position(wide.y, frame.y.max), 44.0 + 15.0, 1e-9);
    EXPECT_NEAR(axis_position(wide.y, frame.y.min), 278.0 - 15.0, 1e-9);
    // The centre x = 1 stays at pixel 300, and y = 0.5 at (44 + 278) / 2 = 161.
    EXPECT_NEAR(axis_position(wide.x, 1.0), 300.0, 1e-9);
    EXPECT_NEAR(axis_position(wide.y, 0.5), 161.0, 1e-9);
    const double across = axis_position(wide.x, 1.0) - axis_position(wide.x, 0.0);
    const double up = axis_position(wide.y, 0.0) - axis_position(wide.y, 1.0);
    EXPECT_NEAR(across, up, 1e-9);
}

// ---------------------------------------------------------------------------
// Networks

FigureContext graph(std::string edges) {
    FigureContext c;
    // Declares edges, a matrix, a text and a number input; only the edges are given, and the other
    // tests add the rest.
    c.figure_inputs = {declared("g", "edges"), declared("pts", "matrix"), declared("start", "text"),
                       declared("k", "number")};
    c.named_inputs = {{"g", text_input(std::move(edges))}};
    c.outputs = {out("cost", "4")};
    c.headline = "cost = 4";
    return c;
}

TEST(NetworkFigure, NodesOnAnEllipseFromTheTop) {
    const std::optional<FigureParts> parts = draw_network_figure(graph("a-b, b-c"));
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The network of g (3 nodes, 2 edges)");
    EXPECT_EQ(parts->caption, "The 2 edges as given, drawn with the nodes on a circle.");
    // Lines are written before circles, so nodes paint over edges. a stands at the top, (300, 56),
    // and the others follow clockwise at equal angles: b at (418, 219.5), c at (182, 219.5).
    EXPECT_TRUE(parts->body.starts_with("<text class=\"zvp-mt\" x=\"96\" y=\"20\">cost = 4</text>"
                                        "<line class=\"zvp-k\" x1=\"300.0\" y1=\"56.0\" x2=\"418.0\" y2=\"219.5\"/>"
                                        "<line class=\"zvp-k\" x1=\"418.0\" y1=\"219.5\" x2=\"182.0\" y2=\"219.5\"/>"
                                        "<circle class=\"zvp-d4\" cx=\"300.0\" cy=\"56.0\" r=\"13\"/>"
                                        "<text class=\"zvp-bt\" x=\"300.0\" y=\"60.5\" text-anchor=\"middle\">a</text>"))
        << parts->body;
    EXPECT_EQ(count(parts->body, "<circle"), 3u);
}

TEST(NetworkFigure, SizesAndLabels) {
    std::string many;
    // 61 edges among at most 20 n nodes and 7 m nodes, 27 names, so only the edge count is over
    // the limit.
    for (int i = 0; i < 61; ++i) many += (i ? ", n" : "n") + std::to_string(i % 20) + "-m" + std::to_string(i % 7);
    EXPECT_FALSE(draw_network_figure(graph(many)));  // 61 edges

    const std::optional<FigureParts> alice = draw_network_figure(graph("Alice-Bob"));
    ASSERT_TRUE(alice);
    // "Alice" is cut to its first letter and "..."; the three-letter "Bob" is kept whole.
    EXPECT_TRUE(contains(alice->body, ">A...</text>"));
    EXPECT_TRUE(contains(alice->body, ">Bob</text>"));

    std::string star;
    // A star of hub h and 16 leaves: 17 nodes, drawn with radius 9 instead of the 13 used for
    // three nodes.
    for (int i = 1; i <= 16; ++i) star += (i > 1 ? ", h-" : "h-") + std::to_string(i);
    const std::optional<FigureParts> seventeen = draw_network_figure(graph(star));
    ASSERT_TRUE(seventeen);
    EXPECT_EQ(count(seventeen->body, "r=\"9\""), 17u);

    std::string wide_star;
    for (int i = 1; i <= 32; ++i) wide_star += (i > 1 ? ", h-" : "h-") + std::to_string(i);
    // 32 leaves and the hub make 33 nodes, one more than are drawn.
    EXPECT_FALSE(draw_network_figure(graph(wide_star)));  // 33 nodes
}

TEST(NetworkFigure, WeightsOnAtMostThirtyEdges) {
    const auto weighted = [](int n) {
        std::string text;
        for (int i = 1; i <= n; ++i) text += (i > 1 ? ", h-" : "h-") + std::to_string(i) + " 1.5";
        return text;
    };
    const std::optional<FigureParts> thirty = draw_network_figure(graph(weighted(30)));
    ASSERT_TRUE(thirty);
    // Up to 30 edges carry their weights as zvp-vt text.
    EXPECT_EQ(count(thirty->body, "<text class=\"zvp-vt\""), 30u);
    EXPECT_EQ(thirty->caption, "The 30 edges as given (weights written on them), drawn with the nodes on a circle.");
    const std::optional<FigureParts> more = draw_network_figure(graph(weighted(31)));
    ASSERT_TRUE(more);
    // From 31 edges on, no weight is written at all, and the caption drops its note.
    EXPECT_EQ(count(more->body, "<text class=\"zvp-vt\""), 0u);
    EXPECT_EQ(more->caption, "The 31 edges as given, drawn with the nodes on a circle.");
    // A weight sits beside the middle of its edge.
    const std::optional<FigureParts> one = draw_network_figure(graph("a-b 2.5"));
    ASSERT_TRUE(one);
    EXPECT_TRUE(contains(one->body, "<text class=\"zvp-vt\" x=\"304.0\" y=\"161.0\" text-anchor=\"middle\">2.5</text>"));
}

TEST(NetworkFigure, EdgesAnAnswerComputes) {
    FigureContext c;
    std::string entries = "[";
    // Pairs k % 10 and (k + 1) % 10 repeat every 10 entries, so the 100 entries hold only 10
    // distinct edges.
    for (int k = 0; k < 100; ++k) entries += (k ? ", [" : "[") + std::to_string(k % 10) + ", " + std::to_string((k + 1) % 10) + "]";
    entries += "]";
    c.outputs = {out("cost", "3"), out("tree_edges", entries), out("edges_not_a_list", "3")};
    const std::optional<FigureParts> parts = draw_network_figure(c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The computed tree_edges as a graph");
    EXPECT_TRUE(parts->caption.starts_with("The 60 edges as given, drawn with the nodes on a circle."));
    // Only 60 lines are drawn, so the first 60 entries are kept with their repeats.
    EXPECT_EQ(count(parts->body, "<line"), 60u);

    c.outputs.push_back(out("more_edges", R"([["x", "y"], ["z"]])"));
    // An output holding a list with an entry that is not a pair stops the whole figure;
    // edges_not_a_list, a plain number, did not.
    EXPECT_FALSE(draw_network_figure(c));  // an entry that is not a pair
}

TEST(NetworkFigure, NodesAtTheCoordinatesOfAMatrix) {
    FigureContext c = graph("0-1, 1-2");
    c.named_inputs.push_back({"pts", json_input(json("[[0, 0], [1, 1], [2, 0]]"))});
    const std::optional<FigureParts> parts = draw_network_figure(c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->caption, "The 2 edges as given, drawn at the given coordinates.");
    // Coordinates take the equal-scale frame of xs 0, 1, 2 and ys 0, 1, 0, at 234 / 2.32 = 100.86
    // pixels a unit: x 0 lies at 96 + 1.0226 × 100.86 = 199.1 and y 0 at 278 − 0.66 × 100.86 =
    // 211.4.
    EXPECT_TRUE(contains(parts->body, "<line class=\"zvp-k\" x1=\"199.1\" y1=\"211.4\" x2=\"300.0\" y2=\"110.6\"/>"));
    EXPECT_TRUE(contains(parts->body, "<circle class=\"zvp-d4\" cx=\"400.9\" cy=\"211.4\" r=\"13\"/>"));
    // Row numbers may carry a "+" and leading zeros.
    FigureContext signed_names = graph("+0-01, 1-2");
    signed_names.named_inputs.push_back({"pts", json_input(json("[[0, 0], [1, 1], [2, 0]]"))});
    EXPECT_TRUE(draw_network_figure(signed_names)->caption.ends_with("drawn at the given coordinates."));

    // A node beyond the rows, or named by a letter or a sign, sends all to the ellipse.
    for (const char* edges : {R"([["0", "1"], ["1", "3"]])", R"([["0", "1"], ["1", "x"]])", R"([["0", "1"], ["1", "-2"]])"}) {
        FigureContext ellipse = graph("");
        ellipse.named_inputs = {{"g", json_input(json(edges))}};
        ellipse.named_inputs.push_back({"pts", json_input(json("[[0, 0], [1, 1], [2, 0]]"))});
        const std::optional<FigureParts> drawn = draw_network_figure(ellipse);
        ASSERT_TRUE(drawn) << edges;
        EXPECT_TRUE(drawn->caption.ends_with("with the nodes on a circle.")) << edges;
    }
    // A matrix of three columns is no coordinates.
    FigureContext three = graph("0-1");
    // Coordinates need exactly two columns.
    three.named_inputs.push_back({"pts", json_input(json("[[0, 0, 0], [1, 1, 1]]"))});
    EXPECT_TRUE(draw_network_figure(three)->caption.ends_with("with the nodes on a circle."));
}

TEST(NetworkFigure, NodesTheAnswerAndTheInputsName) {
    const auto drawn = [](std::vector<AnswerOutput> outputs, RequestInputs more = {}) {
        FigureContext c = graph("a-b, b-c");
        c.outputs = std::move(outputs);
        for (auto& input : more) c.named_inputs.push_back(std::move(input));
        return *draw_network_figure(c);
    };
    // The path names a and c, so those two are filled.
    const FigureParts two = drawn({out("path", R"(["a", "c"])")});
    EXPECT_EQ(count(two.body, "<circle class=\"zvp-d\""), 2u);
    EXPECT_TRUE(two.caption.ends_with(" Filled: nodes named by the answer (a, c)."));
    // order names all three nodes and fills none.
    EXPECT_EQ(count(drawn({out("order", R"(["a", "b", "c"])")}).body, "<circle class=\"zvp-d\""), 0u);

    // A single text output names one node to fill.
    EXPECT_TRUE(drawn({out("best_node", "\"b\"")}).caption.ends_with(" Filled: nodes named by the answer (b)."));
    // An output called answer that names b fills nothing.
    EXPECT_EQ(count(drawn({out("answer", "\"b\"")}).body, "<circle class=\"zvp-d\""), 0u);
    // Named twice, listed twice.
    EXPECT_TRUE(drawn({out("nearest", "\"b\""), out("farthest", "\"b\"")}).caption.ends_with("(b, b)."));

    // A list of numbers, one per node in order, is written under the nodes: 0.5 under a at y 56 +
    // 28 = 84.
    const FigureParts values = drawn({out("score", "[0.5, 1.25, 2.0004]")});
    EXPECT_TRUE(values.caption.ends_with(" Under each node: its score."));
    EXPECT_TRUE(contains(values.body, "<text class=\"zvp-vt\" x=\"300.0\" y=\"84.0\" text-anchor=\"middle\">0.5</text>"));
    EXPECT_TRUE(contains(values.body, ">1.25</text>"));
    // Values are rounded for the label and trailing zeros dropped, so 2.0004 shows as 2.
    EXPECT_TRUE(contains(values.body, ">2</text>"));

    const FigureParts ringed = drawn({out("cost", "1")}, {{"start", text_input("a, c")}});
    EXPECT_EQ(count(ringed.body, "<circle class=\"zvp-k\""), 2u);
    // The ring's radius is the node radius 13 plus 5.
    EXPECT_TRUE(contains(ringed.body, "<circle class=\"zvp-k\" cx=\"300.0\" cy=\"56.0\" r=\"18.0\"/>"));
    EXPECT_TRUE(ringed.caption.ends_with(" Ringed: nodes named in the inputs (a, c)."));
    // z is no node, so "a, z" rings nothing, not even a.
    EXPECT_EQ(count(drawn({out("cost", "1")}, {{"start", text_input("a, z")}}).body, "zvp-k\" cx"), 0u);
    // Names from a number-declared input are trimmed: " b " rings b.
    EXPECT_EQ(count(drawn({out("cost", "1")}, {{"k", text_input(" b ")}}).body, "zvp-k\" cx"), 1u);
}

TEST(NetworkFigure, NumbersThatAreNodeNamesFillNothing) {
    FigureContext c = graph("0-1, 1-2");
    // Numbers that match node names neither fill nodes nor are written under them.
    c.outputs = {out("labels", "[0, 1, 2]")};
    const std::optional<FigureParts> parts = draw_network_figure(c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->caption, "The 2 edges as given, drawn with the nodes on a circle.");
    EXPECT_EQ(count(parts->body, "zvp-vt"), 0u);
}

TEST(NetworkFigure, NamesCutFromAText) {
    // Commas, semicolons and any run of blanks split names, and empty pieces are dropped.
    EXPECT_EQ(split_names("A, B;C  D,"), (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(split_names(" ,; ,").empty());
    EXPECT_EQ(split_names("node 1"), (std::vector<std::string>{"node", "1"}));
    EXPECT_EQ(split_names("a\t,\nb"), (std::vector<std::string>{"a", "b"}));
}

// ---------------------------------------------------------------------------
// Points

FigureContext points(std::string matrix) {
    FigureContext c;
    // Declares the sources the figure reads: two matrices, vectors w, q and y, a number b and
    // edges g; only X is given.
    c.figure_inputs = {declared("X", "matrix"), declared("C", "matrix"), declared("w", "vector"),
                       declared("q", "vector"), declared("b", "number"), declared("y", "vector"), declared("g", "edges")};
    c.named_inputs = {{"X", json_input(json(matrix))}};
    c.outputs = {out("loss", "0.5")};
    return c;
}

TEST(PointsFigure, RowsColouredByTheirLabels) {
    FigureContext c = points("[[1, 2], [2, 1], [3, 3]]");
    c.outputs.push_back(out("y", "[0, 1, 0]"));
    const std::optional<FigureParts> parts = draw_points_figure(c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The points of X in the plane");
    EXPECT_EQ(parts->caption, "The 3 rows of X as points (first column across, second up), coloured by y.");
    // Equal scale at 100.9 pixels a unit, with the centre (2, 2) at (300, 161): (1, 2) lands at
    // (199.1, 161) and (3, 3) at (400.9, 60.1). Label 0 takes zvp-d and label 1 zvp-d2.
    EXPECT_TRUE(contains(parts->body, "<circle class=\"zvp-d\" cx=\"199.1\" cy=\"161.0\" r=\"5\"/>"
                                      "<circle class=\"zvp-d2\" cx=\"300.0\" cy=\"261.9\" r=\"5\"/>"
                                      "<circle class=\"zvp-d\" cx=\"400.9\" cy=\"60.1\" r=\"5\"/></g>"));
    EXPECT_TRUE(contains(parts->body, ">y 0</text>"));
    EXPECT_TRUE(contains(parts->body, ">y 1</text>"));
    EXPECT_TRUE(contains(parts->body, ">First column</text>"));
    EXPECT_TRUE(contains(parts->body, "<clipPath id=\"CLIPID\">"));
}

TEST(PointsFigure, ColouredOnlyByAFewCategories) {
    // Five points; the label sources of each case, outputs before inputs.
    struct Case {
        const char* name;
        std::vector<AnswerOutput> outputs;
        const char* y_input;  // nullptr: none
        const char* coloured_by;  // "": one colour, no legend
        std::size_t legend;
    };
    // Each case names the expected source and the size of its legend. Five distinct values, values
    // that are not whole, and the decision output are passed over. Whole-number input labels, two
    // classes, and three distinct texts colour the points.
    const Case cases[] = {
        {"whole-number input labels", {}, "[1, 2, 3, 4, 4]", "y", 4},
        {"five distinct labels", {}, "[1, 2, 3, 4, 5]", "", 0},
        {"regression targets", {}, "[0.5, 1.25, 3, 2, 0.75]", "", 0},
        {"probabilities, then classes",
         {out("probabilities", "[0.2, 0.7, 0.9, 0.4, 0.6]"), out("classes", "[0, 1, 1, 0, 1]")}, nullptr, "classes", 2},
        {"scores alone", {out("scores_1", "[0.5, -1.2, 3, 0.1, -0.4]")}, nullptr, "", 0},
        {"silhouette values, then input labels", {out("samples", "[0.8, 0.6, 0.7, 0.1, 0.9]")}, "[0, 0, 1, 1, 1]", "y", 2},
        {"texts", {out("cluster", R"(["a", "b", "a", "c", "b"])")}, nullptr, "cluster", 3},
        {"integers and texts alike", {out("cluster", R"([1, 2, "one", 1, "one"])")}, nullptr, "cluster", 3},
        {"few values that are not whole", {out("d", "[1.5, 1.5, 2.5, 2.5, 1.5]")}, nullptr, "", 0},
        {"decision values that happen to be whole, then classes",
         {out("decision", "[1.0, -2.0, 1.0, 3.0, 1.0]"), out("classes", "[1, -1, 1, 1, 1]")}, nullptr, "classes", 2},
        {"five distinct texts", {out("cluster", R"(["a", "b", "c", "d", "e"])")}, nullptr, "", 0},
    };
    // Every case uses the same five rows; outputs are added before the y input.
    for (const Case& k : cases) {
        FigureContext c = points("[[1, 2], [2, 1], [3, 3], [4, 4], [5, 0]]");
        for (const AnswerOutput& output : k.outputs) c.outputs.push_back(output);
        if (k.y_input != nullptr) c.named_inputs.push_back({"y", json_input(json(k.y_input))});
        const std::optional<FigureParts> parts = draw_points_figure(c);
        ASSERT_TRUE(parts) << k.name;
        const std::string by = k.coloured_by;
        EXPECT_TRUE(parts->caption.ends_with(by.empty() ? "second up)." : ", coloured by " + by + "."))
            << k.name << ": " << parts->caption;
        // Each legend entry is one zvp-lt text, one per category.
        EXPECT_EQ(count(parts->body, "zvp-lt"), k.legend) << k.name;
        // Without a colour source all five points take the first class.
        if (by.empty()) {
            EXPECT_EQ(count(parts->body, "<circle class=\"zvp-d\""), 5u) << k.name;
        }
    }
}

TEST(PointsFigure, SquaresStarsAndTheLine) {
    FigureContext c = points("[[1, 2], [2, 1], [3, 3]]");
    // centroids adds 2 squares and C adds 3, 5 rects in all; q gives the star, and w with b gives
    // the line.
    c.outputs.push_back(out("centroids", "[[1, 1], [2, 2]]"));
    c.named_inputs.push_back({"C", json_input(json("[[0, 0], [1, 0], [0, 1]]"))});
    c.named_inputs.push_back({"q", json_input(json("[0.5, 0.5]"))});
    c.named_inputs.push_back({"w", json_input(json("[1, -1]"))});
    c.named_inputs.push_back({"b", text_input("0.5")});
    const std::optional<FigureParts> parts = draw_points_figure(c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->caption,
              "The 3 rows of X as points (first column across, second up). Squares: centroids (2 points). Squares: "
              "C (3 points). Star: q = (0.5, 0.5). Line: where w.x + b = 0.");
    EXPECT_EQ(count(parts->body, "<rect class=\"zvp-k\""), 5u);
    EXPECT_EQ(count(parts->body, "<path class=\"zvp-m\""), 1u);
    EXPECT_TRUE(contains(parts->body, "<line class=\"zvp-c4\" stroke-dasharray=\"6 4\""));

    // A second matrix of 21 rows is no square set.
    FigureContext big = points("[[1, 2], [2, 1], [3, 3]]");
    std::string rows = "[";
    // 21 rows of C: too many to draw as squares, so the caption names none.
    for (int i = 0; i < 21; ++i) rows += i ? ", [1, 1]" : "[1, 1]";
    big.named_inputs.push_back({"C", json_input(json(rows + "]"))});
    EXPECT_EQ(draw_points_figure(big)->caption, "The 3 rows of X as points (first column across, second up).");
}

TEST(PointsFigure, WhereTheLineRuns) {
    const auto line_of = [](const char* w, const char* b) {
        FigureContext c = points("[[1, 2], [2, 1], [3, 3]]");
        c.named_inputs.push_back({"w", json_input(json(w))});
        if (b != nullptr) c.named_inputs.push_back({"b", text_input(b)});
        return *draw_points_figure(c);
    };
    // Across the frame from its left to its right end, cut by the clip group.
    const FigureParts slanted = line_of("[1, -1]", "0.5");
    // w = (1, −1), b = 0.5 gives y = x + 0.5. At the left end x pixel 96 means x = 2 − 204 / 100.9
    // = −0.022, y = 0.478, pixel 161 + 1.522 × 100.9 = 314.6. At the right end x = 4.022, y =
    // 4.522, pixel −93.4, above the plot and cut off by the clip.
    EXPECT_TRUE(contains(slanted.body, "stroke-dasharray=\"6 4\" x1=\"96.0\" y1=\"314.6\" x2=\"504.0\" y2=\"-93.4\"/>"));
    EXPECT_TRUE(slanted.caption.ends_with(" Line: where w.x + b = 0."));
    const FigureParts vertical = line_of("[2, 0]", "-4");
    // 2x − 4 = 0 is x = 2, pixel 300, drawn from the plot's bottom at 278 to its top at 44.
    EXPECT_TRUE(contains(vertical.body, "stroke-dasharray=\"6 4\" x1=\"300.0\" y1=\"278.0\" x2=\"300.0\" y2=\"44.0\"/>"));
    // A line that is not drawn is not named: no direction, or off the frame.
    for (const auto& [w, b] : {std::pair{"[0, 0]", "0.5"}, std::pair{"[2, 0]", "0.5"}, std::pair{"[1, -1]", "50"}}) {
        // w of zero has no direction; 2x + 0.5 = 0 falls at x = −0.25, pixel 73, left of 96; y = x
        // + 50 passes far above the frame.
        const FigureParts missed = line_of(w, b);
        EXPECT_FALSE(contains(missed.body, "stroke-dasharray")) << w << " " << b;
        EXPECT_FALSE(contains(missed.caption, "Line")) << w << " " << b;
    }
    const FigureParts without_b = line_of("[1, -1]", nullptr);
    EXPECT_FALSE(contains(without_b.body, "stroke-dasharray"));
    EXPECT_FALSE(contains(without_b.caption, "Line"));
    EXPECT_FALSE(contains(without_b.caption, "Star"));  // w is never a star
    // A b that is no number gives no line.
    EXPECT_FALSE(contains(line_of("[1, -1]", "half").caption, "Line"));
}

TEST(PointsFigure, TheLineOfTheAnswersWeights) {
    // A training step starts from w = [0, 0], b = 0 and answers new weights.
    FigureContext c = points("[[1, 2], [2, 1], [3, 3]]");
    c.named_inputs.push_back({"w", json_input(json("[0, 0]"))});
    c.named_inputs.push_back({"b", text_input("0")});
    // The answer's weights and bias replace the inputs' zero weights, which give no line.
    c.outputs.push_back(out("w_new", "[1, -1]"));
    c.outputs.push_back(out("b_new", "0.5"));
    const std::optional<FigureParts> updated = draw_points_figure(c);
    ASSERT_TRUE(updated);
    EXPECT_TRUE(contains(updated->body, "stroke-dasharray=\"6 4\" x1=\"96.0\" y1=\"314.6\" x2=\"504.0\" y2=\"-93.4\"/>"));
    EXPECT_TRUE(updated->caption.ends_with(" Line: where w_new.x + b_new = 0.")) << updated->caption;

    // Weights the answer names w and b serve alike; an answer without a
    // bias keeps the input's.
    c.outputs = {out("loss", "0.5"), out("w", "[1, -1]")};
    // The last input is b; its value becomes 0.5 while the answer now carries only w.
    c.named_inputs.back().second = text_input("0.5");
    const std::optional<FigureParts> fitted = draw_points_figure(c);
    ASSERT_TRUE(fitted);
    EXPECT_TRUE(contains(fitted->body, "x1=\"96.0\" y1=\"314.6\" x2=\"504.0\" y2=\"-93.4\"/>"));
    EXPECT_TRUE(fitted->caption.ends_with(" Line: where w.x + b = 0.")) << fitted->caption;
}

TEST(PointsFigure, AllPointsAtOnePlace) {
    const std::optional<FigureParts> parts = draw_points_figure(points("[[5, 5], [5, 5], [5, 5]]"));
    ASSERT_TRUE(parts);
    // All three points sit on the frame's centre, (300, 161).
    EXPECT_EQ(count(parts->body, "<circle class=\"zvp-d\" cx=\"300.0\" cy=\"161.0\" r=\"5\"/>"), 3u);
}

TEST(PointsFigure, NothingForGraphsAndTooFewRows) {
    FigureContext graph_inputs = points("[[1, 2], [2, 1], [3, 3]]");
    graph_inputs.named_inputs.push_back({"g", text_input("a-b")});
    // An edges input means a graph, and no points are drawn.
    EXPECT_FALSE(draw_points_figure(graph_inputs));
    // Two rows are no points; with no vectors there is nothing to draw.
    EXPECT_FALSE(draw_points_figure(points("[[1, 2], [2, 1]]")));
}

// ---------------------------------------------------------------------------
// Vectors

FigureContext vectors(RequestInputs inputs, std::vector<AnswerOutput> outputs) {
    FigureContext c;
    // u, v and e0 to e5 are in m, while r is in s, to test the unit filter.
    c.figure_inputs = {declared("u", "vector", "m"), declared("v", "vector", "m"), declared("r", "vector", "s")};
    for (int i = 0; i < 6; ++i) c.figure_inputs.push_back(declared("e" + std::to_string(i), "vector", "m"));
    c.named_inputs = std::move(inputs);
    c.outputs = std::move(outputs);
    return c;
}

TEST(VectorsFigure, InputsGreyAnswersInColour) {
    // The answer s shares u's unit m.
    const FigureContext c = vectors({{"u", json_input(json("[1, 0]"))}, {"v", json_input(json("[0, 1]"))}},
                                    {out("s", "[1, 1]", "m")});
    const std::optional<FigureParts> parts = draw_points_figure(c);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The vectors in the plane");
    EXPECT_EQ(parts->caption, "Each vector drawn from the origin: u = (1, 0), v = (0, 1), s = (1, 1) (answers drawn bold).");
    // The frame holds the origin and the three tips: origin at (199.1, 261.9), u's tip at (400.9,
    // 261.9). Inputs take zvp-c4, and the label sits 7 pixels right of the tip and 7 above it.
    EXPECT_TRUE(contains(parts->body, "<line class=\"zvp-c4\" x1=\"199.1\" y1=\"261.9\" x2=\"400.9\" y2=\"261.9\"/>"
                                      "<circle class=\"zvp-d4\" cx=\"400.9\" cy=\"261.9\" r=\"4.5\"/>"
                                      "<text class=\"zvp-bt\" x=\"407.9\" y=\"254.9\">u (1, 0)</text>"));
    // s is the third vector drawn, after u and v, and takes zvp-c3.
    EXPECT_TRUE(contains(parts->body, "<line class=\"zvp-c3\" x1=\"199.1\" y1=\"261.9\" x2=\"400.9\" y2=\"60.1\"/>"
                                      "<circle class=\"zvp-d3\""));
    EXPECT_TRUE(contains(parts->body, ">v (0, 1)</text>"));
    EXPECT_TRUE(contains(parts->body, ">First entry</text>"));
}

TEST(VectorsFigure, WhichVectorsAreDrawn) {
    // A zero answer vector leaves one vector: nothing.
    EXPECT_FALSE(draw_points_figure(vectors({{"u", json_input(json("[1, 2]"))}}, {out("z", "[0, 0]", "m")})));
    // Two answer vectors are enough; two input vectors are not.
    EXPECT_TRUE(draw_points_figure(vectors({}, {out("a", "[1, 2]"), out("b", "[2, 1]")})));
    // Two input vectors with no vector answer make no figure.
    EXPECT_FALSE(draw_points_figure(
        vectors({{"u", json_input(json("[1, 0]"))}, {"v", json_input(json("[0, 1]"))}}, {out("loss", "1")})));
    // An input vector of another unit is left out.
    const std::optional<FigureParts> units = draw_points_figure(vectors(
        {{"r", json_input(json("[3, 3]"))}, {"u", json_input(json("[1, 0]"))}}, {out("s", "[1, 1]", "m")}));
    ASSERT_TRUE(units);
    // r is in s, unlike the answer's m, so it is left out.
    EXPECT_EQ(units->caption, "Each vector drawn from the origin: u = (1, 0), s = (1, 1) (answers drawn bold).");
    // Zero vectors are named; five vectors at most, the inputs first.
    RequestInputs six;
    // Six input vectors e0 to e5, all in m.
    for (int i = 0; i < 6; ++i) six.push_back({"e" + std::to_string(i), json_input(json("[1, " + std::to_string(i + 1) + "]"))});
    // z is −0.0 in its second entry and still counts as zero.
    const std::optional<FigureParts> crowded =
        draw_points_figure(vectors(six, {out("s", "[1, 1]", "m"), out("z", "[0, -0.0]", "m")}));
    ASSERT_TRUE(crowded);
    // Five slots go to the inputs first, so e0 to e4 take them all; e5 and s are not drawn.
    EXPECT_EQ(count(crowded->body, "<line class=\"zvp-c4\""), 5u);
    EXPECT_EQ(count(crowded->body, "<line class=\"zvp-c\""), 0u);
    // A zero vector is named in the caption instead of being drawn.
    EXPECT_TRUE(crowded->caption.ends_with(" (answers drawn bold). Zero (not drawn): z."));
    // Answer vectors take the colours by their place: 0 and 3 alike.
    const std::optional<FigureParts> four = draw_points_figure(
        vectors({}, {out("a", "[1, 2]"), out("b", "[2, 1]"), out("c", "[1, 1]"), out("d", "[3, 1]")}));
    ASSERT_TRUE(four);
    // Four answers cycle through three colours by place: a and d both take zvp-c.
    EXPECT_EQ(count(four->body, "<line class=\"zvp-c\""), 2u);
}

// The Adam step's vectors: w and w_new end at nearly one point near the
// bottom of the plane, m_new and v_new near the origin. Every label finds a
// place of its own inside the plot, which widens to leave w_new's label room.
TEST(VectorsFigure, LabelsPrintOverNoOtherTextAndNoOwnLine) {
    FigureContext c = vectors({{"w", json_input(json("[1, -2]"))}, {"grad", json_input(json("[0.5, -1]"))}},
                              {out("m_new", "[0.05, -0.1]"), out("v_new", "[0.00025, 0.001]"), out("w_new", "[0.999, -1.999]")});
    // Declared in unit "1", the answers' default, so every vector shares one unit.
    c.figure_inputs.push_back(declared("w", "vector", "1"));
    c.figure_inputs.push_back(declared("grad", "vector", "1"));
    const std::optional<FigureParts> parts = draw_points_figure(c);
    ASSERT_TRUE(parts);
    const std::vector<SvgTextElement> texts = svg_text_elements(parts->body);
    // One segment per zvp-c line, in the order drawn, which matches the label order below.
    std::vector<LineSegment> lines;
    for (std::size_t at = parts->body.find("<line class=\"zvp-c"); at != std::string::npos;
         at = parts->body.find("<line class=\"zvp-c", at + 1)) {
        // Reads the number after name=" following this line's start: the offset 3 skips the blank,
        // '=' and '"', and stod stops at the closing quote.
        const auto number = [&](std::string_view name) {
            const std::size_t found = parts->body.find(" " + std::string(name) + "=\"", at);
            return std::stod(parts->body.substr(found + name.size() + 3));
        };
        lines.push_back({number("x1"), number("y1"), number("x2"), number("y2")});
    }
    const std::vector<std::string> labels = {"w (1, -2)", "grad (0.5, -1)", "m_new (0.05, -0.1)",
                                             "v_new (0.00025, 0.001)", "w_new (0.999, -1.999)"};
    // Each label pairs with the line drawn at its own index.
    ASSERT_EQ(lines.size(), labels.size());
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const auto label = std::find_if(texts.begin(), texts.end(), [&](const SvgTextElement& t) { return t.text == labels[i]; });
        ASSERT_NE(label, texts.end()) << labels[i];
        // Inside the plot, not crossing its own line and overlapping no other text.
        EXPECT_TRUE(box_inside(label->box, {100, 48, 500, 274})) << labels[i];
        EXPECT_FALSE(segment_crosses_box(lines[i], label->box)) << labels[i];
        for (const SvgTextElement& other : texts)
            if (&other != &*label) {
                EXPECT_FALSE(boxes_overlap(label->box, other.box)) << labels[i] << " / " << other.text;
            }
    }
    EXPECT_TRUE(parts->caption.ends_with("(answers drawn bold).")) << parts->caption;
}

// A label too wide for any place is left out and named in the caption.
TEST(VectorsFigure, ALabelWithoutRoomIsNamedInTheCaption) {
    // A 60-letter name is too wide to place anywhere.
    const std::string long_name(60, 'q');
    const std::optional<FigureParts> parts =
        draw_points_figure(vectors({{"u", json_input(json("[1, 0]"))}}, {out(long_name, "[1, 1]", ""), out("s", "[0, 1]", "")}));
    ASSERT_TRUE(parts);
    // The long label is left out while s keeps its own.
    EXPECT_FALSE(contains(parts->body, ">" + long_name));
    EXPECT_TRUE(contains(parts->body, ">s (0, 1)</text>"));
    EXPECT_TRUE(parts->caption.ends_with(" (answers drawn bold). Unlabelled for lack of room: " + long_name + "."))
        << parts->caption;
}

TEST(VectorsFigure, UnitsCompareExactly) {
    FigureContext c;
    c.figure_inputs = {declared("u", "vector", "")};
    c.outputs = {out("s", "[1, 1]", "1")};
    const PlaneVector input{"u", 1, 0, false};
    const PlaneVector answer{"s", 1, 1, true};
    const PlaneVector unknown{"zz", 1, 1, true};
    // u is declared with an empty unit, which matches only "".
    EXPECT_TRUE(has_unit(c, "", input));
    EXPECT_FALSE(has_unit(c, "1", input));  // "" and "1" differ here
    // An answer takes the unit of its output, "1".
    EXPECT_TRUE(has_unit(c, "1", answer));
    // A name neither declared nor answered matches only the empty unit.
    EXPECT_TRUE(has_unit(c, "", unknown));
    EXPECT_FALSE(has_unit(c, "m", unknown));
}

// ---------------------------------------------------------------------------
// Roots in the complex plane

TEST(RootsFigure, OneRootWithoutAVariedInput) {
    FigureContext c;
    // z, an object with re and im, is drawn as a root; w is a plain number and is not.
    c.outputs = {out("z", R"({"re": 3, "im": 4})"), out("w", "2")};
    const ModelPack pack;
    // No varied input is passed, so nothing is evaluated.
    FigureEvaluator e = make_figure_evaluator(pack, "none", std::nullopt, std::nullopt, std::nullopt);
    const std::optional<FigureParts> parts = draw_roots_figure(e, c, nullptr);
    ASSERT_TRUE(parts);
    EXPECT_EQ(parts->title, "The roots in the complex plane");
    EXPECT_EQ(parts->caption, "Your inputs give z = 3 + 4i.");
    // Above the root the label would reach over the plot's top edge: it
    // goes below on the right.
    EXPECT_TRUE(parts->body.ends_with("</g><circle class=\"zvp-m\" cx=\"375.6\" cy=\"60.1\" r=\"6\"/>"
                                      "<text class=\"zvp-mt\" x=\"384.6\" y=\"83.1\">z = 3 + 4i</text>"))
        << parts->body;
    // The vertical axis is named Imaginary part.
    EXPECT_TRUE(contains(parts->body, ">Imaginary part</text>"));
    EXPECT_EQ(e.evaluations, 0u);
}

// A double root and a pair close by: every label apart from the others.
TEST(RootsFigure, LabelsOfRootsCloseTogetherStayApart) {
    FigureContext c;
    // z1 and z2 coincide and z3 lies close to them, so their labels must be placed apart.
    c.outputs = {out("z1", R"({"re": 1, "im": 0.5})"), out("z2", R"({"re": 1, "im": 0.5})"),
                 out("z3", R"({"re": 1.1, "im": 0.4})"), out("z4", R"({"re": -3, "im": 0})")};
    const ModelPack pack;
    FigureEvaluator e = make_figure_evaluator(pack, "none", std::nullopt, std::nullopt, std::nullopt);
    const std::optional<FigureParts> parts = draw_roots_figure(e, c, nullptr);
    ASSERT_TRUE(parts);
    const std::vector<SvgTextElement> texts = svg_text_elements(parts->body);
    std::size_t labels = 0;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        if (texts[i].style_class != "zvp-mt") continue;
        ++labels;
        // Each root label stays inside the given bounds and overlaps no other text.
        EXPECT_TRUE(box_inside(texts[i].box, {4, 4, 516, 336})) << texts[i].text;
        for (std::size_t j = 0; j < texts.size(); ++j)
            if (j != i) {
                EXPECT_FALSE(boxes_overlap(texts[i].box, texts[j].box)) << texts[i].text << " / " << texts[j].text;
            }
    }
    EXPECT_EQ(labels, 4u);
}

TEST(RootsFigure, AtMostFourRootsARadiusAndRealRoots) {
    FigureContext c;
    // Five roots and an output meaning spectral radius.
    c.outputs = {out("z1", R"({"re": 1, "im": 0})"), out("z2", R"({"re": 0, "im": 1})"), out("z3", R"({"re": -1, "im": 0})"),
                 out("z4", R"({"re": 0, "im": -1})"), out("z5", R"({"re": 2, "im": 2})"),
                 out("rho", "1", "1", "spectral radius")};
    const ModelPack pack;
    FigureEvaluator e = make_figure_evaluator(pack, "none", std::nullopt, std::nullopt, std::nullopt);
    const std::optional<FigureParts> parts = draw_roots_figure(e, c, nullptr);
    ASSERT_TRUE(parts);
    // Only the first four roots are drawn.
    EXPECT_EQ(count(parts->body, "<circle class=\"zvp-m\""), 4u);
    // A root with zero imaginary part is written as a real number; one with zero real part keeps
    // its "0 +" or "0 −".
    EXPECT_EQ(parts->caption, "Your inputs give z1 = 1, z2 = 0 + 1i, z3 = -1, z4 = 0 - 1i. Dashed: the unit circle.");
    // The spectral radius, 1, is drawn as a dashed circle.
    EXPECT_TRUE(contains(parts->body, "<circle class=\"zvp-c4\" stroke-dasharray=\"5 4\""));
    // A context without outputs has no roots and gives no figure.
    EXPECT_FALSE(draw_roots_figure(e, FigureContext{}, nullptr));
}

constexpr const char* quadratic_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "quadratic", "name": "Roots of x^2 + c", "primary": "z1", "native": true,
     "inputs": [{"symbol": "c", "kind": "number", "meaning": "constant term", "type": "number"}],
     "outputs": [
       {"symbol": "z1", "kind": "number", "meaning": "first root"},
       {"symbol": "z2", "kind": "number", "meaning": "second root"}
     ]}
  ]
})json";

struct Quadratic {
    ModelPack pack;
    Quadratic() {
        static const ModelPack loaded = *load_model_pack(quadratic_model);
        pack = loaded;
        // The roots of x^2 + c: +-i sqrt(c) for c > 0.
        pack.native = [](std::string_view, const ArgMap& args) -> NativeResult {
            // c is read as a number argument; std::get throws if it is anything else.
            const double c = std::get<ProcedureArg::Number>(args.at("c").data).value;
            // The roots are ±i√c for c > 0 and ±√|c| otherwise: c = 1 gives 0 ± 1i.
            const double r = std::sqrt(std::fabs(c));
            JsonValue z1 = JsonValue::object();
            JsonValue z2 = JsonValue::object();
            z1.append_member("re", JsonValue::number(c > 0 ? 0.0 : r));
            z1.append_member("im", JsonValue::number(c > 0 ? r : 0.0));
            z2.append_member("re", JsonValue::number(c > 0 ? 0.0 : -r));
            z2.append_member("im", JsonValue::number(c > 0 ? -r : 0.0));
            NativeResult::Solved solved;
            solved.outputs = {{"z1", std::move(z1)}, {"z2", std::move(z2)}};
            return NativeResult{std::move(solved)};
        };
    }

    FigureEvaluator evaluator(std::uint64_t budget) const {
        FigureEvaluator e = make_figure_evaluator(pack, "quadratic", std::nullopt, budget, std::nullopt,
                                                  [] { return std::chrono::nanoseconds(0); });
        // The clock always reports zero, so only the budget bounds the evaluations.
        take_known_solve_cost(e, 0);
        return e;
    }

    FigureContext context() const {
        // The user's c = 1 gives z1 = i and z2 = −i.
        const RequestInputs inputs = {{"c", float_input(1.0)}};
        const SolveResult answer = solve(pack, "quadratic", inputs, std::nullopt);
        EXPECT_EQ(answer.outcome, "SOLVED") << answer.message;
        FigureContext c;
        c.outputs = answer_outputs(pack, "quadratic", answer);
        c.named_inputs = inputs;
        c.figure_inputs = figure_inputs_for(pack, "quadratic");
        return c;
    }
};

VariedInput constant_term() {
    VariedInput varied;
    varied.name = "c";
    varied.label = "constant term";
    // The value entered for c; the caption shows the run from 0.25 to 1.75 around it.
    varied.value = 1.0;
    return varied;
}

// The y values of the points of a path, in order.
std::vector<double> path_ys(const std::string& body, const std::string& style) {
    // The path's d attribute is read from just after its opening quote to the next quote.
    const std::string start = "<path class=\"" + style + "\" d=\"";
    const std::size_t at = body.find(start);
    // No path of that class gives no points.
    if (at == std::string::npos) return {};
    const std::string d = body.substr(at + start.size(), body.find('"', at + start.size()) - at - start.size());
    std::vector<double> ys;
    // The number after each comma is a y value, so d must use a comma only between x and y.
    for (std::size_t comma = d.find(','); comma != std::string::npos; comma = d.find(',', comma + 1))
        ys.push_back(std::stod(d.substr(comma + 1)));
    return ys;
}

TEST(RootsFigure, LinesTraceTheRootsAsAnInputVaries) {
    const Quadratic q;
    const FigureContext c = q.context();
    const VariedInput varied = constant_term();
    FigureEvaluator e = q.evaluator(20);
    const std::optional<FigureParts> parts = draw_roots_figure(e, c, &varied);
    ASSERT_TRUE(parts);
    // A budget of 20 allows 9 evaluations, giving 9 points on each root's path.
    EXPECT_EQ(e.evaluations, 9u);
    EXPECT_EQ(parts->title, "The roots in the complex plane as c varies");
    EXPECT_EQ(parts->caption,
              "Your inputs give z1 = 0 + 1i, z2 = 0 - 1i. The lines trace each root as c runs from 0.25 to 1.75 "
              "(the other inputs as entered).");
    // Evaluated coarse to fine, drawn in ascending order of c: z1 climbs.
    const std::vector<double> up = path_ys(parts->body, "zvp-c");
    ASSERT_EQ(up.size(), 9u);
    // z1's imaginary part √c grows with c, and pixel y grows downward, so each point lies above
    // the one before.
    for (std::size_t i = 1; i < up.size(); ++i) EXPECT_LT(up[i], up[i - 1]);
    EXPECT_EQ(path_ys(parts->body, "zvp-c2").size(), 9u);

    FigureEvaluator plenty = q.evaluator(200);
    ASSERT_TRUE(draw_roots_figure(plenty, c, &varied));
    // A budget of 200 takes 31 evaluations.
    EXPECT_EQ(plenty.evaluations, 31u);
}

TEST(RootsFigure, NoEvaluationsLeftNoLines) {
    const Quadratic q;
    const FigureContext c = q.context();
    const VariedInput varied = constant_term();
    FigureEvaluator spent = q.evaluator(1);
    // The only evaluation the budget allows is spent in advance.
    ASSERT_TRUE(evaluate_with_inputs(spent, c.named_inputs));
    const std::optional<FigureParts> parts = draw_roots_figure(spent, c, &varied);
    ASSERT_TRUE(parts);
    EXPECT_EQ(spent.evaluations, 1u);
    // With no evaluation left, no path is drawn, but the caption still describes the run of c.
    EXPECT_EQ(count(parts->body, "<path"), 0u);
    EXPECT_TRUE(contains(parts->caption, " The lines trace each root as c runs from 0.25 to 1.75"));
}

TEST(RootsFigure, SamplesSortByValueKeepingTies) {
    std::vector<RootSample> samples = {{3.0, {}}, {1.0, {ComplexNumber{1, 0}}}, {2.0, {}}, {1.0, {ComplexNumber{2, 0}}}};
    // Sorting by value keeps equal values in their order: the root with re 1 stays before the one
    // with re 2.
    sort_samples_by_value(samples);
    EXPECT_EQ(samples[0].value, 1.0);
    EXPECT_EQ(samples[0].roots.front()->re, 1.0);
    EXPECT_EQ(samples[1].roots.front()->re, 2.0);
    EXPECT_EQ(samples[2].value, 2.0);
    EXPECT_EQ(samples[3].value, 3.0);
}

}  // namespace
}  // namespace zv::figure_plane_test
