/*
 * Rewrites the numeric attribute values of an SVG text and can also recolour it.
 * sanitise_svg_attributes walks each `="` in order and finds the attribute name by scanning back
 * over name characters. It sends d values to clip_path_data and the listed number attributes to
 * clamp_attribute_numbers. prepare_svg_text runs that first, then applies the dark colour swaps
 * when asked.
 */
#include "raster/svg_preparation.hpp"

#include <zv/figures/theme_colours.hpp>

#include "raster/svg_numbers.hpp"
#include "raster/svg_path_clip.hpp"

#include <algorithm>
#include <array>

namespace desktop::svg_preparation {

constexpr std::array<std::string_view, 14> number_attributes = {
    "x", "y", "r", "cx", "cy", "x1", "y1", "x2", "y2", "rx", "ry", "width", "height", "points"};

bool is_name_char(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
}

}  // namespace desktop::svg_preparation

namespace desktop {

std::string sanitise_svg_attributes(std::string_view svg) {
    std::string out;
    out.reserve(svg.size());
    std::size_t copied = 0;  // svg[0, copied) is in `out`
    std::size_t search = 0;
    while (true) {
        const std::size_t equals = svg.find("=\"", search);
        if (equals == std::string_view::npos) break;
        const std::size_t value_start = equals + 2;
        const std::size_t value_end = svg.find('"', value_start);
        if (value_end == std::string_view::npos) break;
        std::size_t name_start = equals;
        while (name_start > 0 && svg_preparation::is_name_char(svg[name_start - 1])) --name_start;
        const std::string_view name = svg.substr(name_start, equals - name_start);
        // Only a space directly before the name counts; a name after a tab, a newline or any other
        // character keeps its value as written.
        const bool after_space = name_start > 0 && svg[name_start - 1] == ' ';
        const std::string_view value = svg.substr(value_start, value_end - value_start);

        // Copies everything from the last closing quote up to and including the opening quote. The
        // rewritten value and its closing quote follow.
        out.append(svg.substr(copied, value_start - copied));
        if (after_space && name == "d") {
            out += clip_path_data(value);
        } else if (after_space && std::find(svg_preparation::number_attributes.begin(),
                                            svg_preparation::number_attributes.end(),
                                            name) != svg_preparation::number_attributes.end()) {
            out += clamp_attribute_numbers(value);
        } else {
            out.append(value);
        }
        out += '"';
        copied = value_end + 1;
        search = copied;
    }
    out.append(svg.substr(copied));
    return out;
}

std::string swap_dark_greys(std::string svg) { return zv::with_dark_theme_colours(std::move(svg)); }

std::string prepare_svg_text(std::string_view svg, bool dark) {
    std::string text = sanitise_svg_attributes(svg);
    return dark ? swap_dark_greys(std::move(text)) : text;
}

}  // namespace desktop
