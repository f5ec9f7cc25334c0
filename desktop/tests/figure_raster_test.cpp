// Every figure of every documented answer rasterises through the SVG
// renderer, and the pixels come out straight RGBA at the asked scale.
#include "raster/svg_raster.hpp"
#include "raster/svg_render_options.hpp"
#include "support/documented_figures.hpp"
#include "support/documented_forms.hpp"

#include <gtest/gtest.h>

#include <orbista/framework/builtin_model.hpp>
#include <zv/figures/figure_builder.hpp>
#include <zv/figures/heat_map.hpp>
#include <zv/figures/line_plot.hpp>
#include <zv/figures/svg_document.hpp>
#include <zv/figures/text_boxes.hpp>
#include <zv/figures/theme_colours.hpp>
#include <zv/native/arg_map.hpp>
#include <zv/native/native_result.hpp>
#include <zv/pack/model_pack_loader.hpp>
#include <zv/solve/solve.hpp>

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <tuple>
#include <string>
#include <variant>
#include <vector>

namespace figure_raster_test {
namespace {

// Scans only the alpha byte of each RGBA quadruple, starting at index 3 and stepping by 4, and
// returns on the first non-zero one. Any colour counts, even a faint anti-aliased edge. An empty
// buffer gives false.
bool has_visible_pixel(const desktop::RasterImage& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4)
        if (image.rgba[i] != 0) return true;
    return false;
}

// Walks every documented solved form of the built-in model and rasterises each of its documented
// figures in the light theme at scale 1. Each figure must come out 520 by 340 pixels with at least
// one visible pixel.
TEST(FigureRaster, EveryFigureOfEveryDocumentedAnswerRenders) {
    const zv::ModelPack& pack = orbista::builtin_model();
    std::size_t forms = 0;
    std::size_t figures = 0;
    for (const zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack)) {
        const zv::SolveRequest& read = form.request;
        const zv_test::DocumentedFigures documented = zv_test::documented_figures(pack, read);
        // ASSERT ends the whole test at the first form that is not solved, and streams the request
        // key so the form can be named.
        ASSERT_EQ(documented.answer.outcome, "SOLVED") << read.key;
        const std::vector<zv::Figure>& drawn = documented.figures;
        EXPECT_FALSE(drawn.empty()) << read.key;
        // Each answer must draw between one and four figures.
        EXPECT_LE(drawn.size(), 4u) << read.key;
        for (const zv::Figure& figure : drawn) {
            // The light theme is chosen with false, as in the dark-theme test below. At scale 1
            // the pixel size equals the figure's own 520 by 340 units.
            const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(figure.svg, false, 1.0f);
            ASSERT_TRUE(image) << figure.slug << ": " << figure.title;
            EXPECT_EQ(image->width, 520u);
            EXPECT_EQ(image->height, 340u);
            EXPECT_TRUE(has_visible_pixel(*image)) << figure.slug;
            ++figures;
        }
        ++forms;
    }
    // The totals guard against the loop passing trivially over a nearly empty list of forms. The
    // count of figures can be no smaller than the count of forms, since every form draws at least
    // one.
    EXPECT_GT(forms, 100u);
    EXPECT_GE(figures, forms);
}

