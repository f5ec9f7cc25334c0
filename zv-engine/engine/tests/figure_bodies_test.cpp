// The figure bodies drawn on the plot frame: grouped bars, lines and dots
// with shading and the user's point, and matrix heat maps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/svg_tags.hpp"
#include "zv/figures/bar_chart.hpp"
#include "zv/figures/heat_map.hpp"
#include "zv/figures/label_placement.hpp"
#include "zv/figures/line_plot.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/text_boxes.hpp"

namespace zv::figure_bodies_test {
namespace {

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

bool contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

BarSeries series(std::string name, std::vector<std::optional<double>> values) { return BarSeries{std::move(name), std::move(values)}; }

std::string bars(std::vector<std::string> categories, std::vector<BarSeries> s, std::vector<std::size_t> highlight = {},
                 std::size_t label_characters = 12) {
    return draw_bar_chart(categories, s, highlight, "", "", "", label_characters);
}

TEST(BarChart, LinearAxisIncludesZeroWithLabelsAboveBars) {
    const std::string body = bars({"a", "b"}, {series("s", {2.0, 10.0})});
    EXPECT_TRUE(contains(body, "<rect class=\"zvp-b\" x=\"168.0\" y=\"225.5\" width=\"59.0\" height=\"40.4\"/>"
                               "<text class=\"zvp-bt\" x=\"198.0\" y=\"221.5\" text-anchor=\"middle\">2</text>"))
        << body;
    // The range reaches far enough above the tallest bar for its label, and
    // keeps its 6 % below zero: 12.1 units under 201.8 for the 10.
    EXPECT_TRUE(contains(body, "<rect class=\"zvp-b\" x=\"372.0\" y=\"64.1\" width=\"59.0\" height=\"201.8\"/>"
                               "<text class=\"zvp-bt\" x=\"402.0\" y=\"60.1\" text-anchor=\"middle\">10</text>"));
    EXPECT_TRUE(contains(body, "<text class=\"zvp-t\" x=\"198.0\" y=\"298\" text-anchor=\"middle\">a</text>"));
    EXPECT_FALSE(contains(body, "zvp-lt"));  // one series: no legend
}

// A value label and the bar drawn just before it.
struct LabelledBar {
    SvgTextElement label;
    TextBox bar;
};

std::vector<LabelledBar> labelled_bars(const std::string& body) {
    std::vector<LabelledBar> out;
    std::size_t at = 0;
    for (const SvgTextElement& text : svg_text_elements(body)) {
        if (text.style_class != "zvp-bt") continue;
        at = body.find("<text class=\"zvp-bt\"", at);
        const std::size_t rect = body.rfind("<rect ", at);
        const std::string_view tag = std::string_view(body).substr(rect, body.find('>', rect) - rect);
        const auto number = [&](std::string_view name) { return zv_test::svg_number_attribute(tag, name).value_or(NAN); };
        out.push_back({text, {number("x"), number("y"), number("x") + number("width"), number("y") + number("height")}});
        ++at;
    }
    return out;
}

// Every value label lies inside the plot frame, less the inset, a few
// units off the end of its own bar: over a bar that rises, under one that
// hangs, clear of every other text. Where the label of the bar nearest a
// side of the frame would cross it, the range widens just enough: that
// label then ends at the inset.
TEST(BarChart, ValueLabelsStayInsideTheFrame) {
    struct Case {
        std::string what;
        std::vector<std::string> categories;
        std::vector<BarSeries> series;
        bool top_tight;
        bool bottom_tight;
    };
    const std::vector<Case> cases = {
        {"rising to the top", {"a", "b"}, {series("s", {2.0, 10.0})}, true, false},
        {"hanging to the bottom", {"a", "b", "c"}, {series("s", {-1.918, -0.5, -0.1})}, false, true},
        {"hanging beside a zero", {"a", "b"}, {series("s", {0.0, -2.0})}, true, true},
        {"mixed", {"sigmoid", "derivative", "log_sigmoid"}, {series("s", {0.5, 0.25, -0.6931})}, true, true},
        {"mixed, two series with a legend",
         {"1", "2"},
         {series("buf_new", {0.59, -0.82}), series("w_new", {0.941, -1.918})},
         true,
         true},
        {"log axis", {"a", "b", "c"}, {series("s", {1.0, 30.0, 1e5})}, true, false},
        {"all zero", {"a", "b"}, {series("s", {0.0, 0.0})}, false, false},
    };
    constexpr TextBox inside{100, 48, 500, 274};  // the plot less the inset of 4
    for (const Case& c : cases) {
        const std::string body = bars(c.categories, c.series);
        const std::vector<LabelledBar> labelled = labelled_bars(body);
        std::size_t values = 0;
        for (const BarSeries& s : c.series) values += s.values.size();
        ASSERT_EQ(labelled.size(), values) << c.what;
        double highest = inside.bottom;
        double lowest = inside.top;
        for (const LabelledBar& b : labelled) {
            const TextBox& box = b.label.box;
            EXPECT_TRUE(box_inside(box, inside)) << c.what << ": " << b.label.text << " " << box.top << ".." << box.bottom;
            const double gap = b.label.text.starts_with("-") ? box.top - b.bar.bottom : b.bar.top - box.bottom;
            EXPECT_GE(gap, 0.0) << c.what << ": " << b.label.text;
            EXPECT_LE(gap, 4.0) << c.what << ": " << b.label.text;
            for (const SvgTextElement& other : svg_text_elements(body))
                if (other.text != b.label.text || other.style_class != "zvp-bt") {
                    EXPECT_FALSE(boxes_overlap(box, other.box)) << c.what << ": " << b.label.text << " / " << other.text;
                }
            highest = std::min(highest, box.top);
            lowest = std::max(lowest, box.bottom);
        }
        if (c.top_tight) {
            EXPECT_NEAR(highest, inside.top, 0.1) << c.what;
        }
        if (c.bottom_tight) {
            EXPECT_NEAR(lowest, inside.bottom, 0.1) << c.what;
        }
    }
}

TEST(BarChart, NegativeBarsHangBelowTheZeroLine) {
    const std::string body = bars({"a", "b"}, {series("s", {-3.0, 5.0})});
    EXPECT_TRUE(contains(body, "y=\"185.2\" width=\"59.0\" height=\"72.7\"/><text class=\"zvp-bt\" x=\"198.0\" "
                               "y=\"270.9\" text-anchor=\"middle\">-3</text>"))
        << body;
}

TEST(BarChart, LogAxisBeyondFourOrdersOfMagnitude) {
    const std::string body = bars({"a", "b"}, {series("s", {1.0, 1e5})});
    EXPECT_TRUE(contains(body, "y=\"273.2\" width=\"59.0\" height=\"4.8\"/>")) << body;
    EXPECT_TRUE(contains(body, "y=\"64.1\" width=\"59.0\" height=\"213.9\"/>"));
    EXPECT_TRUE(contains(body, ">1e+05</text>"));
}

TEST(BarChart, AllZeroValuesShowSlivers) {
    const std::string body = bars({"a"}, {series("s", {0.0})});
    // One category, one series: pitch 60, bar 59 wide, a 0.5-high sliver at the zero line.
    EXPECT_TRUE(contains(body, "<rect class=\"zvp-b\" x=\"270.0\" y=\"161.0\" width=\"59.0\" height=\"0.5\"/>")) << body;
}

// Category labels come whole and are cut once: to the caller's limit, 12
// or 6 characters, whichever is less, where that fits their slots, and to
// the slot elsewhere, so that neighbours never touch.
TEST(BarChart, CategoryLabelsFitTheirSlots) {
    struct Case {
        std::vector<std::string> categories;
        std::size_t characters;
        std::string first_label;
    };
    const std::vector<Case> cases = {
        {{"learning rate of the step", "b", "c"}, 12, "learning..."},
        {{"learning rate of the step", "b", "c"}, 10, "learnin..."},
        {{"a long class name", "b", "c"}, 10, "a long..."},
        {{"a long class name", "b", "c"}, 12, "a long cl..."},
        {{"mutual_information", "H_X_given_Y", "H_Y_given_X", "js_divergence", "cross_entropy", "entropy_p"}, 12, "mutu..."},
        {{"normalized_entropy", "H_X_given_Y", "H_Y_given_X", "js_divergence", "cross_entropy", "entropy_p"}, 12, "norm..."},
        {{"category1", "b", "c", "d", "e", "f", "g", "h", "i"}, 12, "c..."},
        {{"category1", "b", "c", "d", "e", "f", "g", "h", "i"}, 4, "c..."},
    };
    for (const Case& c : cases) {
        std::vector<std::optional<double>> values(c.categories.size(), 1.0);
        const std::string body = bars(c.categories, {series("s", values)}, {}, c.characters);
        std::vector<SvgTextElement> labels;
        for (const SvgTextElement& text : svg_text_elements(body))
            if (text.style_class == "zvp-t" && text.box.top > 280) labels.push_back(text);
        ASSERT_EQ(labels.size(), c.categories.size());
        EXPECT_EQ(labels.front().text, c.first_label) << c.characters;
        for (std::size_t i = 0; i + 1 < labels.size(); ++i)
            EXPECT_LE(labels[i].box.right + 6.0, labels[i + 1].box.left + 1e-9) << labels[i].text;
    }
}

TEST(BarChart, LabelsLegendsAndHighlights) {
    const std::vector<std::string> nine = {"category1", "b", "c", "d", "e", "f", "g", "h", "i"};
    std::string body = bars(nine, {series("one", {1, 2, 3, 4, 5, 6, 7, 8, 9}), series("two", {1, 2, 3, 4, 5, 6, 7, 8, 9})});
    EXPECT_FALSE(contains(body, "zvp-bt"));  // 18 bar places: no value labels
    // Nine slots of 45 units: "cat..." is too wide for its slot, so the
    // label is cut to fit it.
    EXPECT_TRUE(contains(body, ">c...</text>")) << body;
    EXPECT_EQ(count(body, "<text class=\"zvp-lt\""), 2u);

    std::vector<std::string> thirty;
    std::vector<std::optional<double>> values;
    for (int i = 0; i < 30; ++i) {
        thirty.push_back("c" + std::to_string(i));
        values.push_back(i + 1.0);
    }
    body = bars(thirty, {series("s", values)});
    EXPECT_EQ(count(body, "<text class=\"zvp-t\" x="), 10u + count(body, "text-anchor=\"end\""));
    EXPECT_TRUE(contains(body, ">c27</text>"));
    EXPECT_FALSE(contains(body, ">c28</text>"));

    body = bars({"a", "b", "c"}, {series("s", {1.0, 2.0, 3.0})}, {1});
    EXPECT_EQ(count(body, "class=\"zvp-b\""), 1u);
    EXPECT_EQ(count(body, "class=\"zvp-b4\""), 2u);
    EXPECT_FALSE(contains(body, "zvp-lt"));

    std::vector<BarSeries> five;
    for (int i = 1; i <= 5; ++i) five.push_back(series("series" + std::to_string(i), {1.0 * i}));
    body = bars({"a"}, five);
    EXPECT_FALSE(contains(body, ">series1</text>"));
    EXPECT_TRUE(contains(body, ">series2</text>"));
    EXPECT_TRUE(contains(body, ">series5</text>"));
}

TEST(BarChart, NothingToDrawGivesAnEmptyBody) {
    EXPECT_EQ(bars({}, {series("s", {1.0})}), "");
    EXPECT_EQ(bars({"a"}, {series("s", {std::nullopt})}), "");
    // A series shorter than the categories leaves the missing bars out.
    const std::string body = bars({"a", "b"}, {series("s", {1.0})});
    EXPECT_EQ(count(body, "<rect class=\"zvp-b\""), 1u);
}

using Point = std::optional<std::pair<double, double>>;

PlotSeries line(std::string name, std::size_t n, double step = 1.0) {
    PlotSeries s{std::move(name), {}};
    for (std::size_t i = 0; i < n; ++i) s.points.push_back(std::pair{i * step, std::sin(0.1 * i) + 2.0});
    return s;
}

TEST(LinePlot, DotsOnlyForShortOrDiscreteSeries) {
    std::vector<PlotSeries> one = {line("s", 200)};
    std::string body = draw_plot(one, {}, 0, 199, {});
    EXPECT_EQ(count(body, "<path class=\"zvp-c\""), 1u);
    EXPECT_EQ(count(body, "<circle"), 0u);
    PlotOptions discrete;
    discrete.discrete = true;
    body = draw_plot(one, {}, 0, 199, discrete);
    EXPECT_EQ(count(body, "<circle class=\"zvp-d\""), 64u);

    std::vector<PlotSeries> twelve = {line("s", 12)};
    EXPECT_EQ(count(draw_plot(twelve, {}, 0, 11, {}), "<circle class=\"zvp-d\""), 12u);
    std::vector<PlotSeries> thirteen = {line("s", 13)};
    EXPECT_EQ(count(draw_plot(thirteen, {}, 0, 12, {}), "<circle"), 0u);
    // The curves are clipped through the figure's marker.
    body = draw_plot(twelve, {}, 0, 11, {});
    EXPECT_TRUE(contains(body, "<clipPath id=\"CLIPID\"><rect x=\"96\" y=\"44\" width=\"408\" height=\"234\"/></clipPath>"
                               "<g clip-path=\"url(#CLIPID)\">"));
    EXPECT_EQ(count(body, "</g>"), 1u);
}

TEST(LinePlot, SingleXValueIsWidened) {
    std::vector<PlotSeries> s = {PlotSeries{"s", {std::pair{5.0, 1.0}, std::pair{5.0, 2.0}}}};
    const std::string body = draw_plot(s, {}, 5, 5, {});
    // 4.5 to 5.5 widened by 6 % is 4.44 to 5.56: ticks from 4.6 to 5.4, 5 in the middle.
    EXPECT_TRUE(contains(body, "x=\"300.0\" y=\"298\" text-anchor=\"middle\">5</text>")) << body;
    EXPECT_TRUE(contains(body, ">4.6</text>"));
    EXPECT_TRUE(contains(body, ">5.4</text>"));
}

TEST(LinePlot, LogYAxisOrTrimmedOutliers) {
    PlotSeries s{"s", {}};
    for (int i = 0; i < 19; ++i) s.points.push_back(std::pair{1.0 * i, 1.0 + 0.5 * i});
    s.points.push_back(std::pair{19.0, 1e6});
    std::string body = draw_plot(std::vector<PlotSeries>{s}, {}, 0, 19, {});
    EXPECT_TRUE(contains(body, "text-anchor=\"end\">1e+06</text>")) << body;
    EXPECT_TRUE(contains(body, "text-anchor=\"end\">100</text>"));

    s.points.back() = std::pair{19.0, -1e6};
    body = draw_plot(std::vector<PlotSeries>{s}, {}, 0, 19, {});
    // Trimmed to the bulk of the values: ticks of about 0 to 10, none near -1e6.
    EXPECT_FALSE(contains(body, "e+05</text>"));
    EXPECT_FALSE(contains(body, "e+06</text>"));
    EXPECT_TRUE(contains(body, "text-anchor=\"end\">10</text>")) << body;
}

// The y tick labels of a body: the texts anchored at their end.
std::vector<std::string> y_tick_labels(const std::string& body) {
    std::vector<std::string> labels;
    for (const SvgTextElement& text : svg_text_elements(body))
        if (text.style_class == "zvp-t" && text.box.right <= plot_left) labels.push_back(text.text);
    return labels;
}

bool is_power_of_ten(const std::string& label) {
    const double v = std::stod(label);
    return v > 0.0 && std::fabs(std::log10(v) - std::round(std::log10(v))) < 1e-9;
}

// A log axis labels its ticks with powers of ten only; a linear one through
// 0 labels 0.
bool log_y_axis(const std::string& body) {
    const std::vector<std::string> ticks = y_tick_labels(body);
    return ticks.size() >= 2 && std::all_of(ticks.begin(), ticks.end(), is_power_of_ten);
}

// The y axis is logarithmic when the smallest value is above 0 and the
// largest more than 1000 times it; a value within 1e-12 of the largest
// magnitude counts as 0 there (rounding noise where the exact value is 0),
// so the axis stays linear and passes through 0.
TEST(LinePlot, RoundingNoiseDoesNotMakeTheYAxisLogarithmic) {
    const struct {
        std::vector<double> values;
        bool log;
    } cases[] = {
        {{0.6154, 1.1102230246251565e-16, 0.6154, 0.6154, 0.6154}, false},  // a label swept through the exact 0
        {{1.0, 2e-13}, false},
        {{1.0, 9.99e-13}, false},
        {{1.0, 1.01e-12}, true},
        {{1.0, 1e-3}, false},
        {{1.0, 9e-4}, true},
        {{600.0, 0.5}, true},
        {{1.0, -1e-16, 0.5}, false},
        {{3e-20, 1e-20}, false},  // tiny values that are all the plot has
    };
    for (const auto& c : cases) {
        PlotSeries s{"s", {}};
        for (std::size_t i = 0; i < c.values.size(); ++i) s.points.push_back(std::pair{1.0 * i, c.values[i]});
        const std::string body = draw_plot(std::vector<PlotSeries>{s}, {}, 0, 4, {});
        EXPECT_EQ(log_y_axis(body), c.log) << c.values[1] << ": " << body;
        const std::vector<std::string> ticks = y_tick_labels(body);
        if (c.values[1] > 0.0 && c.values[1] < 1e-12 * c.values[0]) {
            EXPECT_EQ(std::count(ticks.begin(), ticks.end(), "0"), 1) << c.values[1];
        }
    }
    // Bars follow the same rule at their own ratio of 1e4.
    EXPECT_FALSE(log_y_axis(bars({"a", "b"}, {series("s", {1.0, 1e-16})})));
    EXPECT_TRUE(log_y_axis(bars({"a", "b"}, {series("s", {1.0, 1e-11})})));
}

// The marker's label where the line plot has always placed it, whenever
// nothing crosses it there: right of the point, else left, else centred at
// 300; above the point, or below it near the top.
TEST(LinePlot, MarkerLabelBesideTheMarker) {
    // A flat curve at the top and one at the bottom: neither crosses a
    // label beside the top one.
    const std::vector<PlotSeries> s = {PlotSeries{"top", {std::pair{0.0, 10.0}, std::pair{5.0, 10.0}, std::pair{10.0, 10.0}}},
                                       PlotSeries{"low", {std::pair{0.0, 0.0}, std::pair{10.0, 0.0}}}};
    struct Case {
        std::pair<double, double> marker;
        std::string text;
        std::string placed;
    };
    const std::string m30(30, 'm');
    const std::string w40(40, 'w');
    const std::vector<Case> cases = {
        // y 278 - 234 * 10.6 / 11.2 = 56.5, near the top: the label sits 22 below.
        {{10.0, 10.0}, m30, "x=\"494.0\" y=\"78.5\" text-anchor=\"end\">" + m30},
        {{0.0, 10.0}, m30, "x=\"106.0\" y=\"78.5\" text-anchor=\"start\">" + m30},
        {{5.0, 10.0}, w40, "x=\"300.0\" y=\"78.5\" text-anchor=\"middle\">" + w40},
        // Low in the plot: 10 above the point.
        {{0.0, 0.0}, m30, "x=\"106.0\" y=\"255.5\" text-anchor=\"start\">" + m30},
    };
    for (const Case& c : cases) {
        PlotOptions options;
        options.marker = c.marker;
        options.marker_text = c.text;
        const std::string body = draw_plot(s, {}, 0, 10, options);
        EXPECT_TRUE(contains(body, "r=\"6\"/><text class=\"zvp-mt\" " + c.placed + "</text>")) << body;
    }
}

// The boxes of the marker's label and the segments of each drawn curve.
struct DrawnMarker {
    std::optional<SvgTextElement> label;
    std::vector<std::vector<LineSegment>> curves;
};

DrawnMarker drawn_marker(const std::string& body) {
    DrawnMarker drawn;
    for (const SvgTextElement& text : svg_text_elements(body))
        if (text.style_class == "zvp-mt") drawn.label = text;
    for (std::size_t at = body.find("<path class=\"zvp-c"); at != std::string::npos; at = body.find("<path class=\"zvp-c", at + 1)) {
        const std::size_t d = body.find(" d=\"", at) + 4;
        drawn.curves.push_back(path_segments(body.substr(d, body.find('"', d) - d)));
    }
    return drawn;
}

// A label its own curve would cross beside the marker goes where nothing
// crosses it: the whole text, else its short form.
TEST(LinePlot, MarkerLabelNeverCrossedByItsCurve) {
    const PlotSeries diagonal{"d", {std::pair{0.0, 0.0}, std::pair{10.0, 10.0}}};
    const PlotSeries vee{"v", {std::pair{0.0, 10.0}, std::pair{5.0, 0.0}, std::pair{10.0, 10.0}}};
    struct Case {
        PlotSeries curve;
        std::pair<double, double> marker;
        std::string text;
        std::string short_text;
        std::string drawn;  // "" for no label
    };
    const std::vector<Case> cases = {
        // Beside the point at the top right the diagonal runs through where
        // the label would stand.
        {diagonal, {10.0, 10.0}, std::string(30, 'm'), "", std::string(30, 'm')},
        {diagonal, {5.0, 5.0}, std::string(40, 'w'), "", std::string(40, 'w')},
        // Low on the right arm of a V: the whole label finds no free place
        // near the point, its short form does.
        {vee, {6.0, 2.0}, "loss = 0.1875 at y_pred[4] = 8", "loss = 0.1875", "loss = 0.1875"},
    };
    for (const Case& c : cases) {
        PlotOptions options;
        options.marker = c.marker;
        options.marker_text = c.text;
        options.marker_short_text = c.short_text;
        const DrawnMarker drawn = drawn_marker(draw_plot(std::vector<PlotSeries>{c.curve}, {}, 0, 10, options));
        ASSERT_TRUE(drawn.label) << c.text;
        EXPECT_EQ(drawn.label->text, c.drawn);
        EXPECT_TRUE(box_inside(drawn.label->box, {96.0, 44.0, 504.0, 278.0})) << c.text;
        for (const LineSegment& segment : drawn.curves.front())
            EXPECT_FALSE(segment_crosses_box(segment, drawn.label->box)) << c.text;
    }
}

// A sweep's marker label "{output} = {y} at {input} = {x}" keeps what
// follows the output's symbol whole, so that it always says which input it
// marks: a label wider than the plot loses letters of the symbol only, and
// one whose ending alone fills the plot gives way to its short form.
TEST(LinePlot, MarkerLabelKeepsWhatFollowsItsSymbol) {
    const std::vector<PlotSeries> s = {PlotSeries{"low", {std::pair{0.0, 0.0}, std::pair{10.0, 0.0}}}};
    struct Case {
        std::string symbol;
        std::string ending;
        std::string drawn;
    };
    const std::string long_input = std::string(20, 'i');
    const std::vector<Case> cases = {
        {"calinski_harabasz", " = 84.97 at labels[5] = 1", "calinski_harabasz = 84.97 at labels[5] = 1"},
        {"explained_variance", "[1] = 1.284 at X[1,1] = 2.5", "explained_vari...[1] = 1.284 at X[1,1] = 2.5"},
        {"adjusted_rand_index", " = 0.2424 at labels_true[1] = 0", "adjusted_r... = 0.2424 at labels_true[1] = 0"},
        {"mean_squared_error", " = 0.5 at " + long_input + " = 0.01", "mean... = 0.5 at " + long_input + " = 0.01"},
        {"mean_squared_error", " = 0.5 at the number in " + long_input + " = 12", "mean_squared_error = 0.5"},
    };
    for (const Case& c : cases) {
        const std::string text = c.symbol + c.ending;
        const std::string short_text = c.symbol + c.ending.substr(0, c.ending.find(" at "));
        PlotOptions options;
        options.marker = std::pair{5.0, 0.0};
        options.marker_text = text;
        options.marker_short_text = short_text;
        options.marker_text_kept_from = c.symbol.size();
        const DrawnMarker drawn = drawn_marker(draw_plot(s, {}, 0, 10, options));
        ASSERT_TRUE(drawn.label) << text;
        EXPECT_EQ(drawn.label->text, c.drawn);
        EXPECT_TRUE(box_inside(drawn.label->box, {96.0, 44.0, 504.0, 278.0})) << text;
        for (const LineSegment& segment : drawn.curves.front())
            EXPECT_FALSE(segment_crosses_box(segment, drawn.label->box)) << text;
    }
}

// The marker's label and every other text of a body, the headline left out.
struct MarkerLabel {
    std::string tag;  // the label's start tag
    TextBox box;
    std::vector<TextBox> others;
};

std::optional<MarkerLabel> marker_label(const std::string& body) {
    std::optional<MarkerLabel> found;
    std::vector<TextBox> others;
    std::size_t at = 0;
    for (const SvgTextElement& text : svg_text_elements(body)) {
        at = body.find("<text ", at);
        const std::string tag = body.substr(at, body.find('>', at) - at);
        ++at;
        if (text.style_class == "zvp-mt" && !contains(tag, "x=\"96\" y=\"20\""))
            found = MarkerLabel{tag, text.box, {}};
        else
            others.push_back(text.box);
    }
    if (found) found->others = std::move(others);
    return found;
}

// A marker whose own curve crosses every place near it and far from it:
// the label is drawn all the same, over the curves on a halo of the card's
// colour, at the place nearest the marker where it and its halo cover no
// other text and no mark, inside the plot: 4 units clear of the marker's
// circle (radius 6), or of the shading legend's widest label beside it,
// rounded to the next whole unit. A label that finds a free place keeps it,
// without a halo.
TEST(LinePlot, MarkerLabelOnAHaloWhereNoPlaceIsFree) {
    // Up and down across the whole plot, 20 times.
    PlotSeries zigzag{"z", {}};
    for (int i = 0; i <= 40; ++i) zigzag.points.push_back(std::pair{0.25 * i, i % 2 == 0 ? 0.0 : 10.0});
    const PlotSeries flat{"f", {std::pair{0.0, 0.0}, std::pair{10.0, 0.0}}};
    // Four shaded categories: their legend fills the lower left corner,
    // labels at x 120.
    std::vector<ShadeSample> four;
    for (int i = 0; i <= 10; ++i) four.push_back({1.0 * i, std::string(1, static_cast<char>('A' + i % 4))});
    double legend_right = 0.0;
    for (const std::string_view letter : {"A", "B", "C", "D"})
        legend_right = std::max(legend_right, 120.0 + text_width(letter, figure_text_style("zvp-lt")));
    struct Case {
        std::string name;
        PlotSeries curve;
        std::vector<ShadeSample> shading;
        std::pair<double, double> marker;
        std::optional<double> distance;  // from the marker to the label's box, for a halo
    };
    const std::vector<Case> cases = {
        {"top left", zigzag, {}, {0.0, 10.0}, 10.0},
        {"top right", zigzag, four, {10.0, 10.0}, 10.0},
        {"bottom left beside the shading legend", zigzag, four, {0.0, 0.0}, legend_right + 4.0 - 96.0},
        {"free beside the marker", flat, {}, {0.0, 0.0}, std::nullopt},
    };
    const std::string text = "mutual_information = 0.9183 at y[1] = 0";
    for (const Case& c : cases) {
        PlotOptions options;
        options.marker = c.marker;
        options.marker_text = text;
        options.marker_short_text = "mutual_information = 0.9183";
        const std::string body = draw_plot(std::vector<PlotSeries>{c.curve}, c.shading, 0, 10, options);
        const std::optional<MarkerLabel> label = marker_label(body);
        ASSERT_TRUE(label) << c.name << ": " << body;
        EXPECT_TRUE(contains(body, ">" + text + "</text>")) << c.name;
        EXPECT_EQ(contains(label->tag, " stroke=\"#FFFFFF\" stroke-width=\"5\" stroke-linejoin=\"round\" paint-order=\"stroke\""),
                  c.distance.has_value())
            << c.name << ": " << label->tag;
        EXPECT_EQ(count(body, "stroke="), c.distance ? 1u : 0u) << c.name;
        EXPECT_TRUE(box_inside(label->box, {96.0, 44.0, 504.0, 278.0})) << c.name;
        // Neither the label nor its halo, reaching 2.5 beyond the letters,
        // covers another text, the marker or a shading swatch.
        const TextBox haloed{label->box.left - 2.5, label->box.top - 2.5, label->box.right + 2.5, label->box.bottom + 2.5};
        for (const TextBox& other : label->others) EXPECT_FALSE(boxes_overlap(haloed, other)) << c.name;
        const std::string circle = body.substr(body.find("<circle class=\"zvp-m\""), 60);
        const double cx = zv_test::svg_number_attribute(circle, "cx").value();
        const double cy = zv_test::svg_number_attribute(circle, "cy").value();
        EXPECT_FALSE(boxes_overlap(haloed, {cx - 6.0, cy - 6.0, cx + 6.0, cy + 6.0})) << c.name;
        for (double y = 213.0; y < 270.0 && !c.shading.empty(); y += 16.0)
            EXPECT_FALSE(boxes_overlap(haloed, {104.0, y, 116.0, y + 10.0})) << c.name;
        if (c.distance) {
            const double dx = std::max({label->box.left - cx, 0.0, cx - label->box.right});
            const double dy = std::max({label->box.top - cy, 0.0, cy - label->box.bottom});
            EXPECT_GE(std::hypot(dx, dy), *c.distance) << c.name;
            EXPECT_LT(std::hypot(dx, dy), *c.distance + 1.0) << c.name;
        }
    }
}

TEST(LinePlot, ShadedRunsWithTheirLegend) {
    const std::vector<ShadeSample> shade = {{0, "A"}, {1, "A"}, {2, "B"}, {3, std::nullopt}, {4, "B"}};
    const std::vector<PlotSeries> s = {PlotSeries{"s", {std::pair{0.0, 1.0}, std::pair{4.0, 2.0}}}};
    const std::string body = draw_plot(s, shade, 0, 4, {});
    // A from x 0 to 1.5, B from 1.5 to 2.5 and from 3.5 to 4 (102 units per x).
    EXPECT_TRUE(body.starts_with("<rect class=\"zvp-s\" x=\"96.0\" y=\"44\" width=\"153.0\" height=\"234\"/>"
                                 "<rect class=\"zvp-s2\" x=\"249.0\" y=\"44\" width=\"102.0\" height=\"234\"/>"
                                 "<rect class=\"zvp-s2\" x=\"453.0\" y=\"44\" width=\"51.0\" height=\"234\"/>"
                                 "<rect class=\"zvp-s\" x=\"104\" y=\"245.0\" width=\"12\" height=\"10\"/>"
                                 "<text class=\"zvp-lt\" x=\"120\" y=\"254.0\">A</text>"
                                 "<rect class=\"zvp-s2\" x=\"104\" y=\"261.0\" width=\"12\" height=\"10\"/>"
                                 "<text class=\"zvp-lt\" x=\"120\" y=\"270.0\">B</text>"))
        << body;
}

TEST(LinePlot, WithoutValuesOnlyTheMarkerLine) {
    PlotOptions options;
    options.marker = std::pair{2.0, std::numeric_limits<double>::quiet_NaN()};
    const std::vector<ShadeSample> shade = {{0, "A"}, {4, "B"}};
    const std::string body = draw_plot({}, shade, 0, 4, options);
    EXPECT_TRUE(body.ends_with("<line class=\"zvp-k\" x1=\"300.0\" y1=\"44\" x2=\"300.0\" y2=\"278\"/>")) << body;
    EXPECT_FALSE(contains(body, "clipPath"));
}

TEST(HeatMap, TwoByTwoMatrix) {
    const std::vector<std::vector<double>> rows = {{5, -1}, {0, 2}};
    const std::vector<std::string> labels = {"1", "2"};
    EXPECT_EQ(draw_heat_map(rows, labels, labels, "m = [[5, -1], [0, 2]]"),
              "<text class=\"zvp-mt\" x=\"96\" y=\"20\">m = [[5, -1], [0, 2]]</text>"
              "<rect class=\"zvp-hp\" x=\"237.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.90\"/>"
              "<text class=\"zvp-ht\" x=\"272.0\" y=\"91.9\" text-anchor=\"middle\" style=\"font-size:14px;fill:#0d0c12\">5</text>"
              "<rect class=\"zvp-hn\" x=\"307.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.28\"/>"
              "<text class=\"zvp-ht\" x=\"342.0\" y=\"91.9\" text-anchor=\"middle\" style=\"font-size:14px;fill:#1d1b26\">-1</text>"
              "<rect class=\"zvp-hp\" x=\"237.0\" y=\"122.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.12\"/>"
              "<text class=\"zvp-ht\" x=\"272.0\" y=\"161.9\" text-anchor=\"middle\" style=\"font-size:14px;fill:#1d1b26\">0</text>"
              "<rect class=\"zvp-hp\" x=\"307.0\" y=\"122.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.43\"/>"
              "<text class=\"zvp-ht\" x=\"342.0\" y=\"161.9\" text-anchor=\"middle\" style=\"font-size:14px;fill:#1d1b26\">2</text>"
              "<text class=\"zvp-lt\" x=\"232.0\" y=\"91.0\" text-anchor=\"end\" style=\"font-size:12px\">1</text>"
              "<text class=\"zvp-lt\" x=\"232.0\" y=\"161.0\" text-anchor=\"end\" style=\"font-size:12px\">2</text>"
              "<text class=\"zvp-lt\" x=\"272.0\" y=\"207.0\" text-anchor=\"middle\" style=\"font-size:12px\">1</text>"
              "<text class=\"zvp-lt\" x=\"342.0\" y=\"207.0\" text-anchor=\"middle\" style=\"font-size:12px\">2</text>");
}

std::vector<std::vector<double>> filled(std::size_t r, std::size_t c) {
    std::vector<std::vector<double>> rows(r, std::vector<double>(c, 1.0));
    return rows;
}

TEST(HeatMap, LargeMatricesDropNumbersAndThinLabels) {
    EXPECT_EQ(count(draw_heat_map(filled(12, 12), {}, {}, ""), "zvp-ht"), 144u);
    EXPECT_EQ(count(draw_heat_map(filled(12, 13), {}, {}, ""), "zvp-ht"), 0u);

    std::vector<std::string> labels;
    for (int i = 1; i <= 40; ++i) labels.push_back(i == 4 ? "abc" : "row label " + std::to_string(i));
    const std::string body = draw_heat_map(filled(40, 40), labels, labels, "");
    // Cell 6.35; label sizes at their lower limit 8; every third row and column labelled.
    EXPECT_TRUE(contains(body, "width=\"5.3\" height=\"5.3\""));
    EXPECT_EQ(count(body, "text-anchor=\"end\" style=\"font-size:8px\""), 14u);
    EXPECT_EQ(count(body, "text-anchor=\"middle\" style=\"font-size:8px\""), 14u);
    EXPECT_TRUE(contains(body, "style=\"font-size:8px\">row lab...</text>"));
    EXPECT_TRUE(contains(body, "text-anchor=\"middle\" style=\"font-size:8px\">..</text>"));
}

// Numbers, value labels: texts that are never cut are drawn smaller where
// their cell or bar gives them too little room, so that no two touch.
TEST(NumbersInTheirRoom, HeatMapCellsAndBarValues) {
    const auto no_two_touch = [](const std::vector<SvgTextElement>& texts, std::string_view style_class) {
        std::size_t seen = 0;
        for (std::size_t i = 0; i < texts.size(); ++i) {
            if (texts[i].style_class != style_class) continue;
            ++seen;
            for (std::size_t j = i + 1; j < texts.size(); ++j) {
                if (texts[j].style_class == style_class) {
                    EXPECT_FALSE(boxes_overlap(texts[i].box, texts[j].box)) << texts[i].text << " / " << texts[j].text;
                }
            }
        }
        return seen;
    };
    // 12 x 12 cells of 21 units: "-0.123" at 8 px would reach 29 wide.
    std::vector<std::vector<double>> rows(12, std::vector<double>(12, -0.123));
    for (std::size_t i = 0; i < 12; ++i) rows[i][i] = 0.5;
    const std::string map = draw_heat_map(rows, {}, {}, "");
    EXPECT_EQ(no_two_touch(svg_text_elements(map), "zvp-ht"), 144u);
    EXPECT_TRUE(contains(map, "style=\"font-size:8px;fill:#0d0c12\">0.5</text>")) << map.substr(0, 600);
    // The 2 x 2 matrix keeps its 14 px.
    EXPECT_EQ(count(draw_heat_map(std::vector<std::vector<double>>{{5, -1}, {0, 2}}, {}, {}, ""), "style=\"font-size:14px;"), 4u);

    // Twelve bars whose labels are 52 units wide in slots of 34.
    std::vector<std::string> twelve;
    std::vector<std::optional<double>> values;
    for (int i = 0; i < 12; ++i) {
        twelve.push_back(std::to_string(i));
        values.push_back(0.4515 + 1e-4 * (i % 2));
    }
    const std::string body = bars(twelve, {series("s", values)});
    EXPECT_EQ(no_two_touch(svg_text_elements(body), "zvp-bt"), 12u);
    EXPECT_EQ(count(body, "text-anchor=\"middle\" style=\"font-size:"), 12u);
}

TEST(HeatMap, NonFiniteCellsAreOutlinesAndDoNotScale) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::vector<double>> rows = {{nan, 2.0}, {-1.0, 0.0}};
    const std::string body = draw_heat_map(rows, {}, {}, "");
    EXPECT_TRUE(body.starts_with("<rect class=\"zvp-f\" x=\"237.0\" y=\"52.0\" width=\"70.0\" height=\"70.0\"/>"
                                 "<rect class=\"zvp-hp\" x=\"307.0\" y=\"52.0\" width=\"69.0\" height=\"69.0\" "
                                 "fill-opacity=\"0.90\"/>"))
        << body;
    EXPECT_EQ(count(body, "zvp-ht"), 3u);
    EXPECT_TRUE(contains(body, "fill-opacity=\"0.51\""));
}

}  // namespace
}  // namespace zv::figure_bodies_test
