// Points and vectors in the plane, on an equal scale so that distances and
// angles look as they are. The points figure takes a two-column matrix input
// of 3 to 400 rows as points (coloured by one category per point when the
// answer or another input holds a few: texts or integers of at most four
// values), other two-column matrices as squares, two-entry vector inputs as
// stars, and, when the inputs hold w and b, draws the line w.x + b = 0 with
// the answer's own weights where it gives them, if the line crosses the
// plot. Without such a matrix, the vectors figure draws the
// two-entry vectors of the inputs and the answer from the origin. Needs no
// re-solving.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zv/figures/figure_records.hpp"

namespace zv {

// A two-entry vector of the inputs or the answer.
struct PlaneVector {
    std::string name;
    double x = 0.0;
    double y = 0.0;
    bool from_answer = false;
};

// Whether the vector's unit is exactly `unit`: an answer vector's is the
// unit of the first output of its name, an input vector's that of the first
// figure input of its name, "" when there is none. Bytes compare exactly.
bool has_unit(const FigureContext& context, std::string_view unit, const PlaneVector& vector);

// Nothing when any input is an edge list, or without a points matrix when
// fewer than two vectors of the answer's unit (one from the answer) are left
// once zero vectors are taken out.
std::optional<FigureParts> draw_points_figure(const FigureContext& context);

}  // namespace zv