// Answers of the kinds that the built-in model never gives: logic, genotypes,
// words, graphs, points, vectors, roots and curves, from stand-in procedures.
constexpr const char* kinds_model = R"json({
  "model": "fixture",
  "kinds": {"number": {"unit": "1", "dim": []}},
  "relations": [],
  "procedures": [
    {"key": "gate", "name": "Gate", "primary": "out", "native": true,
     "inputs": [{"symbol": "values", "kind": "number", "meaning": "truth values", "type": "text"}],
     "outputs": [{"symbol": "out", "kind": "number", "meaning": "the output"}]},
    {"key": "check", "name": "Check", "primary": "holds", "native": true,
     "inputs": [{"symbol": "f", "kind": "number", "meaning": "a formula", "type": "text"}],
     "outputs": [{"symbol": "holds", "kind": "number", "meaning": "whether it holds"}]},
    {"key": "cross", "name": "Cross", "primary": "ratio", "native": true,
     "inputs": [
       {"symbol": "p1", "kind": "number", "meaning": "first parent", "type": "text"},
       {"symbol": "p2", "kind": "number", "meaning": "second parent", "type": "text"}
     ],
     "outputs": [{"symbol": "ratio", "kind": "number", "meaning": "share of offspring"}]},
    {"key": "cipher", "name": "Cipher", "primary": "cost", "native": true,
     "inputs": [{"symbol": "plain", "kind": "number", "meaning": "the plain text", "type": "text"}],
     "outputs": [
       {"symbol": "cost", "kind": "number", "meaning": "the cost"},
       {"symbol": "coded", "kind": "number", "meaning": "the coded text"}
     ]},
    {"key": "distance", "name": "Distance", "primary": "d", "native": true,
     "inputs": [
       {"symbol": "a", "kind": "number", "meaning": "first word", "type": "text"},
       {"symbol": "b", "kind": "number", "meaning": "second word", "type": "text"}
     ],
     "outputs": [{"symbol": "d", "kind": "number", "meaning": "edit distance"}]},
    {"key": "graph", "name": "Graph", "primary": "cost", "native": true,
     "inputs": [
       {"symbol": "g", "kind": "number", "meaning": "the graph", "type": "edges"},
       {"symbol": "pts", "kind": "number", "meaning": "node positions", "type": "matrix", "required": false},
       {"symbol": "start", "kind": "number", "meaning": "start node", "type": "text", "required": false}
     ],
     "outputs": [
       {"symbol": "cost", "kind": "number", "meaning": "the cost"},
       {"symbol": "best_node", "kind": "number", "meaning": "the best node"},
       {"symbol": "degree", "kind": "number", "meaning": "degree of each node"}
     ]},
    {"key": "classify", "name": "Classify", "primary": "loss", "native": true,
     "inputs": [
       {"symbol": "X", "kind": "number", "meaning": "points", "type": "matrix"},
       {"symbol": "w", "kind": "number", "meaning": "weights", "type": "vector"},
       {"symbol": "b", "kind": "number", "meaning": "bias", "type": "number"},
       {"symbol": "q", "kind": "number", "meaning": "query", "type": "vector"}
     ],
     "outputs": [
       {"symbol": "loss", "kind": "number", "meaning": "the loss"},
       {"symbol": "labels", "kind": "number", "meaning": "side of each point"},
       {"symbol": "centroids", "kind": "number", "meaning": "class means"}
     ]},
    {"key": "step", "name": "Step", "primary": "s", "native": true,
     "inputs": [{"symbol": "u", "kind": "number", "meaning": "a vector", "type": "vector"}],
     "outputs": [{"symbol": "s", "kind": "number", "meaning": "the step"}, {"symbol": "t", "kind": "number", "meaning": "the turn"}]},
    {"key": "roots", "name": "Roots", "primary": "rho", "native": true,
     "inputs": [{"symbol": "c", "kind": "number", "meaning": "constant term", "type": "number"}],
     "outputs": [
       {"symbol": "z1", "kind": "number", "meaning": "first root"},
       {"symbol": "z2", "kind": "number", "meaning": "second root"},
       {"symbol": "rho", "kind": "number", "meaning": "spectral radius"}
     ]},
    {"key": "curve", "name": "Curve", "primary": "x", "native": true,
     "inputs": [{"symbol": "n", "kind": "number", "meaning": "points", "type": "integer"}],
     "outputs": [
       {"symbol": "x", "kind": "number", "meaning": "threshold"},
       {"symbol": "y", "kind": "number", "meaning": "precision"},
       {"symbol": "trace", "kind": "number", "meaning": "the trace"}
     ]}
  ]
})json";

// Returns the Text payload of the named argument. It gives an empty string both when the argument
// is absent and when it holds another alternative, so the text-based branches below never throw.
std::string text_of(const zv::ArgMap& args, const char* name) {
    const auto found = args.find(name);
    if (found == args.end()) return {};
    const auto* text = std::get_if<zv::ProcedureArg::Text>(&found->second.data);
    return text != nullptr ? text->value : std::string();
}

// Counts the characters that satisfy the predicate, as a double because every caller feeds the
// count straight into JsonValue::number. For example, "a=1, b=0" with a test for '1' gives 1.
double count_of(const std::string& text, bool (*matches)(char)) {
    double n = 0.0;
    for (const char c : text) n += matches(c) ? 1.0 : 0.0;
    return n;
}

// Builds a JSON array of the numbers, in their given order.
zv::JsonValue numbers_json(const std::vector<double>& values) {
    zv::JsonValue list = zv::JsonValue::array();
    for (const double v : values) list.push_back(zv::JsonValue::number(v));
    return list;
}

// Builds a complex number as a JSON object with members "re" and "im", in that order.
zv::JsonValue complex_json(double re, double im) {
    zv::JsonValue z = zv::JsonValue::object();
    z.append_member("re", zv::JsonValue::number(re));
    z.append_member("im", zv::JsonValue::number(im));
    return z;
}

