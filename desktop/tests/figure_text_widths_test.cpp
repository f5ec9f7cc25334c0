// The widths the figures measure their texts with, held against the widths
// the figure renderer draws them at: a measured width never falls short of
// the drawn one, so a text fitted to its room stays inside it.
#include "raster/svg_raster.hpp"

#include <gtest/gtest.h>

#include <zv/figures/bar_chart.hpp>
#include <zv/figures/svg_document.hpp>
#include <zv/figures/svg_text.hpp>
#include <zv/figures/text_boxes.hpp>
#include <zv/figures/text_metrics.hpp>

#include <optional>
#include <string>
#include <vector>

namespace figure_text_widths_test {
namespace {

constexpr float scale = 4.0f;

// The left and right ends of the ink in the row band of the text, in figure
// units; nothing when nothing is drawn.
std::optional<std::pair<double, double>> ink_extent(const std::string& element) {
    // A strip of the figure's width: the root attributes and the style sheet
    // of a figure document.
    const std::string svg = "<svg class=\"zvp\" viewBox=\"0 0 520 40\" xmlns=\"http://www.w3.org/2000/svg\" "
                            "font-family=\"system-ui, sans-serif\" font-size=\"12\" width=\"520\" height=\"40\"><style>" +
                            std::string(zv::figure_style_sheet()) + "</style>" + element + "</svg>";
    const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(svg, false, scale);
    if (!image) return std::nullopt;
    std::optional<std::uint32_t> left;
    std::optional<std::uint32_t> right;
    for (std::uint32_t y = 0; y < image->height; ++y) {
        for (std::uint32_t x = 0; x < image->width; ++x) {
            if (image->rgba[4 * (static_cast<std::size_t>(y) * image->width + x) + 3] < 8) continue;
            if (!left || x < *left) left = x;
            if (!right || x > *right) right = x;
        }
    }
    if (!left) return std::nullopt;
    return std::pair{*left / scale, (*right + 1) / scale};
}

// How far the renderer advances over the text: the ink of a bar after the
// text lies that far right of the ink of the bar alone.
std::optional<double> drawn_advance(const std::string& style_class, const std::string& text) {
    const auto element = [&](const std::string& content) {
        return "<text class=\"" + style_class + "\" x=\"10\" y=\"28\">" + zv::xml_escape(content) + "</text>";
    };
    const std::optional<std::pair<double, double>> bar = ink_extent(element("|"));
    const std::optional<std::pair<double, double>> both = ink_extent(element(text + "|"));
    if (!bar || !both) return std::nullopt;
    return both->second - bar->second;
}

TEST(FigureTextWidths, MeasuredWidthsHoldWhatTheRendererDraws) {
    const std::vector<std::string> classes = {"zvp-t", "zvp-l", "zvp-mt", "zvp-bt", "zvp-lt", "zvp-vt", "zvp-ht"};
    const std::vector<std::string> texts = {"w_new (0.999, -1.999)", "Parameters after the step, entry 2",
                                            "MMMMMMMMMM", "iiiiiiiiii", "1.234e-05", "entropy = 1.5;  perplexity = 2.828",
                                            "Ärger über Öl \u2026"};
    for (const std::string& style_class : classes) {
        for (const std::string& text : texts) {
            const std::optional<double> drawn = drawn_advance(style_class, text);
            ASSERT_TRUE(drawn) << style_class << " " << text;
            const double measured = zv::text_width(text, zv::figure_text_style(style_class));
            // One pixel of the raster either way; kerning only narrows.
            EXPECT_LE(*drawn, measured + 1.0 / scale) << style_class << " " << text;
            EXPECT_GE(*drawn, measured - 0.02 * measured - 1.0 / scale) << style_class << " " << text;
        }
    }
}

// The width of the ink of one text element of a figure body, moved into the
// strip: the element's own markup with its x and y replaced.
std::optional<double> ink_width(std::string element, const std::string& x, const std::string& y) {
    const std::string position = "x=\"" + x + "\" y=\"" + y + "\"";
    const std::size_t at = element.find(position);
    if (at == std::string::npos) return std::nullopt;
    element.replace(at, position.size(), "x=\"260\" y=\"28\"");
    const std::optional<std::pair<double, double>> ink = ink_extent(element);
    if (!ink) return std::nullopt;
    return ink->second - ink->first;
}

// A bar label that the chart fits into its room (Adam's v_new of 0.00025
// between m_new and w_new) is drawn at the size it was fitted to, by the
// window's own rasteriser: its ink is narrower than the same text at the
// class's size by the ratio of the sizes. Written as a font-size attribute,
// the size would lose to the style sheet's rule for the class.
TEST(FigureTextWidths, ATextFittedToItsRoomIsDrawnAtItsFittedSize) {
    const std::vector<std::string> categories = {"1", "2"};
    const std::vector<zv::BarSeries> series = {{"m_new", {0.05, -0.1}}, {"v_new", {0.00025, 0.001}},
                                               {"w_new", {0.999, -1.999}}};
    const std::string body = zv::draw_bar_chart(categories, series, {}, "Entry", "Value", "");
    const double class_size = zv::figure_text_style("zvp-bt").size;
    std::optional<zv::SvgTextElement> fitted;
    for (const zv::SvgTextElement& text : zv::svg_text_elements(body))
        if (text.own_size && *text.own_size < class_size) fitted = text;
    ASSERT_TRUE(fitted) << body;
    EXPECT_EQ(fitted->text, "0.00025");
    const double size = *fitted->own_size;
    EXPECT_LT(size, 0.9 * class_size);

    // The element as the chart wrote it, and its x and y.
    const std::size_t end = body.find(">" + fitted->text + "</text>") + fitted->text.size() + 8;
    const std::size_t start = body.rfind("<text", end);
    const std::string element = body.substr(start, end - start);
    const std::string own = zv::own_font_size(size);
    ASSERT_NE(element.find(own), std::string::npos) << element;
    const auto attribute = [&](const std::string& name) {
        const std::size_t at = element.find(" " + name + "=\"") + name.size() + 3;
        return element.substr(at, element.find('"', at) - at);
    };
    const std::string x = attribute("x");
    const std::string y = attribute("y");

    std::string at_class_size = element;
    at_class_size.erase(at_class_size.find(own), own.size());
    std::string as_attribute = at_class_size;
    as_attribute.insert(as_attribute.find('>'), " font-size=\"" + zv::svg_number(size) + "\"");

    const std::optional<double> drawn = ink_width(element, x, y);
    const std::optional<double> whole = ink_width(at_class_size, x, y);
    const std::optional<double> attributed = ink_width(as_attribute, x, y);
    ASSERT_TRUE(drawn && whole && attributed);
    EXPECT_NEAR(*drawn / *whole, size / class_size, 0.04) << *drawn << " against " << *whole;
    EXPECT_NEAR(*attributed, *whole, 1.0 / scale);
}

}  // namespace
}  // namespace figure_text_widths_test
