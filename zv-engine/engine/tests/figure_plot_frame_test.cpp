// The plot frame: tick values, grid and titles, legend and path data.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "zv/figures/plot_frame.hpp"
#include "zv/num/number_text.hpp"

namespace zv::figure_plot_frame_test {
namespace {

std::vector<std::string> tick_labels(const AxisScale& axis) {
    std::vector<std::string> labels;
    for (const double v : axis_ticks(axis)) labels.push_back(format_number(v, 4));
    return labels;
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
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
    for (const Case& c : cases)
        EXPECT_EQ(tick_labels(AxisScale{c.min, c.max, 96, 504, false}), c.labels) << c.min << " " << c.max;
    // The zero tick is exactly 0, never a residue of the accumulated steps.
    for (const double v : axis_ticks(AxisScale{-0.3, 0.3, 96, 504, false})) {
        if (std::fabs(v) < 0.05) {
            EXPECT_EQ(v, 0.0);
        }
    }
}

TEST(AxisTicks, NeverMoreThanTwelve) {
    for (double max = 0.001; max < 1e7; max *= 1.37) {
        EXPECT_LE(axis_ticks(AxisScale{0.0, max, 96, 504, false}).size(), 12u);
        EXPECT_LE(axis_ticks(AxisScale{-max, max * 0.01, 96, 504, false}).size(), 12u);
    }
    EXPECT_LE(axis_ticks(AxisScale{0.0, std::numeric_limits<double>::denorm_min() * 7, 96, 504, false}).size(), 12u);
}

TEST(AxisTicks, LogAxesShowAtMostSixPowersOfTen) {
    EXPECT_EQ(tick_labels(AxisScale{1e-3, 1e9, 96, 504, true}),
              (std::vector<std::string>{"0.001", "1", "1000", "1e+06", "1e+09"}));
    EXPECT_EQ(tick_labels(AxisScale{2.0, 9.0, 96, 504, true}), (std::vector<std::string>{"4.243"}));
    EXPECT_EQ(tick_labels(AxisScale{0.5, 200.0, 96, 504, true}), (std::vector<std::string>{"1", "10", "100"}));
}

TEST(AxisPosition, LinearAndLogarithmic) {
    EXPECT_DOUBLE_EQ(axis_position(AxisScale{0, 10, 96, 504, false}, 2.5), 198.0);
    EXPECT_DOUBLE_EQ(axis_position(AxisScale{0, 10, 278, 44, false}, 10), 44.0);
    EXPECT_DOUBLE_EQ(axis_position(AxisScale{1, 100, 96, 504, true}, 10), 300.0);
}

TEST(DrawAxes, GridFrameTitlesAndNoteInOrder) {
    std::string body;
    draw_axes(body, AxisScale{0, 1, 96, 504, false}, AxisScale{0, 10, 278, 44, false}, "x < y", "", "note & more");
    EXPECT_TRUE(body.starts_with(
        "<line class=\"zvp-g\" x1=\"96.0\" y1=\"44\" x2=\"96.0\" y2=\"278\"/><text class=\"zvp-t\" x=\"96.0\" "
        "y=\"298\" text-anchor=\"middle\">0</text><line class=\"zvp-g\" x1=\"177.6\" y1=\"44\" x2"))
        << body;
    EXPECT_NE(body.find("<line class=\"zvp-g\" x1=\"96\" y1=\"278.0\" x2=\"504\" y2=\"278.0\"/><text class=\"zvp-t\" "
                        "x=\"90\" y=\"283.0\" text-anchor=\"end\">0</text>"),
              std::string::npos);
    const std::string rect = "<rect class=\"zvp-f\" x=\"96\" y=\"44\" width=\"408\" height=\"234\"/>";
    const std::size_t frame = body.find(rect);
    ASSERT_NE(frame, std::string::npos);
    EXPECT_EQ(body.substr(frame + rect.size()),
              "<text class=\"zvp-l\" x=\"300.0\" y=\"326\" text-anchor=\"middle\">x &lt; y</text>"
              "<text class=\"zvp-mt\" x=\"96\" y=\"20\">note &amp; more</text>");
    EXPECT_EQ(count(body, "class=\"zvp-g\""), 6u + 6u);
}

TEST(DrawAxes, TitlesAreCutToTheirLengths) {
    std::string body;
    const std::string x_title = std::string(58, 'x') + "   " + std::string(9, 'y');  // 70 characters
    draw_axes(body, std::nullopt, std::nullopt, x_title, std::string(40, 'y'), "");
    EXPECT_NE(body.find(">" + std::string(58, 'x') + "...</text>"), std::string::npos);
    EXPECT_NE(body.find("<text class=\"zvp-l\" transform=\"translate(16,161.0) rotate(-90)\" text-anchor=\"middle\">" +
                        std::string(31, 'y') + "...</text>"),
              std::string::npos);
    EXPECT_EQ(body.find("zvp-mt"), std::string::npos);
}

TEST(DrawLegend, LastFourLabelledEntriesRightAligned) {
    std::vector<LegendEntry> entries;
    for (int i = 1; i <= 6; ++i) entries.push_back(LegendEntry{"s" + std::to_string(i), "zvp-b"});
    entries.insert(entries.begin() + 5, LegendEntry{"", "zvp-b2"});  // an empty label does not count
    std::string body;
    draw_legend(body, entries);
    EXPECT_EQ(count(body, "<rect"), 4u);
    // The last entry first, at 504 - (7 * 2 + 22) = 468.
    EXPECT_TRUE(body.starts_with(
        "<rect class=\"zvp-b\" x=\"468.0\" y=\"28\" width=\"12\" height=\"10\"/><text class=\"zvp-lt\" x=\"484.0\" "
        "y=\"37\">s6</text>"))
        << body;
    EXPECT_NE(body.find(">s3</text>"), std::string::npos);
    EXPECT_EQ(body.find(">s2</text>"), std::string::npos);
}

TEST(PathData, BreaksAtGapsAndAtJumpsAcrossZero) {
    using Point = std::optional<std::pair<double, double>>;
    const AxisScale x{0, 10, 96, 504, false};
    const AxisScale y{-5, 5, 278, 44, false};
    const std::vector<Point> jump = {std::pair{1.0, 5.0}, std::pair{2.0, -5.0}};
    EXPECT_EQ(path_data(jump, x, y), "M136.8,44.0 M177.6,278.0");
    const AxisScale tall{-30, 30, 278, 44, false};  // the same points 39 units apart
    EXPECT_EQ(path_data(jump, x, tall), "M136.8,141.5 L177.6,180.5");
    const std::vector<Point> gap = {std::pair{1.0, 1.0}, std::nullopt, std::pair{3.0, 1.0}, std::pair{4.0, 2.0}};
    EXPECT_EQ(path_data(gap, x, y), "M136.8,137.6 M218.4,137.6 L259.2,114.2");
    const AxisScale log_y{1, 100, 278, 44, true};
    const std::vector<Point> non_positive = {std::pair{1.0, 10.0}, std::pair{2.0, 0.0}, std::pair{3.0, 100.0}};
    EXPECT_EQ(path_data(non_positive, x, log_y), "M136.8,161.0 M218.4,44.0");
    EXPECT_EQ(path_data(std::vector<Point>{std::nullopt}, x, y), "");
}

}  // namespace
}  // namespace zv::figure_plot_frame_test