// Native solver for the fixture pack: it dispatches on the procedure key and derives small
// deterministic outputs from the parsed arguments. Each procedure's outputs have a different
// shape, such as a count, a boolean, a string, arrays, a matrix or complex numbers. Any key not
// matched falls through to the final branch, which needs an integer "n". There std::get throws on
// a wrong alternative, and at throws if "n" is missing.
zv::NativeResult solve_kind(std::string_view key, const zv::ArgMap& args) {
    zv::NativeResult::Solved solved;
    auto& out = solved.outputs;
    if (key == "gate") {
        // Counts the '1' characters. "a=1, b=0" gives 1, and "a=1, b=0, c=1, d=0, e=1" gives 3.
        out = {{"out", zv::JsonValue::number(count_of(text_of(args, "values"), [](char c) { return c == '1'; }))}};
    } else if (key == "check") {
        const std::string f = text_of(args, "f");
        // Holds is true exactly when the formula text has no '0'. "a & !b" gives true.
        out = {{"holds", zv::JsonValue::boolean(f.find('0') == std::string::npos)}};
    } else if (key == "cross") {
        const auto capital = [](char c) { return c >= 'A' && c <= 'Z'; };
        // Counts capitals across both parents. "AaBb" plus "AaBb" gives 4.
        out = {{"ratio", zv::JsonValue::number(count_of(text_of(args, "p1") + text_of(args, "p2"), capital))}};
    } else if (key == "cipher") {
        std::string coded = text_of(args, "plain");
        // Shifts each lowercase letter three places with wrap-around and leaves every other
        // character alone. "hello world" becomes "khoor zruog".
        for (char& c : coded)
            if (c >= 'a' && c <= 'z') c = static_cast<char>('a' + (c - 'a' + 3) % 26);
        // The cost is the squared length of the text: 11 characters give 121.
        out = {{"cost", zv::JsonValue::number(static_cast<double>(coded.size() * coded.size()))},
               {"coded", zv::JsonValue::string(coded)}};
    } else if (key == "distance") {
        // The result is twice the length of a plus the length of b. "kitten" (6) and "sitting" (7)
        // give 19.
        out = {{"d", zv::JsonValue::number(2.0 * static_cast<double>(text_of(args, "a").size()) +
                                           static_cast<double>(text_of(args, "b").size()))}};
    } else if (key == "graph") {
        // These outputs ignore the inputs entirely. The three degrees match the three nodes of
        // both graph requests below.
        out = {{"cost", zv::JsonValue::number(1.5)},
               {"best_node", zv::JsonValue::string("b")},
               {"degree", numbers_json({1, 2, 1})}};
    } else if (key == "classify") {
        // X, w and b must be present and of the right alternative, or at or std::get throws.
        const auto& rows = std::get<zv::ProcedureArg::Matrix>(args.at("X").data).rows;
        const auto& w = std::get<zv::ProcedureArg::Vector>(args.at("w").data).values;
        const double b = std::get<zv::ProcedureArg::Number>(args.at("b").data).value;
        zv::JsonValue labels = zv::JsonValue::array();
        // A row gets label 1 when w·row + b > 0, using only the first two entries of w and of each
        // row, so both need at least two. With w = [1, -1] and b = 0.5 the rows [0,0], [1,2],
        // [3,1] and [2,3] give 0.5, -0.5, 2.5 and -0.5, so the labels are [1, 0, 1, 0].
        for (const auto& row : rows) labels.push_back(zv::JsonValue::integer(w[0] * row[0] + w[1] * row[1] + b > 0 ? 1 : 0));
        out = {{"loss", zv::JsonValue::number(0.25)},
               {"labels", std::move(labels)},
               {"centroids", *zv::parse_json("[[1, 1], [3, 2.5]]")}};
    } else if (key == "step") {
        const auto& u = std::get<zv::ProcedureArg::Vector>(args.at("u").data).values;
        // With u = [1, 2], s is [2, 4] and t is [-2, 1], u turned a quarter. u needs at least two
        // entries.
        out = {{"s", numbers_json({u[0] + 1.0, u[1] * 2.0})}, {"t", numbers_json({-u[1], u[0]})}};
    } else if (key == "roots") {
        const double c = std::get<zv::ProcedureArg::Number>(args.at("c").data).value;
        // r = √|c|. For c > 0 the roots are -0.5 ± r·i; otherwise they are real, -0.5 ± r. With c
        // = 1 the roots are -0.5 ± 1i and rho is 1.
        const double r = std::sqrt(std::fabs(c));
        out = {{"z1", c > 0 ? complex_json(-0.5, r) : complex_json(-0.5 + r, 0.0)},
               {"z2", c > 0 ? complex_json(-0.5, -r) : complex_json(-0.5 - r, 0.0)},
               {"rho", zv::JsonValue::number(r)}};
    } else {
        // Curve branch: x runs 1..n, and y = 1/(x + 0.5) falls from about 0.667 at x = 1 to about
        // 0.154 at x = 6.
        const std::int64_t n = std::get<zv::ProcedureArg::Integer>(args.at("n").data).value;
        std::vector<double> x;
        std::vector<double> y;
        std::vector<double> trace;
        for (std::int64_t i = 1; i <= n; ++i) {
            x.push_back(static_cast<double>(i));
            y.push_back(1.0 / (static_cast<double>(i) + 0.5));
        }
        // The trace has n entries, sin(0.3·i) + 0.5 for i from 0.
        for (std::int64_t i = 0; i < n; ++i) trace.push_back(std::sin(0.3 * static_cast<double>(i)) + 0.5);
        // A long request asks for the trace alone: a line over its entries.
        if (n > 40) out = {{"trace", numbers_json(trace)}};
        else out = {{"x", numbers_json(x)}, {"y", numbers_json(y)}};
    }
    // Every branch reports a solved result; none reports a failure.
    return zv::NativeResult{std::move(solved)};
}

