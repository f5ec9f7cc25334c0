/*
 * Builds SVG body markup for truth tables and Karnaugh maps by appending text, rect and line
 * elements to a string. Both drawers fit the grid into a fixed region, sizing cells and font from
 * the variable and column counts. A present value is drawn as a shaded cell, zero in its own
 * class, with the value written in it; a missing one becomes a dash or an empty frame, and an
 * optional ring marks one row or cell. Row numbers take the first variable as the highest bit;
 * Karnaugh axes are Gray-coded so neighbouring cells differ in one variable.
 */
#include "zv/figures/truth_grids.hpp"

#include <algorithm>
#include <cmath>

#include "zv/figures/figure_text.hpp"
#include "zv/figures/plot_frame.hpp"
#include "zv/figures/svg_text.hpp"
#include "zv/num/number_text.hpp"

namespace zv::truth_grids {

// A text element centred at (x, y) with a font size, its text escaped.
void append_centred_text(std::string& body, std::string_view style, double x, double y, double font_size,
                         std::string_view text) {
    body += "<text class=\"";
    body += style;
    body += "\" x=\"" + svg_fixed(x, 1) + "\" y=\"" + svg_fixed(y, 1) + "\" text-anchor=\"middle\"" +
            own_font_size(font_size) + ">";
    body += xml_escape(text);
    body += "</text>";
}

void append_rect(std::string& body, std::string_view style, double x, double y, double width, double height) {
    body += "<rect class=\"";
    body += style;
    body += "\" x=\"" + svg_fixed(x, 1) + "\" y=\"" + svg_fixed(y, 1) + "\" width=\"" + svg_fixed(width, 1) +
            "\" height=\"" + svg_fixed(height, 1) + "\"/>";
}

// The present value of a row, when the list reaches that far.
std::optional<double> value_at(std::span<const std::optional<double>> values, std::size_t r) {
    if (r >= values.size()) return std::nullopt;
    return values[r];
}

// A shaded cell with its value written in it; zero is told apart from every
// other value (NaN included).
void append_value_cell(std::string& body, double v, double x, double y, double width, double height, double text_x,
                       double text_y, double font_size) {
    // -0.0 equals 0.0 and takes the zero class; NaN compares unequal and takes "zvp-b".
    append_rect(body, v == 0.0 ? "zvp-b4" : "zvp-b", x, y, width, height);
    append_centred_text(body, "zvp-bt", text_x, text_y, font_size, format_number(v, 4));
}

std::string joined_by_spaces(std::span<const std::string> names) {
    std::string out;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (i > 0) out += ' ';
        out += names[i];
    }
    return out;
}

// Consecutive codes differ in one bit: 0, 1, 2, 3 give 00, 01, 11, 10.
std::size_t gray_code(std::size_t i) { return i ^ (i >> 1); }

}  // namespace zv::truth_grids

