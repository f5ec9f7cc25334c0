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

// The value a declaration list ("fill:#fff;font-size:12px", as a rule or a
// style attribute holds it) gives the property, trimmed; the last one when
// it is declared twice; none when it is not declared.
std::optional<std::string_view> declared_value(std::string_view declarations, std::string_view property);

// The value a style sheet gives the property of a class by a rule of its
// own (".zvp-t{...;font-size:14px}" gives "14px" for "zvp-t" and
// "font-size"); none when no such rule declares it. A rule for a group of
// classes is not the class's own.
std::optional<std::string_view> class_property(std::string_view sheet, std::string_view class_name,
                                               std::string_view property);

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