// Loads the fixture pack and installs solve_kind as its native solver. It then draws and
// rasterises the figures of each request and collects all their titles. At the end, each expected
// title must appear among them.
TEST(FigureRaster, EveryFigureKindRenders) {
    // The pack is dereferenced unchecked, so the fixture JSON must load.
    zv::ModelPack pack = *zv::load_model_pack(kinds_model);
    pack.native = solve_kind;
    struct Request {
        std::string key;
        zv::RequestInputs inputs;
    };
    // Two requests are sent for each of gate, graph and curve. Gate gets two and five variables.
    // Graph gets weighted edges with a start node, and bare edges with positions. Curve gets n = 6
    // and n = 50; 50 is past 40, which takes the trace-only branch.
    const std::vector<Request> requests = {
        {"gate", {{"values", zv::text_input("a=1, b=0")}}},
        {"gate", {{"values", zv::text_input("a=1, b=0, c=1, d=0, e=1")}}},
        {"check", {{"f", zv::text_input("a & !b")}}},
        {"cross", {{"p1", zv::text_input("AaBb")}, {"p2", zv::text_input("AaBb")}}},
        {"cipher", {{"plain", zv::text_input("hello world")}}},
        {"distance", {{"a", zv::text_input("kitten")}, {"b", zv::text_input("sitting")}}},
        {"graph", {{"g", zv::text_input("a-b 2, b-c 1.5")}, {"start", zv::text_input("a")}}},
        {"graph", {{"g", zv::text_input("0-1, 1-2")}, {"pts", zv::text_input("[[0, 0], [1, 1], [2, 0]]")}}},
        {"classify", {{"X", zv::text_input("[[0, 0], [1, 2], [3, 1], [2, 3]]")},
                      {"w", zv::text_input("[1, -1]")},
                      {"b", zv::text_input("0.5")},
                      {"q", zv::text_input("[2, 2]")}}},
        {"step", {{"u", zv::text_input("[1, 2]")}}},
        {"roots", {{"c", zv::text_input("1")}}},
        {"curve", {{"n", zv::text_input("6")}}},
        {"curve", {{"n", zv::text_input("50")}}},
    };
    std::vector<std::string> titles;
    for (const Request& request : requests) {
        // A clock that never moves, as above: a loaded machine must not drop a figure.
        const std::vector<zv::Figure> drawn =
            zv::draw_figures(pack, request.key, request.inputs, std::nullopt, std::nullopt, std::nullopt, std::nullopt,
                             [] { return std::chrono::nanoseconds(0); });
        // Each request must draw at least one figure.
        EXPECT_FALSE(drawn.empty()) << request.key;
        for (const zv::Figure& figure : drawn) {
            const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(figure.svg, false, 1.0f);
            ASSERT_TRUE(image) << figure.slug << ": " << figure.title;
            EXPECT_TRUE(has_visible_pixel(*image)) << figure.slug;
            titles.push_back(figure.title);
        }
    }
    // Each title must match exactly, but order does not matter and extra titles are allowed.
    const std::vector<std::string> kinds = {
        "Truth table: out for every value of a, b",
        "Truth table: out for every value of a, b, c, d, e",
        "Truth table of f over a, b",
        "Share of offspring for each genotype of each gene of p2",
        "Share of offspring for every genotype of the first gene of p1 and p2",
        "How far each letter of plain moves",
        "The cost for growing prefixes of plain",
        "Edit distance for the prefixes of a and b",
        "The network of g (3 nodes, 2 edges)",
        "The points of X in the plane",
        "The vectors in the plane",
        "The roots in the complex plane as c varies",
        "Precision against threshold",
        "The trace, as computed",
    };
    for (const std::string& kind : kinds)
        EXPECT_NE(std::find(titles.begin(), titles.end(), kind), titles.end()) << kind;
}

