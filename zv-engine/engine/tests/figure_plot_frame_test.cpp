// The plot frame: tick values, grid and titles, legend and path data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/text_boxes.hpp"
#include "zv/figures/text_metrics.hpp"
#include "zv/num/number_text.hpp"

namespace zv::figure_plot_frame_test {
namespace {

// Tests the plot frame with Google Test: tick values and their positions, the SVG that draw_axes,
// draw_marker_note and draw_legend write, and the path data for a curve. Most tests build an
// AxisScale from a value range, a pixel range and a log flag, call one drawing function into an
// empty string body, and then either match exact SVG text or read the text elements back through
// svg_text_elements to check their boxes. Two helpers run through every test: tick_labels turns
// axis_ticks into strings with four significant digits, and count counts how often a fragment
// appears.
std::vector<std::string> tick_labels(const AxisScale& axis) {
    std::vector<std::string> labels;
    for (const double v : axis_ticks(axis)) labels.push_back(format_number(v, 4));
    return labels;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    // The search restarts one character past each hit, so overlapping hits count too: "aa" appears
    // twice in "aaa".
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

TEST(AxisTicks, LinearAxesTakeNiceSteps) {
    struct Case {
        double min, max;
        std::vector<std::string> labels;
    };
    const std::vector<Case> cases = {
        {0.0, 1.0, {"0", "0.2", "0.4", "0.6", "0.8", "1"}},
        {-0.3, 0.3, {"-0.2", "-0.1", "0", "0.1", "0.2", "0.3"}},
        {0.0, 1e6, {"0", "2e+05", "4e+05", "6e+05", "8e+05", "1e+06"}},
        {-7.0, 113.0, {"0", "20", "40", "60", "80", "100"}},
        {1e-9, 1e-8, {"2e-09", "4e-09", "6e-09", "8e-09", "1e-08"}},
        {5.0, 5.0, {"5"}},
    };
    // In the fourth case the ticks stop at 100 because 120 lies past 113, and the empty range 5 to
    // 5 still yields its single value.
    for (const Case& c : cases)
        EXPECT_EQ(tick_labels(AxisScale{c.min, c.max, 96, 504, false}), c.labels) << c.min << " " << c.max;
    // The zero tick is exactly 0, never a residue of the accumulated steps.
    for (const double v : axis_ticks(AxisScale{-0.3, 0.3, 96, 504, false})) {
        // The ticks near zero are 0.1 apart, so only the zero tick falls within 0.05 of it.
        if (std::fabs(v) < 0.05) {
            EXPECT_EQ(v, 0.0);
        }
    }
}

TEST(AxisTicks, NeverMoreThanTwelve) {
    // Multiplying by 1.37 covers the values from 0.001 up to 1e7, for one-sided and for lopsided
    // ranges.
    for (double max = 0.001; max < 1e7; max *= 1.37) {
        EXPECT_LE(axis_ticks(AxisScale{0.0, max, 96, 504, false}).size(), 12u);
        EXPECT_LE(axis_ticks(AxisScale{-max, max * 0.01, 96, 504, false}).size(), 12u);
    }
    // A range a few denormals wide is included because its steps sit at the bottom of the double
    // range.
    EXPECT_LE(axis_ticks(AxisScale{0.0, std::numeric_limits<double>::denorm_min() * 7, 96, 504, false}).size(), 12u);
}

TEST(AxisTicks, LogAxesShowAtMostSixPowersOfTen) {
    EXPECT_EQ(tick_labels(AxisScale{1e-3, 1e9, 96, 504, true}),
              (std::vector<std::string>{"0.001", "1", "1000", "1e+06", "1e+09"}));
    // From 2 to 9 no power of ten lies in range, so the one tick is 4.243, the square root of 2 ×
    // 9, which is the middle of the range on a log scale.
    EXPECT_EQ(tick_labels(AxisScale{2.0, 9.0, 96, 504, true}), (std::vector<std::string>{"4.243"}));
    EXPECT_EQ(tick_labels(AxisScale{0.5, 200.0, 96, 504, true}), (std::vector<std::string>{"1", "10", "100"}));
}

TEST(AxisPosition, LinearAndLogarithmic) {
    // 2.5 is a quarter of the way from 0 to 10, and a quarter of the way from 96 to 504 is 96 +
    // 102 = 198.
    EXPECT_DOUBLE_EQ(axis_position(AxisScale{0, 10, 96, 504, false}, 2.5), 198.0);
    // The vertical scale runs from 278 down to 44, so the top of the range maps to the smaller
    // pixel value.
    EXPECT_DOUBLE_EQ(axis_position(AxisScale{0, 10, 278, 44, false}, 10), 44.0);
    // On the log scale 10 lies halfway between 1 and 100, which puts it at 300, the midpoint of 96
    // and 504.
    EXPECT_DOUBLE_EQ(axis_position(AxisScale{1, 100, 96, 504, true}, 10), 300.0);
}

TEST(DrawAxes, GridFrameTitlesAndNoteInOrder) {
    std::string body;
    // The x title is given a '<' and the note a '&' so that the test can check that both come out
    // escaped.
    draw_axes(body, AxisScale{0, 1, 96, 504, false}, AxisScale{0, 10, 278, 44, false}, "x < y", "", "note & more");
    // The x grid comes first. The 0 tick is at 96.0, and its label sits 20 below the bottom of the
    // plot, at 298. The 0.2 tick is at 96 + 0.2 × 408 = 177.6.
    EXPECT_TRUE(body.starts_with(
        "<line class=\"zvp-g\" x1=\"96.0\" y1=\"44\" x2=\"96.0\" y2=\"278\"/><text class=\"zvp-t\" x=\"96.0\" "
        "y=\"298\" text-anchor=\"middle\">0</text><line class=\"zvp-g\" x1=\"177.6\" y1=\"44\" x2"))
        << body;
    // The y tick labels end 6 units left of the frame, at x 90, and sit 5 units below their grid
    // line.
    EXPECT_NE(body.find("<line class=\"zvp-g\" x1=\"96\" y1=\"278.0\" x2=\"504\" y2=\"278.0\"/><text class=\"zvp-t\" "
                        "x=\"90\" y=\"283.0\" text-anchor=\"end\">0</text>"),
              std::string::npos);
    // The frame is the plot area, 504 − 96 = 408 wide and 278 − 44 = 234 tall.
    const std::string rect = "<rect class=\"zvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
    const std::size_t frame = body.find(rect);
    ASSERT_NE(frame, std::string::npos);
    // After the frame there are only two elements: the x title, centred at (96 + 504) / 2 = 300,
    // and the note in the top left corner. The y title was empty, so it is left out.
    EXPECT_EQ(body.substr(frame + rect.size()),
              "<text class=\"zvp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">x &lt; y</text>"
              "<text class=\"zvp-mt\" x=\"96\" y=\"20\">note &amp; more</text>");
    // Six ticks on each axis (0 to 1 by 0.2, and 0 to 10 by 2) give twelve grid lines.
    EXPECT_EQ(count(body, "class=\"zvp-g\""), 6u + 6u);
}

// The element of this class and its box, the first one in the body.
std::optional<SvgTextElement> first_of_class(const std::string& body, std::string_view style_class) {
    // Elements come back in body order, so the first match is the first one drawn.
    for (const SvgTextElement& element : svg_text_elements(body))
        if (element.style_class == style_class) return element;
    return std::nullopt;
}

TEST(DrawAxes, TitlesKeepTheirCharacterCutWhereItFitsAndAreFittedElsewhere) {
    // The zvp-l style is used to measure the drawn titles against the width limit.
    const TextStyle title = figure_text_style("zvp-l");
    struct Case {
        std::string x_title;
        std::string expected;  // "" where it is cut to the room
    };
    const std::vector<Case> cases = {
        // Narrow letters: the 62-character cut fits the 432 units about 300.
        {std::string(58, 'l') + "   " + std::string(9, 'i'), std::string(58, 'l') + "..."},
        {"Learning rate (1/s)", "Learning rate (1/s)"},
        // Wide letters: no cut at 62 characters would fit.
        {std::string(58, 'W') + "   " + std::string(9, 'y'), ""},
        {"First-moment estimate before the step (zeros at the start), entry 1",
         "First-moment estimate before the step..., entry 1"},
        {"Cluster label of each point (whole numbers), entry 4", "Cluster label of each point..., entry 4"},
    };
    // With no scales, draw_axes draws only the titles, so the first zvp-l element is the x title.
    for (const Case& c : cases) {
        std::string body;
        draw_axes(body, std::nullopt, std::nullopt, c.x_title, "", "");
        const std::optional<SvgTextElement> x = first_of_class(body, "zvp-l");
        ASSERT_TRUE(x) << c.x_title;
        if (!c.expected.empty()) {
            EXPECT_EQ(x->text, c.expected);
        } else {
            EXPECT_TRUE(x->text.ends_with("...")) << x->text;
            EXPECT_LT(x->text.size(), 62u) << x->text;
        }
        // The 432 units centred on 300 run from 84 to 516, and every title must also stay between
        // 4 and 516.
        EXPECT_GE(x->box.left, 4.0) << x->text;
        EXPECT_LE(x->box.right, 516.0) << x->text;
        EXPECT_LE(text_width(x->text, title), 432.0) << x->text;
    }
    // The y title: cut to 34 characters, then to the 314 units about 161.
    std::string body;
    // The 40 narrow letters are cut to 31 plus "...", which makes 34 characters. The title is
    // turned by −90 degrees about (16, 161), the middle of 44 and 278.
    draw_axes(body, std::nullopt, std::nullopt, "", std::string(40, 'l'), "");
    EXPECT_NE(body.find("<text class=\"zvp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">" +
                        std::string(31, 'l') + "...</text>"),
              std::string::npos)
        << body;
    body.clear();
    draw_axes(body, std::nullopt, std::nullopt, "", "Mean squared error of the predictions", "");
    const std::optional<SvgTextElement> y = first_of_class(body, "zvp-l");
    ASSERT_TRUE(y);
    EXPECT_EQ(y->text, "Mean squared error of the predi...");
    body.clear();
    draw_axes(body, std::nullopt, std::nullopt, "", "MMMMMMMMMMMMMMMMMMMMMMMMMMMMMMMM", "");
    // A title of wide letters that is already 32 characters long must still be fitted so that its
    // top does not rise above 4.
    EXPECT_GE(first_of_class(body, "zvp-l")->box.top, 4.0);
    // An empty note writes no zvp-mt element at all.
    EXPECT_EQ(body.find("zvp-mt"), std::string::npos);
}

TEST(DrawAxes, TickLabelsStayInsideTheFigure) {
    std::string body;
    // Ticks at both ends of the x axis: their labels move in from the edges.
    draw_axes(body, AxisScale{0.0, 1000.0, 96.0, 504.0, false}, std::nullopt, "", "", "");
    const std::vector<SvgTextElement> texts = svg_text_elements(body);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back().text, "1000");
    // The label "1000" is moved left until its box ends at 516, while its grid line keeps the tick
    // position 504.
    EXPECT_NEAR(texts.back().box.right, 516.0, 0.05);
    EXPECT_NE(body.find("<line class=\"zvp-g\" x1=\"504.0\""), std::string::npos);  // the grid line stays
    body.clear();
    // Here the first tick, at −1e6, falls at x 0, so its label is pushed right until its box
    // starts at 4.
    draw_axes(body, AxisScale{-1e6, 0.0, 0.0, 408.0, false}, std::nullopt, "", "", "");
    EXPECT_NEAR(svg_text_elements(body).front().box.left, 4.0, 0.05);
}

// Eight x ticks 58 units apart whose labels are 59 wide: every second label
// is drawn, every grid line stays.
TEST(DrawAxes, CrowdedTickLabelsAreThinned) {
    std::string body;
    // The ticks run from −0.0007 to 0 in steps of 0.0001, and 408 / 7 puts them about 58 units
    // apart.
    draw_axes(body, AxisScale{-0.0007, 0.0, 96.0, 504.0, false}, std::nullopt, "", "", "");
    EXPECT_EQ(count(body, "<line class=\"zvp-g\""), 8u);
    std::vector<std::string> drawn;
    for (const SvgTextElement& text : svg_text_elements(body)) drawn.push_back(text.text);
    // Thinning keeps the first label and every second one after it, so the 0 label at the right
    // end is dropped.
    EXPECT_EQ(drawn, (std::vector<std::string>{"-0.0007", "-0.0005", "-0.0003", "-0.0001"}));
    // Apart already: all of them.
    body.clear();
    draw_axes(body, AxisScale{0.0, 10.0, 96.0, 504.0, false}, std::nullopt, "", "", "");
    // Ticks 0, 2, … 10 are about 82 units apart, so none of the six labels is dropped.
    EXPECT_EQ(svg_text_elements(body).size(), 6u);
}

// Wide y tick labels beside the y title are drawn smaller so that they end
// before it; the others keep the sheet's size.
TEST(DrawAxes, WideYTickLabelsClearTheYTitle) {
    std::string body;
    // The range is narrower than 7 while the values are above 123450, so every tick label is a
    // long string next to the y title.
    draw_axes(body, std::nullopt, AxisScale{-123456.7, -123450.0, 278.0, 44.0, false}, "", "Value", "");
    const std::vector<SvgTextElement> texts = svg_text_elements(body);
    const SvgTextElement& title = texts.back();
    ASSERT_EQ(title.text, "Value");
    std::size_t smaller = 0;
    for (const SvgTextElement& text : texts) {
        if (text.style_class != "zvp-t") continue;
        // Every tick label in this range is ten characters long.
        EXPECT_EQ(text.text.size(), 10u);
        EXPECT_FALSE(boxes_overlap(text.box, title.box)) << text.box.top;
        EXPECT_GE(text.box.left, 4.0);
        // A box under 16 units tall is taken as a label drawn in the smaller size.
        if (text.box.bottom - text.box.top < 16.0) ++smaller;
    }
    // At least one label is shrunk but not all seven, so the others keep the normal size.
    EXPECT_GT(smaller, 0u);
    EXPECT_LT(smaller, 7u);
    // A shrunk label carries its own font-size in an inline style after the end anchor.
    EXPECT_NE(body.find("text-anchor=\"end\" style=\"font-size:"), std::string::npos);
}

TEST(DrawMarkerNote, KeepsTheFirstValuesOfALongNote) {
    struct Case {
        std::string note;
        std::string drawn;
    };
    const std::vector<Case> cases = {
        {"entropy = 1.5;  perplexity = 2.828", "entropy = 1.5;  perplexity = 2.828"},
        // 51 monospace characters run past 520 from x 96: the second value goes.
        {"adjusted_rand_index = 0.2424;  rand_index = 0.6667", "adjusted_rand_index = 0.2424"},
        {"label = " + std::string(20, 'a') + " " + std::string(30, 'b'), "label = " + std::string(20, 'a') + "..."},
    };
    for (const Case& c : cases) {
        std::string body;
        // The note is monospace and starts at x 96, so it is cut at a value boundary or, failing
        // that, with "..." so that it ends by 516.
        draw_marker_note(body, c.note);
        const std::vector<SvgTextElement> texts = svg_text_elements(body);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.drawn);
        EXPECT_LE(texts[0].box.right, 516.0);
    }
}

TEST(DrawLegend, LastFourLabelledEntriesSpacedByTheirWidths) {
    std::vector<LegendEntry> entries;
    // Six entries s1 to s6, all of class zvp-b.
    for (int i = 1; i <= 6; ++i) entries.push_back(LegendEntry{"s" + std::to_string(i), "zvp-b"});
    // Insertion at index 5 puts the unlabelled entry between s5 and s6.
    entries.insert(entries.begin() + 5, LegendEntry{"", "zvp-b2"});  // an empty label does not count
    std::string body;
    draw_legend(body, entries);
    // Four swatches are drawn: s6, s5, s4 and s3. The empty entry takes no slot, so s2 and s1 are
    // dropped.
    EXPECT_EQ(count(body, "<rect"), 4u);
    // The last entry first: its label ends 8 units before 504, its swatch
    // 16 units before the label.
    const double s6 = 504.0 - 8.0 - text_width("s6", figure_text_style("zvp-lt")) - 16.0;
    // The swatch is 12 by 10 at y 28, and its label baseline is at y 37, 16 units right of the
    // swatch's left edge.
    EXPECT_TRUE(body.starts_with("<rect class=\"zvp-b\" x=\"" + svg_fixed(s6, 1) +
                                 "\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"zvp-lt\" x=\"" +
                                 svg_fixed(s6 + 16.0, 1) + "\" y=\"37\">s6</text>"))
        << body;
    EXPECT_NE(body.find(">s3</text>"), std::string::npos);
    EXPECT_EQ(body.find(">s2</text>"), std::string::npos);
}

// Each label ends before the next swatch, and a row too long for the figure
// cuts its widest labels first.
TEST(DrawLegend, LabelsClearTheNextSwatchAndTheFigureEdge) {
    const std::vector<std::vector<std::string>> rows = {
        {"m_new", "v_new", "w_new"},
        {"w_new[1]", "w_new[2]"},
        {"labels 0", "labels 1", "labels 2", "labels 3"},
        {"a", "Wide label of many words", "Other wide label of words", "Third of the wide labels"},
    };
    // Each row is checked for gaps between entries. The last row is too wide for the figure, so it
    // checks the cutting as well.
    for (const std::vector<std::string>& row : rows) {
        std::vector<LegendEntry> entries;
        for (const std::string& label : row) entries.push_back(LegendEntry{label, "zvp-b"});
        std::string body;
        draw_legend(body, entries);
        // Drawn from the right: entry k's neighbour on the right is entry k - 1.
        const std::vector<SvgTextElement> texts = svg_text_elements(body);
        ASSERT_EQ(texts.size(), row.size());
        std::vector<double> swatches;
        // Each swatch's x is read as the number after the first ` x="` that follows the tag. The
        // swatches are collected in body order, the same order as the texts.
        for (std::size_t at = body.find("<rect"); at != std::string::npos; at = body.find("<rect", at + 1))
            swatches.push_back(std::stod(body.substr(body.find(" x=\"", at) + 4)));
        for (std::size_t k = 0; k < texts.size(); ++k) {
            // The first label drawn must end 6 units before 504; each later label must end 6
            // before the swatch of the entry drawn before it.
            EXPECT_LE(texts[k].box.right, (k == 0 ? 504.0 : swatches[k - 1]) - 6.0) << texts[k].text;
            EXPECT_GE(texts[k].box.left, 4.0) << texts[k].text;
        }
    }
    // The short label stays whole; the wide ones are cut at a word.
    std::string body;
    std::vector<LegendEntry> wide;
    for (const std::string& label : rows.back()) wide.push_back(LegendEntry{label, "zvp-b"});
    draw_legend(body, wide);
    EXPECT_NE(body.find(">a</text>"), std::string::npos);
    EXPECT_NE(body.find("...</text>"), std::string::npos);
}

// Points are pairs of data values, and nullopt marks a missing point. The x axis maps 1 to 96 +
// 40.8 = 136.8 and 2 to 177.6.
TEST(PathData, BreaksAtGapsAndAtJumpsAcrossZero) {
    using Point = std::optional<std::pair<double, double>>;
    const AxisScale x{0, 10, 96, 504, false};
    const AxisScale y{-5, 5, 278, 44, false};
    const std::vector<Point> jump = {std::pair{1.0, 5.0}, std::pair{2.0, -5.0}};
    // On the −5 to 5 scale, 5 is the top (44) and −5 the bottom (278). A step across the whole
    // height starts a new M instead of drawing an L.
    EXPECT_EQ(path_data(jump, x, y), "M136.8,44.0 M177.6,278.0");
    const AxisScale tall{-30, 30, 278, 44, false};  // the same points 39 units apart
    // On the −30 to 30 scale, 5 maps to 278 − (35/60)·234 = 141.5 and −5 to 180.5, a 39-unit step
    // that is joined with L.
    EXPECT_EQ(path_data(jump, x, tall), "M136.8,141.5 L177.6,180.5");
    const std::vector<Point> gap = {std::pair{1.0, 1.0}, std::nullopt, std::pair{3.0, 1.0}, std::pair{4.0, 2.0}};
    // y 1 maps to 278 − 0.6·234 = 137.6. The missing second point ends the line, and the third
    // point starts again with M.
    EXPECT_EQ(path_data(gap, x, y), "M136.8,137.6 M218.4,137.6 L259.2,114.2");
    const AxisScale log_y{1, 100, 278, 44, true};
    const std::vector<Point> non_positive = {std::pair{1.0, 10.0}, std::pair{2.0, 0.0}, std::pair{3.0, 100.0}};
    // On the log scale 10 maps to 161 and 100 to 44. The 0 has no log position, so it is dropped
    // and breaks the line.
    EXPECT_EQ(path_data(non_positive, x, log_y), "M136.8,161.0 M218.4,44.0");
    // A path with no real points is an empty string.
    EXPECT_EQ(path_data(std::vector<Point>{std::nullopt}, x, y), "");
}

}  // namespace
}  // namespace zv::figure_plot_frame_test
