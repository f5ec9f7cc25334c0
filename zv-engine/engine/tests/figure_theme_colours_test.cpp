// The colours of figures in both themes: contrast by WCAG 2, the dark theme's
// swaps, the colour of each heat-map number, and the check that finds the
// numbers that do not stand out from their cells.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "support/heat_map_contrast.hpp"
#include "zv/figures/heat_map.hpp"
#include "zv/figures/svg_document.hpp"
#include "zv/figures/theme_colours.hpp"

namespace zv::figure_theme_colours_test {
namespace {

SrgbColour hex(std::string_view text) { return read_hex_colour(text).value(); }

TEST(ThemeColours, ReadsSixDigitHexColoursOnly) {
    const std::optional<SrgbColour> accent = read_hex_colour("#E0306f");
    ASSERT_TRUE(accent);
    EXPECT_EQ(accent->red, 224.0);
    EXPECT_EQ(accent->green, 48.0);
    EXPECT_EQ(accent->blue, 111.0);
    for (const std::string_view text : {"e0306f", "#e0306", "#e0306g", "#e0306f99", "", "none", "#fff"})
        EXPECT_FALSE(read_hex_colour(text)) << text;
}

// Reference figures of WCAG 2: #767676 is the lightest grey that keeps 4.5:1
// on white, #777777 falls just short.
TEST(ThemeColours, ContrastRatiosOfWcag) {
    EXPECT_DOUBLE_EQ(contrast_ratio(hex("#000000"), hex("#ffffff")), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(hex("#ffffff"), hex("#000000")), 21.0);
    EXPECT_DOUBLE_EQ(contrast_ratio(hex("#e0306f"), hex("#e0306f")), 1.0);
    EXPECT_NEAR(contrast_ratio(hex("#767676"), hex("#ffffff")), 4.5422, 1e-4);
    EXPECT_NEAR(contrast_ratio(hex("#777777"), hex("#ffffff")), 4.4781, 1e-4);
    EXPECT_NEAR(relative_luminance(hex("#e0306f")), 0.191089, 1e-6);
    const SrgbColour half = blend_over(hex("#e0306f"), 0.5, hex("#ffffff"));
    EXPECT_DOUBLE_EQ(half.red, 239.5);
    EXPECT_DOUBLE_EQ(half.green, 151.5);
    EXPECT_DOUBLE_EQ(half.blue, 183.0);
}

TEST(ThemeColours, TheDarkThemeSwapsGreysAndInksInOrder) {
    EXPECT_EQ(with_dark_theme_colours(".t{fill:#85828f} .u{fill:#7f7c8a} .g{stroke:#8a879455} .b{fill:#8a879473}"),
              ".t{fill:#b4b1bf} .u{fill:#b9b6c4} .g{stroke:#a19eac55} .b{fill:#a19eac73}");
    EXPECT_EQ(with_dark_theme_colours(std::string("style=\"fill:") + std::string(text_ink) + "\" style=\"fill:" +
                                      std::string(black_ink) + "\" fill=\"#e0306f\""),
              "style=\"fill:#e8e6ef\" style=\"fill:#ffffff\" fill=\"#e0306f\"");
    EXPECT_EQ(figure_background(false).red, 255.0);
    EXPECT_EQ(figure_background(true).blue, 37.0);
    // No swap makes a colour that a later swap would change again.
    const std::span<const DarkThemeSwap> swaps = dark_theme_swaps();
    for (std::size_t i = 0; i < swaps.size(); ++i)
        for (std::size_t j = i + 1; j < swaps.size(); ++j)
            EXPECT_EQ(swaps[i].dark.find(swaps[j].light), std::string_view::npos) << swaps[i].dark;
}

// The halo under a label is the card the window shows the figure on, in
// either theme; the white the dark theme makes of the darkest ink stays white.
TEST(ThemeColours, TheHaloIsTheCardColourInEitherTheme) {
    for (const bool dark : {false, true}) {
        const std::optional<SrgbColour> halo = themed_colour(card_halo, dark);
        ASSERT_TRUE(halo);
        const SrgbColour card = figure_background(dark);
        EXPECT_EQ(std::tuple(halo->red, halo->green, halo->blue), std::tuple(card.red, card.green, card.blue)) << dark;
    }
    EXPECT_EQ(with_dark_theme_colours("stroke=\"#FFFFFF\" fill=\"#ffffff\""), "stroke=\"#1d1c25\" fill=\"#ffffff\"");
    EXPECT_EQ(with_dark_theme_colours(std::string(black_ink)), "#ffffff");
}

TEST(StyleSheet, TheFillOfAClassRule) {
    const std::string_view sheet = figure_style_sheet();
    EXPECT_EQ(class_fill(sheet, "zvp-hp"), "#e0306f");
    EXPECT_EQ(class_fill(sheet, "zvp-hn"), "#7a5cf0");
    EXPECT_EQ(class_fill(sheet, "zvp-ht"), "#7f7c8a");
    EXPECT_EQ(class_fill(sheet, "zvp-b"), "#e0306f99");
    EXPECT_EQ(class_fill(sheet, "zvp-b2"), "#18a87499");
    EXPECT_EQ(class_fill(sheet, "zvp-c3"), std::nullopt);  // its own rule sets only the stroke
    EXPECT_EQ(class_fill(sheet, "zvp-g"), std::nullopt);
    EXPECT_EQ(class_fill(sheet, "zvp-nothing"), std::nullopt);
    EXPECT_EQ(class_fill(".a{stroke-fill:x;fill:#123456}", "a"), "#123456");
}

// A class's own rule only: a group or a compound selector that names the
// class is another rule; within a rule, and across two, the later value wins.
TEST(StyleSheet, APropertyOfAClassRule) {
    struct Case {
        std::string_view sheet;
        std::string_view property;
        std::optional<std::string_view> value;
    };
    const Case cases[] = {
        {".zvp-t{fill:#85828f;font-size:14px}", "font-size", "14px"},
        {".zvp-t{ font-size : 14px ; }", "font-size", "14px"},
        {".zvp-t{fill:#85828f}", "font-size", std::nullopt},
        {".zvp-a,.zvp-t{font-size:9px}", "font-size", std::nullopt},
        {"text.zvp-t{font-size:9px}", "font-size", std::nullopt},
        {".zvp-tt{font-size:9px}", "font-size", std::nullopt},
        {".zvp-t{font-size:9px;font-size:10px}", "font-size", "10px"},
        {".zvp-t{font-size:9px}.zvp-t{fill:red}.zvp-t{font-size:11px}", "font-size", "11px"},
        {".zvp-a{x:1} .zvp-t{font-size:9px}", "font-size", "9px"},
        {".zvp-t{font-size:9px", "font-size", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(class_property(c.sheet, "zvp-t", c.property), c.value) << c.sheet;
    EXPECT_EQ(class_property(figure_style_sheet(), "zvp-c4", "stroke-width"), "1.8");
    EXPECT_EQ(class_property(figure_style_sheet(), "zvp-mt", "font-weight"), "600");

    EXPECT_EQ(declared_value("font-size:12.2px", "font-size"), "12.2px");
    EXPECT_EQ(declared_value("font-size:8px;fill:#0d0c12", "fill"), "#0d0c12");
    EXPECT_EQ(declared_value("fill:#0d0c12;", "font-size"), std::nullopt);
    EXPECT_EQ(declared_value("", "fill"), std::nullopt);
}

// The colour of a number on each shade of the two heat-map colours, with its
// contrast in the light and the dark theme (worked out independently from
// the WCAG formulas). The window's text colour serves up to the point where
// it would fall below 4.5:1; black (white when dark) serves beyond it. The
// grey the numbers had before gives 1.05:1 and 2.53:1 on the darkest cell.
TEST(HeatMapNumberColour, EveryCellShadeKeepsFourAndAHalfToOneInBothThemes) {
    struct Case {
        std::string_view fill;
        double opacity;
        std::string_view ink;
        double light;
        double dark;
    };
    const Case cases[] = {
        {"#e0306f", 0.12, "#1d1b26", 14.29, 12.34}, {"#e0306f", 0.3, "#1d1b26", 10.89, 9.98},
        {"#e0306f", 0.5, "#1d1b26", 7.95, 7.48},    {"#e0306f", 0.7, "#1d1b26", 5.80, 5.51},
        {"#e0306f", 0.78, "#1d1b26", 5.15, 4.88},   {"#e0306f", 0.8, "#1d1b26", 5.00, 4.73},
        {"#e0306f", 0.84, "#0d0c12", 5.43, 5.50},   {"#e0306f", 0.9, "#0d0c12", 5.02, 5.04},
        {"#7a5cf0", 0.12, "#1d1b26", 14.57, 12.08}, {"#7a5cf0", 0.3, "#1d1b26", 11.41, 9.66},
        {"#7a5cf0", 0.5, "#1d1b26", 8.50, 7.33},    {"#7a5cf0", 0.7, "#1d1b26", 6.18, 5.52},
        {"#7a5cf0", 0.8, "#1d1b26", 5.24, 4.81},    {"#7a5cf0", 0.84, "#1d1b26", 4.89, 4.55},
        {"#7a5cf0", 0.9, "#0d0c12", 5.07, 5.19},
    };
    for (const Case& c : cases) {
        const std::string_view ink = heat_map_number_colour(c.fill, c.opacity);
        EXPECT_EQ(ink, c.ink) << c.fill << " at " << c.opacity;
        const double light =
            contrast_ratio(hex(ink), blend_over(hex(c.fill), c.opacity, figure_background(false)));
        const double dark = contrast_ratio(hex(with_dark_theme_colours(std::string(ink))),
                                           blend_over(hex(c.fill), c.opacity, figure_background(true)));
        EXPECT_NEAR(light, c.light, 0.005) << c.fill << " at " << c.opacity;
        EXPECT_NEAR(dark, c.dark, 0.005) << c.fill << " at " << c.opacity;
    }
    // Every opacity a cell can be written with, from 0.12 to 0.90.
    for (const std::string_view fill : {"#e0306f", "#7a5cf0"}) {
        for (int hundredths = 12; hundredths <= 90; ++hundredths) {
            const double opacity = hundredths / 100.0;
            const std::string ink(heat_map_number_colour(fill, opacity));
            for (const bool dark : {false, true}) {
                const SrgbColour text = hex(dark ? with_dark_theme_colours(ink) : ink);
                EXPECT_GE(contrast_ratio(text, blend_over(hex(fill), opacity, figure_background(dark))),
                          least_text_contrast)
                    << fill << " at " << opacity << (dark ? " dark" : " light");
            }
        }
    }
}

std::string document(std::string_view body) {
    return std::string("<svg class=\"zvp\"><style>") + std::string(figure_style_sheet()) + "</style>" +
           std::string(body) + "</svg>";
}

TEST(UnreadableHeatMapNumbers, JudgesEachNumberOnItsOwnCellInBothThemes) {
    // A strong cell and a pale one; the numbers in the class's grey, as the
    // figures wrote them before, and in the inks chosen for their cells.
    const std::string cells =
        "<rect class=\"zvp-hp\" x=\"0.0\" y=\"0.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.90\"/>"
        "<rect class=\"zvp-hn\" x=\"70.0\" y=\"0.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.12\"/>";
    const std::string grey = cells + "<text class=\"zvp-ht\" x=\"35.0\" y=\"39.9\">2</text>"
                                     "<text class=\"zvp-ht\" x=\"105.0\" y=\"39.9\">0</text>";
    const std::vector<zv_test::HeatMapNumberContrast> found = zv_test::unreadable_heat_map_numbers(document(grey));
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].text, "2");
    EXPECT_NEAR(found[0].light, 1.05, 0.005);
    EXPECT_NEAR(found[0].dark, 2.53, 0.005);
    // The pale cell: readable in the dark theme only.
    EXPECT_EQ(found[1].text, "0");
    EXPECT_NEAR(found[1].light, 3.50, 0.005);
    EXPECT_GE(found[1].dark, 4.5);

    const std::string inked =
        cells + "<text class=\"zvp-ht\" x=\"35.0\" y=\"39.9\" style=\"fill:#0d0c12\">2</text>"
                "<text class=\"zvp-ht\" x=\"105.0\" y=\"39.9\" style=\"fill:#1d1b26\">0</text>";
    EXPECT_TRUE(zv_test::unreadable_heat_map_numbers(document(inked)).empty());

    // The window's text colour on a cell of 0.84: fine in the light theme,
    // short of 4.5:1 once the dark theme swaps it.
    const std::string soft =
        "<rect class=\"zvp-hp\" x=\"0.0\" y=\"0.0\" width=\"69.0\" height=\"69.0\" fill-opacity=\"0.84\"/>"
        "<text class=\"zvp-ht\" x=\"35.0\" y=\"39.9\" style=\"fill:#1d1b26\">2</text>";
    const std::vector<zv_test::HeatMapNumberContrast> dark_only = zv_test::unreadable_heat_map_numbers(document(soft));
    ASSERT_EQ(dark_only.size(), 1u);
    EXPECT_NEAR(dark_only[0].light, 4.73, 0.005);
    EXPECT_NEAR(dark_only[0].dark, 4.45, 0.005);

    // A number outside every cell, or in a colour that is no "#rrggbb", cannot be judged.
    const std::string astray =
        cells + "<text class=\"zvp-ht\" x=\"300.0\" y=\"300.0\" style=\"fill:#0d0c12\">7</text>"
                "<text class=\"zvp-ht\" x=\"35.0\" y=\"39.9\" style=\"fill:black\">8</text>";
    const std::vector<zv_test::HeatMapNumberContrast> lost = zv_test::unreadable_heat_map_numbers(document(astray));
    ASSERT_EQ(lost.size(), 2u);
    EXPECT_EQ(lost[0].light, 0.0);
    EXPECT_EQ(lost[1].text, "8");

    // Other texts are no heat-map numbers.
    EXPECT_TRUE(zv_test::unreadable_heat_map_numbers(document(cells + "<text class=\"zvp-lt\" x=\"35\" y=\"39\">1</text>")).empty());
}

TEST(UnreadableHeatMapNumbers, NoneInADrawnHeatMap) {
    std::vector<std::vector<double>> rows;
    for (int i = 0; i < 12; ++i) {
        rows.emplace_back();
        for (int j = 0; j < 12; ++j) rows.back().push_back((i * 12 + j) % 2 == 0 ? i * 12 + j : -(i * 12 + j));
    }
    const std::string body = draw_heat_map(rows, {}, {}, "");
    ASSERT_NE(body.find("zvp-ht"), std::string::npos);
    EXPECT_TRUE(zv_test::unreadable_heat_map_numbers(document(body)).empty());
}

}  // namespace
}  // namespace zv::figure_theme_colours_test