// A 520 by 340 document at scale 2 must give 1040 by 680 pixels, stored as exactly width × height
// × 4 bytes.
TEST(FigureRaster, ScaleAndStraightAlpha) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 520 340\" width=\"520\" height=\"340\">"
        "<rect x=\"0\" y=\"0\" width=\"10\" height=\"10\" fill=\"#ff0000\" fill-opacity=\"0.5\"/>"
        "<rect x=\"20\" y=\"0\" width=\"10\" height=\"10\" fill=\"#336699\"/></svg>";
    const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(svg, false, 2.0f);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 1040u);
    EXPECT_EQ(image->height, 680u);
    ASSERT_EQ(image->rgba.size(), 1040u * 680u * 4u);
    // Pixels are row-major at four bytes each, so (x, y) starts at byte (y·width + x)·4.
    const auto pixel = [&](std::size_t x, std::size_t y) {
        const std::uint8_t* p = image->rgba.data() + (y * image->width + x) * 4;
        return std::vector<int>{p[0], p[1], p[2], p[3]};
    };
    // Pixel (5, 5) at scale 2 is unit (2.5, 2.5), inside the half-opaque red square. Straight
    // alpha keeps red at 255 instead of halving it, while alpha is about 0.5·255 = 127.5.
    const std::vector<int> half_red = pixel(5, 5);
    EXPECT_EQ(half_red[0], 255);
    EXPECT_EQ(half_red[1], 0);
    EXPECT_NEAR(half_red[3], 128, 1);
    EXPECT_EQ(pixel(45, 5), (std::vector<int>{0x33, 0x66, 0x99, 255}));  // x 22.5 at scale 2
    // Pixel (100, 100) is unit (50, 50), outside both squares, so the background stays fully
    // transparent.
    EXPECT_EQ(pixel(100, 100), (std::vector<int>{0, 0, 0, 0}));
}

// Each colour channel becomes premultiplied·255/alpha, rounded half up and held at 255, and alpha
// 0 gives all zeros. For example, 64·255/128 = 127.5 gives 128, and 200·255/100 = 510 is held at
// 255.
TEST(FigureRaster, StraightAlphaRoundsHalfUp) {
    struct Case {
        std::array<std::uint8_t, 4> premultiplied;
        std::array<std::uint8_t, 4> straight;
    };
    const Case cases[] = {
        {{64, 0, 0, 128}, {128, 0, 0, 128}},
        {{10, 20, 30, 255}, {10, 20, 30, 255}},
        {{9, 9, 9, 0}, {0, 0, 0, 0}},
        {{1, 0, 0, 1}, {255, 0, 0, 1}},
        {{1, 1, 0, 3}, {85, 85, 0, 3}},     // 85.0 exactly
        {{1, 0, 0, 2}, {128, 0, 0, 2}},     // 127.5 rounds up
        {{200, 0, 0, 100}, {255, 0, 0, 100}},  // beyond 255 is held at 255
    };
    for (const Case& c : cases) {
        const auto [r, g, b, a] = c.premultiplied;
        // Alpha passes through unchanged in every case.
        EXPECT_EQ(desktop::straight_alpha(r, g, b, a), c.straight) << int(r) << "," << int(a);
    }
}

// Each case gives extent·scale rounded up (100.1 gives 101), held to at least 1 and at most 4096.
// Zero, negative, NaN and 0.2 all give 1, while 3000·2 = 6000 and 1e30 both give 4096.
TEST(FigureRaster, PixelExtents) {
    const std::tuple<double, float, std::uint32_t> cases[] = {
        {520.0, 2.0f, 1040}, {340.0, 2.0f, 680}, {520.0, 1.0f, 520}, {3000.0, 2.0f, 4096},
        {0.2, 1.0f, 1},      {0.0, 1.0f, 1},     {-5.0, 1.0f, 1},   {std::nan(""), 1.0f, 1},
        {1e30, 1.0f, 4096},  {100.1, 1.0f, 101},
    };
    for (const auto& [extent, scale, pixels] : cases) EXPECT_EQ(desktop::pixel_extent(extent, scale), pixels) << extent;
}

// Builds a 260 by 40 document with one 20-unit text element. The attributes are inserted into the
// tag as given, and the default sample text mixes letters and digits.
std::string text_document(std::string_view attributes, std::string_view text = "Hamburgefonstiv 0123") {
    return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"260\" height=\"40\">"
           "<text x=\"4\" y=\"28\" font-size=\"20\" " +
           std::string(attributes) + ">" + std::string(text) + "</text></svg>";
}

// Rasterises the document in the light theme at scale 1 and returns its RGBA bytes, or an empty
// vector if rasterising fails. The EXPECTs record a failure without stopping the test, so a later
// comparison against the result also fails.
std::vector<std::uint8_t> text_pixels(std::string_view attributes) {
    const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(text_document(attributes), false, 1.0f);
    EXPECT_TRUE(image) << attributes;
    EXPECT_TRUE(image && has_visible_pixel(*image)) << attributes;
    return image ? image->rgba : std::vector<std::uint8_t>();
}

