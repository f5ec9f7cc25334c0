// The figure document: one line of SVG, 520 x 340 user units, with the
// embedded style sheet, the escaped title and description, and the drawer's
// body with its clip marker resolved. The answer's figure list never holds
// more than four.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_records.hpp"

namespace zv {

inline constexpr std::size_t most_figures = 4;

// The 30 rules of classes "zvp-*", 1,230 characters; the same in every
// figure.
std::string_view figure_style_sheet();

// The fill colour a style sheet gives a class by a rule of its own
// (".zvp-hp{fill:#e0306f}" gives "#e0306f" for "zvp-hp"); none when no such
// rule sets a fill.
std::optional<std::string_view> class_fill(std::string_view sheet, std::string_view class_name);

// "ml_adam_step" -> "ml-adam-step".
std::string figure_key_prefix(std::string_view key);

// Appends the drawn figure as figure number n = size + 1: slug
// "{prefix}-live-{n}", element id "zvr-{prefix}-{n}", every CLIPID in the
// body replaced by "{id}-k", the caption followed by the inputs note.
// Nothing for absent parts or when the list already holds four figures.
void finish_figure(std::string_view inputs_note, std::string_view key_prefix, std::vector<Figure>& figures,
                   std::optional<FigureParts> drawn);

}  // namespace zv
