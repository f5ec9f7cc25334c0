// Grouped vertical bars: one group per category, one bar per series, on a
// value axis that includes zero (or a log axis when the values span more than
// four orders of magnitude).
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/plot_frame.hpp"

namespace zv {

// Values in category order; a series may be shorter than the category list.
struct BarSeries {
    std::string name;
    std::vector<std::optional<double>> values;
};

// The body text; "" when there is no category or no present value. With one
// series, the highlighted categories are drawn in the first series colour and
// all others in the fourth. The categories come whole: each label is cut
// once, to `label_characters` (6 when there are nine or more) or to its
// slot, whichever is less.
std::string draw_bar_chart(std::span<const std::string> categories, std::span<const BarSeries> series,
                           std::span<const std::size_t> highlight, AxisTitle x_title, AxisTitle y_title,
                           std::string_view note, std::size_t label_characters = 12);

// The bar class of a series index: "zvp-b", "zvp-b2", "zvp-b3", "zvp-b4".
std::string_view bar_class(std::size_t index);

}  // namespace zv