// The three embedded faces must render differently from one another, and every other family
// request must resolve to one of them.
TEST(FigureRaster, FigureTextIsSetInTheEmbeddedFacesOnly) {
    const std::vector<std::uint8_t> sans = text_pixels(R"(font-family="DejaVu Sans")");
    const std::vector<std::uint8_t> bold = text_pixels(R"(font-family="DejaVu Sans" font-weight="bold")");
    const std::vector<std::uint8_t> mono = text_pixels(R"(font-family="DejaVu Sans Mono")");
    EXPECT_NE(sans, bold);
    EXPECT_NE(sans, mono);
    EXPECT_NE(bold, mono);
    // The figures' own families, the generic ones and the renderer's default.
    EXPECT_EQ(text_pixels(R"(font-family="system-ui, sans-serif")"), sans);
    EXPECT_EQ(text_pixels(R"(font-family="serif")"), sans);
    EXPECT_EQ(text_pixels(""), sans);
    EXPECT_EQ(text_pixels(R"(font-family="Times New Roman")"), sans);
    // A monospace list resolves to the mono face, and weight 600 resolves to the bold face.
    EXPECT_EQ(text_pixels(R"(font-family="ui-monospace,Menlo,Consolas,monospace")"), mono);
    EXPECT_EQ(text_pixels(R"(font-family="system-ui, sans-serif" font-weight="600")"), bold);

    // No face but the three embedded ones is known, each read from memory.
    const desktop::SvgRenderOptions& options = desktop::svg_render_options();
    EXPECT_EQ(options.default_family, "DejaVu Sans");
    ASSERT_EQ(options.font_files.size(), 3u);
    // rfind from position 0 is a prefix test. Every font file must be a path under /proc/self/fd/,
    // so it is read through a descriptor this process holds.
    for (const std::string& file : options.font_files) EXPECT_EQ(file.rfind("/proc/self/fd/", 0), 0u) << file;
    // Fontconfig must know no system fonts: the system set is either absent or empty.
    FcFontSet* system = FcConfigGetFonts(nullptr, FcSetSystem);
    EXPECT_TRUE(system == nullptr || system->nfont == 0);
    FcFontSet* application = FcConfigGetFonts(nullptr, FcSetApplication);
    ASSERT_NE(application, nullptr);
    std::vector<std::string> faces;
    // Each application font is named by the first value of its family and of its style, joined by
    // a space.
    for (int i = 0; i < application->nfont; ++i) {
        FcChar8* family = nullptr;
        FcChar8* style = nullptr;
        FcPatternGetString(application->fonts[i], FC_FAMILY, 0, &family);
        FcPatternGetString(application->fonts[i], FC_STYLE, 0, &style);
        faces.push_back(std::string(reinterpret_cast<const char*>(family)) + " " +
                        reinterpret_cast<const char*>(style));
    }
    // The three faces must appear in exactly this order, with no others.
    EXPECT_EQ(faces, (std::vector<std::string>{"DejaVu Sans Book", "DejaVu Sans Bold", "DejaVu Sans Mono Book"}));
}

// Paints three greys, two as fill attributes and one through a CSS class, in 10-unit squares. The
// light theme must keep each grey exactly, while the dark theme must replace each with a lighter
// grey.
TEST(FigureRaster, TheDarkThemeLightensTheFiguresGreys) {
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"30\" height=\"10\"><style>.g{fill:#8a8794}</style>"
        "<rect width=\"10\" height=\"10\" fill=\"#85828f\"/><rect x=\"10\" width=\"10\" height=\"10\" "
        "fill=\"#7f7c8a\"/><rect class=\"g\" x=\"20\" width=\"10\" height=\"10\"/></svg>";
    // Reads row 5 at column x, the middle row of every square.
    const auto colour_at = [](const desktop::RasterImage& image, std::size_t x) {
        const std::uint8_t* p = image.rgba.data() + (5 * image.width + x) * 4;
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };
    const auto light = desktop::rasterise_svg(svg, false, 1.0f);
    const auto dark = desktop::rasterise_svg(svg, true, 1.0f);
    ASSERT_TRUE(light && dark);
    EXPECT_EQ(colour_at(*light, 5), (std::array<int, 4>{0x85, 0x82, 0x8f, 255}));
    EXPECT_EQ(colour_at(*dark, 5), (std::array<int, 4>{0xb4, 0xb1, 0xbf, 255}));
    // The two attribute greys map to different dark greys, so each grey is mapped on its own.
    EXPECT_EQ(colour_at(*dark, 15), (std::array<int, 4>{0xb9, 0xb6, 0xc4, 255}));
    EXPECT_EQ(colour_at(*dark, 25), (std::array<int, 4>{0xa1, 0x9e, 0xac, 255}));
    // In the light theme the class-styled grey also passes through unchanged.
    EXPECT_EQ(colour_at(*light, 25), (std::array<int, 4>{0x8a, 0x87, 0x94, 255}));
}

