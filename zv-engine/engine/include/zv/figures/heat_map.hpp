// A matrix of numbers as a grid of square cells whose colour tells the sign
// and whose opacity tells the magnitude, and the figure that shows a matrix
// output of an answer that way.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_records.hpp"

namespace zv {

// The body text: the note line, the cells (numbers written in them up to 144
// cells, each in heat_map_number_colour), row labels at the left and column
// labels below. No axes. A value that is not finite is an empty outlined
// cell.
std::string draw_heat_map(std::span<const std::vector<double>> rows, std::span<const std::string> row_labels,
                          std::span<const std::string> column_labels, std::string_view note);

// The colour of a number written on a cell of that fill ("#rrggbb") at that
// opacity, as the window shows it in either theme (figure_background, with
// the dark theme's swaps): text_ink, the window's text colour, when it keeps
// a contrast of 4.5:1 with the cell in both themes, else black_ink (white in
// the dark theme), which does on every cell shade of the style sheet's two
// heat-map colours.
std::string_view heat_map_number_colour(std::string_view cell_fill, double opacity);

// The first matrix output of at least two entries (outputs whose symbol
// contains "edge" are passed over) as a heat map for the user's inputs.
std::optional<FigureParts> draw_matrix_output_heat_map(const FigureContext& context);

}  // namespace zv