namespace zv {

std::string binary_digits(std::uint64_t value, std::size_t k) {
    std::string out;
    out.reserve(k);
    // Writes bits k-1 down to 0, highest first: binary_digits(3, 4) is "0011". Positions of 64 or
    // more write '0' without shifting.
    for (std::size_t p = k; p-- > 0;) out += p < 64 && ((value >> p) & 1U) != 0 ? '1' : '0';
    return out;
}

std::string draw_truth_table(std::span<const std::string> variables, std::span<const TruthColumn> columns,
                             std::optional<std::size_t> ringed_row, std::string_view note) {
    std::string body;
    const std::size_t n = variables.size();
    // The figure passes at most six variables; a count whose rows could not
    // be numbered draws nothing.
    if (n >= 32) return body;
    // With n below 32, the shift stays within a 64-bit size_t.
    const std::size_t rows = std::size_t{1} << n;
    const std::size_t m = n + columns.size();
    // The heading counts as a row. Three variables give 8 rows, 300 / 9 = 33.3, capped at 24; five
    // give 300 / 33 = 9.1.
    const double h = std::min(300.0 / static_cast<double>(rows + 1), 24.0);
    // m of zero is measured as one column, avoiding division by zero. Three variables and one
    // column give 440 / 4 = 110, capped at 72, so width 288 and x0 (520 - 288) / 2 = 116.
    const double c = std::min(440.0 / static_cast<double>(m == 0 ? 1 : m), 72.0);
    const double width = static_cast<double>(m) * c;
    const double height = h * static_cast<double>(rows + 1);
    const double x0 = (520.0 - width) / 2.0;
    const double y0 = (300.0 - height) / 2.0 + 34.0;
    // 0.72 of the row height, kept within 8 to 14: h 24 gives 17.3, so 14.
    const double f = std::min(14.0, std::max(8.0, 0.72 * h));

    draw_marker_note(body, note);
    // About 6.8 units per character and never under 3: c 72 allows floor(10.6) = 10 characters.
    const std::size_t heading_length = std::max<std::size_t>(3, static_cast<std::size_t>(std::floor(c / 6.8)));
    for (std::size_t j = 0; j < m; ++j) {
        const std::string& name = j < n ? variables[j] : columns[j - n].name;
        truth_grids::append_centred_text(body, "zvp-bt", x0 + (static_cast<double>(j) + 0.5) * c, y0 + 0.72 * h, f,
                                         truncate_text(name, heading_length));
    }
    // The vertical rule separates inputs from result columns at x0 + n * c; the horizontal one
    // runs under the heading.
    const std::string rule_x = svg_fixed(x0 + static_cast<double>(n) * c, 1);
    const std::string rule_y = svg_fixed(y0 + h, 1);
    body += "<line class=\"zvp-g\" x1=\"" + rule_x + "\" y1=\"" + svg_fixed(y0, 1) + "\" x2=\"" + rule_x + "\" y2=\"" +
            svg_fixed(y0 + height, 1) + "\"/><line class=\"zvp-g\" x1=\"" + svg_fixed(x0, 1) + "\" y1=\"" + rule_y +
            "\" x2=\"" + svg_fixed(x0 + width, 1) + "\" y2=\"" + rule_y + "\"/>";

    for (std::size_t r = 0; r < rows; ++r) {
        // Row r sits one row below the heading, so t is its top edge.
        const double t = y0 + static_cast<double>(r + 1) * h;
        const double baseline = t + 0.72 * h;
        for (std::size_t j = 0; j < n; ++j) {
            const bool bit = ((r >> (n - 1 - j)) & 1U) != 0;
            truth_grids::append_centred_text(body, "zvp-t", x0 + (static_cast<double>(j) + 0.5) * c, baseline, f,
                                             bit ? "1" : "0");
        }
        for (std::size_t k = 0; k < columns.size(); ++k) {
            const double e = x0 + static_cast<double>(n + k) * c;
            if (const std::optional<double> v = truth_grids::value_at(columns[k].values, r)) {
                // Cells are inset 3 at the sides and 1 above and below, leaving gaps between
                // neighbours.
                truth_grids::append_value_cell(body, *v, e + 3.0, t + 1.0, c - 6.0, h - 2.0, e + c / 2.0, baseline, f);
            } else {
                truth_grids::append_centred_text(body, "zvp-t", e + c / 2.0, baseline, f, "-");
            }
        }
        // An empty ringed_row never equals r, so no ring is drawn.
        if (ringed_row == r) truth_grids::append_rect(body, "zvp-k", x0 - 2.0, t, width + 4.0, h);
    }
    return body;
}

std::string draw_karnaugh_map(std::span<const std::string> variables, std::span<const std::optional<double>> values,
                              std::optional<std::size_t> ringed_cell, std::string_view note) {
    std::string body;
    const std::size_t n = variables.size();
    if (n >= 32) return body;
    // Rows take floor(n / 2) variables, columns the rest: three variables give 2 rows by 4
    // columns; none give one cell.
    const std::size_t rv = n / 2;
    const std::size_t cv = n - rv;
    const std::size_t row_count = std::size_t{1} << rv;
    const std::size_t column_count = std::size_t{1} << cv;
    const double rows_d = static_cast<double>(row_count);
    const double columns_d = static_cast<double>(column_count);
    // Four variables make a 4 by 4 grid: min(95, 60, 48) = 48, and u = (380 - 192) / 2 + 120 =
    // 214.
    const double s = std::min({380.0 / columns_d, 240.0 / rows_d, 48.0});
    const double u = (380.0 - columns_d * s) / 2.0 + 120.0;
    const double f = std::min(14.0, std::max(8.0, 0.4 * s));

    draw_marker_note(body, note);
    body += "<text class=\"zvp-l\" x=\"" + svg_fixed(u + columns_d * s / 2.0, 1) + "\" y=\"48\" text-anchor=\"middle\">";
    // The top label names the column variables, the later ones; the left label names the row
    // variables.
    body += xml_escape(truth_grids::joined_by_spaces(variables.subspan(rv)));
    body += "</text><text class=\"zvp-l\" x=\"" + svg_fixed(u - 40.0, 1) + "\" y=\"" + svg_fixed(68.0, 1) +
            "\" text-anchor=\"end\">";
    body += xml_escape(truth_grids::joined_by_spaces(variables.subspan(0, rv)));
    body += "</text>";
    for (std::size_t i = 0; i < column_count; ++i) {
        body += "<text class=\"zvp-lt\" x=\"" + svg_fixed(u + (static_cast<double>(i) + 0.5) * s, 1) + "\" y=\"" +
                svg_fixed(68.0, 1) + "\" text-anchor=\"middle\">" + binary_digits(truth_grids::gray_code(i), cv) +
                "</text>";
    }
    for (std::size_t q = 0; q < row_count; ++q) {
        const double t = 74.0 + static_cast<double>(q) * s;
        const std::size_t row_code = truth_grids::gray_code(q);
        body += "<text class=\"zvp-lt\" x=\"" + svg_fixed(u - 6.0, 1) + "\" y=\"" + svg_fixed(t + s / 2.0 + 4.0, 1) +
                "\" text-anchor=\"end\">" + binary_digits(row_code, rv) + "</text>";
        for (std::size_t i = 0; i < column_count; ++i) {
            const double e = u + static_cast<double>(i) * s;
            // A cell's row number is its row code followed by its column code.
            const std::size_t r = (row_code << cv) | truth_grids::gray_code(i);
            if (const std::optional<double> v = truth_grids::value_at(values, r)) {
                truth_grids::append_value_cell(body, *v, e, t, s - 2.0, s - 2.0, e + s / 2.0 - 1.0,
                                               t + s / 2.0 + 0.35 * f, f);
            } else {
                truth_grids::append_rect(body, "zvp-f", e, t, s - 2.0, s - 2.0);
            }
            // The ring's rect starts 2 before the cell and is 4 wider and taller than the s - 2
            // cell, leaving 2 on each side.
            if (ringed_cell == r) truth_grids::append_rect(body, "zvp-k", e - 2.0, t - 2.0, s + 2.0, s + 2.0);
        }
    }
    return body;
}

// True when each column has at most one present value; no columns gives true.
bool all_columns_sparse(std::span<const TruthColumn> columns) {
    for (const TruthColumn& column : columns) {
        std::size_t present = 0;
        for (const std::optional<double>& v : column.values) present += v.has_value() ? 1 : 0;
        if (present >= 2) return false;
    }
    return true;
}

// Keeps order and drops every column with that name, duplicates included.
std::vector<std::string> names_except(std::span<const TruthColumn> columns, std::string_view name) {
    std::vector<std::string> names;
    for (const TruthColumn& column : columns)
        if (column.name != name) names.push_back(column.name);
    return names;
}

}  // namespace zv