// As the window shows them: each figure pixel over the card it is drawn on.
// The number on a strong cell and on a pale one, light and dark: the glyph's
// pixel that differs most from the cell keeps 4.5:1 with it.
TEST(FigureRaster, HeatMapNumbersStandOutFromTheirCellsInBothThemes) {
    // One row of three cells: a high value, zero and a low value. This gives strong and pale cells
    // in the same map.
    const std::vector<std::vector<double>> rows = {{9.0, 0.0, -9.0}};
    std::vector<zv::Figure> figures;
    // Finishes the heat map with an empty inputs note, slug "k", title "t" and caption "c",
    // appending it to figures.
    zv::finish_figure("", "k", figures, zv::FigureParts{"t", zv::draw_heat_map(rows, {}, {}, ""), "c"});
    ASSERT_EQ(figures.size(), 1u);
    constexpr float scale = 2.0f;
    // Cells of 70 units from x = 202, y = 52 (width 69), numbers centred.
    const double cell = 70.0;
    // The three 70-unit cells are centred in a 394-unit band that starts at 110: 110 + (394 -
    // 210)/2 = 202.
    const double left = 110.0 + (394.0 - 3 * cell) / 2.0;
    for (const bool dark : {false, true}) {
        const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(figures[0].svg, dark, scale);
        ASSERT_TRUE(image);
        const zv::SrgbColour card = zv::figure_background(dark);
        // Composites the pixel over the card colour by its alpha, a·pixel + (1 - a)·card, as the
        // window shows it. Figure units are multiplied by the scale and truncated to a pixel.
        const auto seen = [&](double x, double y) {
            const std::size_t px = static_cast<std::size_t>(x * scale);
            const std::size_t py = static_cast<std::size_t>(y * scale);
            const std::uint8_t* p = image->rgba.data() + (py * image->width + px) * 4;
            const double a = p[3] / 255.0;
            return zv::SrgbColour{a * p[0] + (1 - a) * card.red, a * p[1] + (1 - a) * card.green,
                                  a * p[2] + (1 - a) * card.blue};
        };
        for (std::size_t j = 0; j < rows[0].size(); ++j) {
            const double x0 = left + static_cast<double>(j) * cell;
            // The cell colour is sampled 3 units inside the cell's top-left corner, clear of the
            // centred number.
            const zv::SrgbColour fill = seen(x0 + 3.0, 55.0);
            // 1.0 is the lowest contrast ratio possible, that of two equal colours.
            double best = 1.0;
            // Scans the central 30 by 30 unit square of the cell in half-unit steps, which is
            // every pixel at scale 2. It keeps the largest contrast found against the cell colour.
            for (double y = 52.0 + 20.0; y < 52.0 + 50.0; y += 0.5)
                for (double x = x0 + 20.0; x < x0 + 50.0; x += 0.5)
                    best = std::max(best, zv::contrast_ratio(seen(x, y), fill));
            EXPECT_GE(best, zv::least_text_contrast) << "cell " << j << (dark ? " dark" : " light");
        }
    }
}

// A marker label with no free place stands on a halo over the curve that
// crosses it: the renderer paints the halo under the letters, so they keep
// their colour, and the halo is the card the window shows the figure on, in
// either theme (the dark one swaps its colour).
TEST(FigureRaster, AHaloedLabelShowsItsLettersOnTheCardColourInBothThemes) {
    // Builds 41 points from x 0 to 10 in steps of 0.25, alternating between y 0 and 10, so the
    // curve sweeps the full height over and over.
    zv::PlotSeries zigzag{"z", {}};
    for (int i = 0; i <= 40; ++i) zigzag.points.push_back(std::pair{0.25 * i, i % 2 == 0 ? 0.0 : 10.0});
    zv::PlotOptions options;
    options.marker = std::pair{0.0, 10.0};
    options.marker_text = "mutual_information = 0.9183 at y[1] = 0";
    std::vector<zv::Figure> figures;
    zv::finish_figure("", "k", figures,
                      zv::FigureParts{"t", zv::draw_plot(std::vector<zv::PlotSeries>{zigzag}, {}, 0, 10, options), "c"});
    ASSERT_EQ(figures.size(), 1u);
    // paint-order="stroke" in SVG paints the stroke before the fill. This is what puts the halo
    // under the letters.
    ASSERT_NE(figures[0].svg.find("paint-order=\"stroke\""), std::string::npos);
    // Finds the label's box by matching the marker text among the SVG's text elements.
    std::optional<zv::TextBox> label;
    for (const zv::SvgTextElement& text : zv::svg_text_elements(figures[0].svg))
        if (text.text == options.marker_text) label = text.box;
    ASSERT_TRUE(label);
    constexpr float scale = 2.0f;
    for (const bool dark : {false, true}) {
        const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(figures[0].svg, dark, scale);
        ASSERT_TRUE(image);
        const zv::SrgbColour card = zv::figure_background(dark);
        std::size_t letters = 0;  // pixels in the marker's green
        std::size_t halo = 0;     // opaque pixels of the card colour
        std::size_t white = 0;
        // The box edges are scaled to pixels: top and left are truncated, and bottom and right are
        // compared as doubles.
        for (std::size_t y = static_cast<std::size_t>(label->top * scale); y < label->bottom * scale; ++y) {
            for (std::size_t x = static_cast<std::size_t>(label->left * scale); x < label->right * scale; ++x) {
                const std::uint8_t* p = image->rgba.data() + (y * image->width + x) * 4;
                // Only fully opaque pixels are counted, which leaves anti-aliased edges out of all
                // three tallies.
                if (p[3] != 255) continue;
                // A pixel counts as a letter pixel when its channels differ from 0x18, 0xa8, 0x74
                // by less than 12 in total.
                letters += std::abs(p[0] - 0x18) + std::abs(p[1] - 0xa8) + std::abs(p[2] - 0x74) < 12 ? 1 : 0;
                // A halo pixel must match the card colour exactly.
                halo += p[0] == card.red && p[1] == card.green && p[2] == card.blue ? 1 : 0;
                white += p[0] == 255 && p[1] == 255 && p[2] == 255 ? 1 : 0;
            }
        }
        // Painted over the letters, a halo 5 units wide would leave none of their green.
        EXPECT_GT(letters, 1000u) << (dark ? "dark" : "light");
        EXPECT_GT(halo, 1000u) << (dark ? "dark" : "light");
        // Only in the dark theme must no opaque pure-white pixel appear inside the label box.
        if (dark) {
            EXPECT_EQ(white, 0u);
        }
    }
}

