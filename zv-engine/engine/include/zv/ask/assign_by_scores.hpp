// Assigning stated values (rows) to inputs or symbols (columns) one pair at a
// time, best first, refusing any pair that is not clearly ahead of its rivals.
#pragma once

#include <cstddef>
#include <utility>
#include <vector>

namespace zv {

// Rows of equal length; 32-bit scores, 0 where a pair does not fit.
using ScoreMatrix = std::vector<std::vector<float>>;

struct Assignment {
    std::vector<std::pair<std::size_t, std::size_t>> pairs;  // in the order made
    std::vector<std::size_t> unassigned_rows;                // ascending
    std::vector<std::size_t> unassigned_columns;             // ascending
};

// Repeatedly takes the highest positive cell among open rows and columns
// (ties to the lowest row, then column); when another cell of its row, or of
// its column, times `margin` is greater, that row (first) or column is set
// aside; else the pair is made. Rows and columns still open at the end,
// set-aside ones included, are unassigned. NaN cells are ignored.
Assignment assign_by_scores(const ScoreMatrix& scores, float margin);

// n copies of a row.
ScoreMatrix repeat_score_row(const std::vector<float>& row, std::size_t n);

}  // namespace zv
