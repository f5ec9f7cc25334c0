// The plot frame every plotted figure shares: axis scales and their tick
// values, the grid with tick labels, the axis titles, the note line above the
// plot, the legend and the path data of a line. The plot area is the
// rectangle from x 96 to 504 and from y 44 to 278, y growing downwards.
#pragma once

#include <concepts>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/figures/text_boxes.hpp"

namespace zv {

inline constexpr double plot_left = 96.0;
inline constexpr double plot_right = 504.0;
inline constexpr double plot_top = 44.0;
inline constexpr double plot_bottom = 278.0;
inline constexpr double figure_width = 520.0;
inline constexpr double figure_height = 340.0;
// Texts keep this far from the figure's edges, and labels inside the plot
// this far from its frame.
inline constexpr double text_edge_gap = 4.0;
inline constexpr double label_inset = 4.0;

// One axis: the data values at its ends and where they land. Bodies make
// max > min (and min > 0 on a log axis).
struct AxisScale {
    double min = 0.0;
    double max = 1.0;
    double pixel_min = plot_left;
    double pixel_max = plot_right;
    bool log = false;
};

// Where a data value lands on the axis.
double axis_position(const AxisScale& axis, double v);

// Whether a value counts as 0 when an axis is chosen: its magnitude is below
// 1e-12 of the largest magnitude plotted. Rounding leaves such values (about
// 1e-16 where the exact value is 0), and an axis chosen by them would show
// the noise as the figure's main feature.
bool is_rounding_noise(double value, double largest_magnitude);

// At most six powers of ten on a log axis; on a linear axis steps of 1, 2 or
// 5 times a power of ten, about five of them, never more than 12.
std::vector<double> axis_ticks(const AxisScale& axis);

// An axis title as the figure's own rules cut it to a number of characters
// ("Learning rate of the..."), with the whole title it was cut from: where
// the cut is too wide for the axis, the whole title is fitted instead, so
// that no title is cut twice. A title no rule cut is both.
struct AxisTitle {
    std::string_view cut;
    std::string_view whole;

    AxisTitle() = default;
    template <typename Text>
        requires std::convertible_to<const Text&, std::string_view>
    AxisTitle(const Text& title) : cut(title), whole(title) {}
    AxisTitle(std::string_view cut_title, std::string_view whole_title) : cut(cut_title), whole(whole_title) {}
};

struct LegendEntry {
    std::string label;
    std::string_view style_class;  // "zvp-c2", "zvp-b3", ...
};

// The grid with tick labels of each given axis, the frame, the axis titles
// and the note line, appended in that order. Each text is fitted to its room
// as the figure's faces measure it: x tick labels move in from the figure's
// edges, the titles keep their entry endings, the note its first values.
void draw_axes(std::string& body, const std::optional<AxisScale>& x, const std::optional<AxisScale>& y,
               AxisTitle x_title, AxisTitle y_title, std::string_view note);

// The note line at the top left, given whole: cut to 64 characters where
// that fits, else fitted to the line keeping its first values; nothing for
// an empty note.
void draw_marker_note(std::string& body, std::string_view note);

// At most four labelled entries, the last one rightmost, right-aligned at
// 504, each spaced by its label's measured width; when the row would leave
// the figure, the widest labels are cut first. Gives the swatches' boxes,
// which a label placed later keeps clear of.
std::vector<TextBox> draw_legend(std::string& body, std::span<const LegendEntry> entries);

// The "d" text of a path through the points: an absent or undrawable point
// breaks the line, and so does a jump across zero of more than 60 % of the
// plot height. "" when nothing can be drawn.
std::string path_data(std::span<const std::optional<std::pair<double, double>>> points, const AxisScale& x,
                      const AxisScale& y);

}  // namespace zv