// The path and the rectangle both use coordinates far beyond the viewport, and the image must
// still be produced.
TEST(FigureRaster, AbsurdCoordinatesStillDraw) {
    // A curve shooting off to 1e9 and a rectangle of absurd size: both are
    // made safe and the visible part is drawn.
    const std::string svg =
        "<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 520 340\" width=\"520\" height=\"340\">"
        "<path d=\"M10,10 L10,1e9\" stroke=\"#000000\" stroke-width=\"4\" fill=\"none\"/>"
        "<rect x=\"100\" y=\"-1e300\" width=\"20\" height=\"1e400\" fill=\"#000000\"/></svg>";
    const auto image = desktop::rasterise_svg(svg, false, 1.0f);
    ASSERT_TRUE(image);
    // Checks the alpha byte at (10, 300) in the 520-wide image, where the 4-unit line at x = 10
    // must still be opaque near the bottom.
    EXPECT_EQ(image->rgba[(300 * 520 + 10) * 4 + 3], 255) << "the clipped line reaches the bottom";
}

// Width 3000 at scale 2 would be 6000 pixels but is held at 4096, while the height of 10 becomes
// 20. A document with no content still yields an image.
TEST(FigureRaster, ADocumentWiderThanTheLimitIsCut) {
    const auto image = desktop::rasterise_svg(
        "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"3000\" height=\"10\"/>", false, 2.0f);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 4096u);
    EXPECT_EQ(image->height, 20u);
    EXPECT_EQ(image->rgba.size(), 4096u * 20u * 4u);
}

TEST(FigureRaster, ACharacterXmlForbidsInAFigureTextDoesNotStopTheFigure) {
    // A title and an inputs note (shown under every figure) with control
    // characters a user may have typed: the document stays readable.
    std::vector<zv::Figure> figures;
    // The literal is split after \x01 because a hex escape takes every hex digit that follows;
    // without the split, "\x01b" would be read as one character. The first argument is the inputs
    // note, which is appended to the caption.
    zv::finish_figure(" Inputs: s = a\x01" "b\x1F.", "ml-test", figures,
                      zv::FigureParts{"Title \x02 here\xEF\xBF\xBE", "<rect width=\"9\" height=\"9\"/>", "Caption."});
    ASSERT_EQ(figures.size(), 1u);
    // Title and caption keep the control characters as given; only the SVG text is changed.
    EXPECT_EQ(figures[0].title, "Title \x02 here\xEF\xBF\xBE") << "the figure's own texts stay as they were";
    EXPECT_EQ(figures[0].caption, "Caption. Inputs: s = a\x01" "b\x1F.");
    // The \x01 from the inputs note must not reach the SVG.
    EXPECT_EQ(figures[0].svg.find('\x01'), std::string::npos);
    // In the SVG title, both the \x02 and the forbidden three-byte character become the UTF-8
    // replacement character, EF BF BD.
    EXPECT_NE(figures[0].svg.find("Title \xEF\xBF\xBD here\xEF\xBF\xBD</title>"), std::string::npos);
    const auto image = desktop::rasterise_svg(figures[0].svg, false, 1.0f);
    ASSERT_TRUE(image);
    EXPECT_TRUE(has_visible_pixel(*image));
}

// Empty text, an unclosed tag and text that is not XML each give no image at all.
TEST(FigureRaster, TextsThatAreNoSvgGiveNoImage) {
    EXPECT_FALSE(desktop::rasterise_svg("", false, 1.0f));
    EXPECT_FALSE(desktop::rasterise_svg("<svg", false, 1.0f));
    EXPECT_FALSE(desktop::rasterise_svg("not xml at all", false, 1.0f));
}

}  // namespace
}  // namespace figure_raster_test
