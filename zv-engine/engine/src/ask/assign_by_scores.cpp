// The margin assignment of values to inputs.
#include "zv/ask/assign_by_scores.hpp"

#include <cmath>

namespace zv::assign_scores {

// The largest entry other than the one excluded, from 0; NaN is ignored.
float row_rival(const std::vector<float>& row, std::size_t excluded) {
    // Because best starts at 0, negative entries never act as rivals.
    float best = 0.0f;
    for (std::size_t j = 0; j < row.size(); ++j)
        if (j != excluded && !std::isnan(row[j]) && row[j] > best) best = row[j];
    return best;
}

// Works like row_rival down one column: the largest cell in any other row, at least 0, with NaN
// skipped.
float column_rival(const ScoreMatrix& scores, std::size_t column, std::size_t excluded) {
    float best = 0.0f;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        const float cell = scores[i][column];
        if (i != excluded && !std::isnan(cell) && cell > best) best = cell;
    }
    return best;
}

}  // namespace zv::assign_scores

namespace zv {

// Greedy pairing. Each round takes the highest positive cell among rows and columns that are still
// open and not set aside. The pair is kept only if no rival in its row or column, multiplied by
// margin, exceeds that cell.
Assignment assign_by_scores(const ScoreMatrix& scores, float margin) {
    Assignment result;
    const std::size_t rows = scores.size();
    const std::size_t columns = rows == 0 ? 0 : scores.front().size();
    std::vector<bool> row_open(rows, true), row_aside(rows, false);
    std::vector<bool> column_open(columns, true), column_aside(columns, false);
    if (rows > 0 && columns > 0) {
        // Each round either closes a pair or sets aside one row or column, so rows + columns
        // rounds are enough to use them all up.
        for (std::size_t round = 0; round < rows + columns; ++round) {
            bool found = false;
            std::size_t bi = 0, bj = 0;
            float best = 0.0f;
            for (std::size_t i = 0; i < rows; ++i) {
                if (!row_open[i] || row_aside[i]) continue;
                for (std::size_t j = 0; j < columns; ++j) {
                    if (!column_open[j] || column_aside[j]) continue;
                    const float cell = scores[i][j];
                    // Only cells above 0 are taken, and NaN never compares greater. Equal cells
                    // keep the first one in row-major order.
                    if (cell > best) {
                        best = cell;
                        bi = i;
                        bj = j;
                        found = true;
                    }
                }
            }
            if (!found) break;
            // Rivals include cells in rows and columns that are already closed or set aside. For
            // example, best 0.8 with a row rival of 0.6 and margin 1.5 gives a limit of 0.9 > 0.8,
            // so the row is set aside unpaired.
            const float row_limit = assign_scores::row_rival(scores[bi], bj) * margin;
            const float column_limit = assign_scores::column_rival(scores, bj, bi) * margin;
            // A row or column set aside stays open, so it is listed as unassigned at the end.
            if (row_limit > best) {
                row_aside[bi] = true;
            } else if (column_limit > best) {
                column_aside[bj] = true;
            } else {
                row_open[bi] = false;
                column_open[bj] = false;
                result.pairs.emplace_back(bi, bj);
            }
        }
    }
    for (std::size_t i = 0; i < rows; ++i)
        if (row_open[i]) result.unassigned_rows.push_back(i);
    for (std::size_t j = 0; j < columns; ++j)
        if (column_open[j]) result.unassigned_columns.push_back(j);
    return result;
}

// Builds a matrix of n identical copies of the row.
ScoreMatrix repeat_score_row(const std::vector<float>& row, std::size_t n) { return ScoreMatrix(n, row); }

}  // namespace zv
