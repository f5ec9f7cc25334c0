/*
 * Writes a grid of square cells as SVG. Each cell's opacity follows its value's size against the
 * largest finite magnitude, and its sign picks style class zvp-hn or zvp-hp. Non-finite values get
 * a plain zvp-f square. Numbers are written only for grids of at most 144 cells, in the ink
 * heat_map_number_colour finds readable over the blended cell in both themes. Row and column
 * labels are thinned to about sixteen a side.
 */
#include "zv/figures/heat_map.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <limits>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_document.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/figures/text_fitting.hpp"
#include "zv/figures/theme_colours.hpp"
#include "zv/num/number_text.hpp"

namespace zv::heat_map {

constexpr double grid_left = 110.0;
constexpr double grid_width = 394.0;
constexpr double grid_top = 52.0;
// At most this many cells get their numbers written, for example a 12 x 12 grid.
constexpr std::size_t most_written_cells = 144;

// The inks of the numbers, the softer first.
constexpr std::array<std::string_view, 2> number_inks = {text_ink, black_ink};

// The opacity as the cell writes it, two decimals: what the window blends.
double written_opacity(double opacity) {
    // The contrast check uses the rounded value the SVG carries; if parsing fails, value keeps the
    // unrounded opacity.
    const std::string text = svg_fixed(opacity, 2);
    double value = opacity;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

std::size_t label_stride(std::size_t count) {
    // Keeps labels to about sixteen a side: 16 rows give stride 1, 17 give 2, 40 give 3.
    const std::size_t stride = (count + 15) / 16;
    // A count of zero would give stride 0 and stall the label loops.
    return stride < 1 ? 1 : stride;
}

// A cell's number at the size the cell gives it, or smaller when it would
// reach past the cell into its neighbour's.
double number_size(std::string_view number, double largest, double cell) {
    constexpr double smallest = 5.0;
    // Leaves a margin of 3 units in the cell and never shrinks below 5.
    return size_to_fit(number, figure_text_style("zvp-ht", largest), cell - 3.0, smallest);
}

void append_label(std::string& body, double x, double y, std::string_view anchor, double size, std::string_view text) {
    body += "<text class=\"zvp-lt\" x=\"" + svg_fixed(x, 1) + "\" y=\"" + svg_fixed(y, 1) + "\" text-anchor=\"";
    body += anchor;
    body += "\"" + own_font_size(size) + ">";
    body += xml_escape(text);
    body += "</text>";
}

}  // namespace zv::heat_map

namespace zv {

std::string_view heat_map_number_colour(std::string_view cell_fill, double opacity) {
    // The stronger ink is the fallback when a themed colour can't be resolved.
    std::string_view best = heat_map::number_inks.back();
    double best_contrast = -1.0;
    for (const std::string_view ink : heat_map::number_inks) {
        double worst = std::numeric_limits<double>::infinity();
        // Each ink is judged by its worse contrast over the light and dark themes.
        for (const bool dark : {false, true}) {
            const std::optional<SrgbColour> text = themed_colour(ink, dark);
            const std::optional<SrgbColour> fill = themed_colour(cell_fill, dark);
            if (!text || !fill) return heat_map::number_inks.back();
            worst = std::min(worst, contrast_ratio(*text, blend_over(*fill, opacity, figure_background(dark))));
        }
        // The softer ink wins as soon as it meets least_text_contrast in both themes; otherwise
        // the ink with the best worst case is used.
        if (worst >= least_text_contrast) return ink;
        if (worst > best_contrast) {
            best = ink;
            best_contrast = worst;
        }
    }
    return best;
}

std::string draw_heat_map(std::span<const std::vector<double>> rows, std::span<const std::string> row_labels,
                          std::span<const std::string> column_labels, std::string_view note) {
    std::string body;
    draw_marker_note(body, note);
    if (rows.empty()) return body;
    const std::size_t r = rows.size();
    // A first row with no entries still counts one column, so nothing divides by zero.
    const std::size_t c = rows.front().size() == 0 ? 1 : rows.front().size();
    const double rd = static_cast<double>(r);
    const double cd = static_cast<double>(c);
    // Cells stay square and fit 394 wide, 254 high and at most 70: 3 x 3 gives min(131.3, 84.7,
    // 70) = 70.
    const double cell = std::min({heat_map::grid_width / cd, 254.0 / rd, 70.0});
    // Centres the grid: a 3 x 3 grid of 70-unit cells starts at 110 + (394 - 210) / 2 = 202.
    const double x0 = heat_map::grid_left + (heat_map::grid_width - cell * cd) / 2.0;

    // m stays 0 when no value is finite or all are zero.
    double m = 0.0;
    for (const std::vector<double>& row : rows)
        for (const double v : row)
            if (std::isfinite(v)) m = std::max(m, std::fabs(v));
    // A 70-unit cell gives 22.4, clamped to 14.
    const double largest_size = std::clamp(cell * 0.32, 8.0, 14.0);
    // Counts cells by the first row's length.
    const bool write_numbers = r * rows.front().size() <= heat_map::most_written_cells;

    for (std::size_t i = 0; i < r; ++i) {
        for (std::size_t j = 0; j < rows[i].size(); ++j) {
            const double v = rows[i][j];
            const double x = x0 + static_cast<double>(j) * cell;
            const double y = heat_map::grid_top + static_cast<double>(i) * cell;
            if (!std::isfinite(v)) {
                const std::string size = svg_fixed(cell, 1);
                body += "<rect class=\"zvp-f\" x=\"" + svg_fixed(x, 1) + "\" y=\"" + svg_fixed(y, 1) + "\" width=\"" +
                        size + "\" height=\"" + size + "\"/>";
                continue;
            }
            // Opacity runs from 0.12 to 0.90: with m = 10, v = -5 gives 0.12 + 0.39 = 0.51. With m
            // = 0 every cell is 0.12.
            const double opacity = m > 0.0 ? 0.12 + 0.78 * std::fabs(v) / m : 0.12;
            // One unit short of the step leaves a gap between neighbours; blank squares fill the
            // whole step.
            const std::string size = svg_fixed(cell - 1.0, 1);
            body += "<rect class=\"";
            body += v < 0.0 ? "zvp-hn" : "zvp-hp";
            body += "\" x=\"" + svg_fixed(x, 1) + "\" y=\"" + svg_fixed(y, 1) + "\" width=\"" + size + "\" height=\"" +
                    size + "\" fill-opacity=\"" + svg_fixed(opacity, 2) + "\"/>";
            if (write_numbers) {
                // An empty fill stands in when the style sheet gives the class no fill.
                const std::string_view fill = class_fill(figure_style_sheet(), v < 0.0 ? "zvp-hn" : "zvp-hp").value_or("");
                const double fs = heat_map::number_size(format_number(v, 3), largest_size, cell);
                body += "<text class=\"zvp-ht\" x=\"" + svg_fixed(x + cell / 2.0, 1) + "\" y=\"" +
                        svg_fixed(y + cell / 2.0 + 0.35 * fs, 1) + "\" text-anchor=\"middle\" style=\"" +
                        font_size_declaration(fs) + ";fill:";
                body += heat_map_number_colour(fill, heat_map::written_opacity(opacity));
                body += "\">";
                body += xml_escape(format_number(v, 3));
                body += "</text>";
            }
        }
    }

    // Label size grows with the cell, between 8 and 12.
    const double fl = std::clamp(0.6 * cell, 8.0, 12.0);
    const std::size_t sr = heat_map::label_stride(r);
    const std::size_t sc = heat_map::label_stride(c);
    for (std::size_t k = 0; k < row_labels.size(); k += sr) {
        heat_map::append_label(body, x0 - 5.0, heat_map::grid_top + (static_cast<double>(k) + 0.5) * cell + 4.0, "end",
                               fl, truncate_text(row_labels[k], 10));
    }
    // Column labels keep about one character per 7.5 units of the width each label covers. A
    // 70-unit cell with stride 1 gives 9, held to 8, and anything under 3 becomes 2.
    double room = std::floor(cell * static_cast<double>(sc) / 7.5);
    if (room < 3.0) room = 2.0;
    if (room > 8.0) room = 8.0;
    for (std::size_t k = 0; k < column_labels.size(); k += sc) {
        heat_map::append_label(body, x0 + (static_cast<double>(k) + 0.5) * cell, heat_map::grid_top + rd * cell + 15.0,
                               "middle", fl, shorten_text_start(column_labels[k], static_cast<std::size_t>(room)));
    }
    return body;
}

}  // namespace zv
