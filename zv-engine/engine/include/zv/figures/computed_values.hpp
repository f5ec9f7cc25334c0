// Figures of an answer's own numbers as bars, for answers that offer nothing
// to sweep or map: the entries of one dictionary output, and the numeric
// outputs that share one unit side by side.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "zv/figures/figure_records.hpp"

namespace zv {

// "The computed accuracy", "The computed ROC AUC", "The weighted mean, as
// computed" (for a label starting with "the "); the label cut to 70
// characters first.
std::string computed_title(std::string_view label);

// The first dictionary output (an object that is not a complex number) with
// m to 30 entries, at least m of them finite numbers, as one bar per number.
std::optional<FigureParts> draw_value_entries(const FigureContext& context, std::size_t m);

// The largest group of finite number outputs of one unit (the earlier group
// on a tie), its first 12 as bars; nothing with fewer than m members.
std::optional<FigureParts> draw_values_side_by_side(const FigureContext& context, std::size_t m);

}  // namespace zv
