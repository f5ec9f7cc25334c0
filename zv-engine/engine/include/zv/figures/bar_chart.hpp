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

namespace zv {

// Values in category order; a series may be shorter than the category list.
struct BarSeries {
    std::string name;
    std::vector<std::optional<double>> values;
};

// The body text; "" when there is no category or no present value. With one
// series, the highlighted categories are drawn in the first series colour and
// all others in the fourth.
std::string draw_bar_chart(std::span<const std::string> categories, std::span<const BarSeries> series,
                           std::span<const std::size_t> highlight, std::string_view x_title, std::string_view y_title,
                           std::string_view note);

// The bar class of a series index: "zvp-b", "zvp-b2", "zvp-b3", "zvp-b4".
std::string_view bar_class(std::size_t index);

}  // namespace zv
