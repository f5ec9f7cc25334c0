// The numbers of a figure's heat map that do not stand out from their cells:
// each number (a text of class zvp-ht) is judged against the cell it stands
// in (a rect of class zvp-hp or zvp-hn whose box holds the text's anchor; the
// last such rect when cells overlap), as the window shows them in each theme:
// the cell's fill at its fill-opacity over figure_background, the colours of
// the dark theme after its swaps (with_dark_theme_colours). A colour comes
// from the element's style attribute ("fill:#rrggbb"), else from the rule of
// its class in the document's own style sheet. A number whose colours cannot
// be read counts as unreadable, with a contrast of 0.
#pragma once

#include <zv/figures/svg_document.hpp>
#include <zv/figures/theme_colours.hpp>

#include "support/svg_tags.hpp"

#include <algorithm>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv_test {

struct HeatMapNumberContrast {
    std::string text;    // the number as written (escaped as in the document)
    double light = 0.0;  // contrast with its cell in the light theme
    double dark = 0.0;   // and in the dark theme
};

namespace heat_map_contrast {

// The fill of an element: its style attribute's, else its class rule's.
inline std::optional<std::string> fill_of(std::string_view tag, std::string_view sheet) {
    if (const std::optional<std::string_view> style = svg_attribute(tag, "style")) {
        const std::size_t at = style->find("fill:");
        if (at != std::string_view::npos) {
            const std::size_t start = at + 5;
            const std::size_t end = style->find(';', start);
            return std::string(style->substr(start, end == std::string_view::npos ? end : end - start));
        }
    }
    const std::optional<std::string_view> name = svg_attribute(tag, "class");
    if (!name) return std::nullopt;
    const std::optional<std::string_view> fill = zv::class_fill(sheet, *name);
    return fill ? std::optional<std::string>(std::string(*fill)) : std::nullopt;
}

struct Cell {
    double x = 0.0, y = 0.0, width = 0.0, height = 0.0;
    std::optional<std::string> fill;
    double opacity = 1.0;
};

inline std::optional<zv::SrgbColour> themed(const std::optional<std::string>& colour, bool dark) {
    return colour ? zv::themed_colour(*colour, dark) : std::nullopt;
}

}  // namespace heat_map_contrast

inline std::vector<HeatMapNumberContrast> unreadable_heat_map_numbers(std::string_view svg) {
    namespace hmc = heat_map_contrast;
    std::string_view sheet;
    if (const std::size_t open = svg.find("<style>"); open != std::string_view::npos) {
        const std::size_t start = open + 7;
        sheet = svg.substr(start, svg.find("</style>", start) - start);
    }
    std::vector<hmc::Cell> cells;
    std::vector<HeatMapNumberContrast> unreadable;
    for (std::size_t at = svg.find('<'); at != std::string_view::npos; at = svg.find('<', at + 1)) {
        const std::size_t close = svg.find('>', at);
        if (close == std::string_view::npos) break;
        const std::string_view tag = svg.substr(at, close - at);
        const std::optional<std::string_view> name = svg_attribute(tag, "class");
        if (!name) continue;
        if (tag.starts_with("<rect ") && (*name == "zvp-hp" || *name == "zvp-hn")) {
            hmc::Cell cell;
            cell.x = svg_number_attribute(tag, "x").value_or(0.0);
            cell.y = svg_number_attribute(tag, "y").value_or(0.0);
            cell.width = svg_number_attribute(tag, "width").value_or(0.0);
            cell.height = svg_number_attribute(tag, "height").value_or(0.0);
            cell.fill = hmc::fill_of(tag, sheet);
            cell.opacity = svg_number_attribute(tag, "fill-opacity").value_or(1.0);
            cells.push_back(std::move(cell));
            continue;
        }
        if (!tag.starts_with("<text ") || *name != "zvp-ht") continue;
        const std::size_t end = svg.find("</text>", close);
        HeatMapNumberContrast number;
        number.text = std::string(svg.substr(close + 1, end == std::string_view::npos ? 0 : end - close - 1));
        const double x = svg_number_attribute(tag, "x").value_or(-1.0);
        const double y = svg_number_attribute(tag, "y").value_or(-1.0);
        const auto holds = [&](const hmc::Cell& c) {
            return x >= c.x && x <= c.x + c.width && y >= c.y && y <= c.y + c.height;
        };
        const auto cell = std::find_if(cells.rbegin(), cells.rend(), holds);
        const std::optional<std::string> ink = hmc::fill_of(tag, sheet);
        bool read = cell != cells.rend();
        for (const bool dark : {false, true}) {
            const std::optional<zv::SrgbColour> text = hmc::themed(ink, dark);
            const std::optional<zv::SrgbColour> fill = read ? hmc::themed(cell->fill, dark) : std::nullopt;
            if (!text || !fill) {
                read = false;
                break;
            }
            const double ratio =
                zv::contrast_ratio(*text, zv::blend_over(*fill, cell->opacity, zv::figure_background(dark)));
            (dark ? number.dark : number.light) = ratio;
        }
        if (!read) number.light = number.dark = 0.0;
        if (number.light < zv::least_text_contrast || number.dark < zv::least_text_contrast)
            unreadable.push_back(std::move(number));
    }
    return unreadable;
}

}  // namespace zv_test
