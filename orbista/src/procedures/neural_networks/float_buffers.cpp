/*
 * Moves numbers between runtime lists of Floats and flat row-major buffers of doubles.
 * float_matrix_of flattens a list of row lists, taking the column count from its first row.
 * float_list and float_rows build new Float lists back from such buffers.
 */
#include "float_buffers.hpp"

#include <orbista/framework/value_shortcuts.hpp>

#include <utility>

namespace orbista::float_buffers {

FloatMatrix float_matrix_of(const zv::RuntimeValue& rows) {
    const std::vector<zv::RuntimeValue>& row_values = rows.list_cell().items;
    FloatMatrix matrix;
    matrix.rows = row_values.size();
    // Only the first row is measured, and an empty list gives a 0 x 0 matrix.
    matrix.columns = matrix.rows == 0 ? 0 : row_values.front().list_cell().items.size();
    matrix.values.reserve(matrix.rows * matrix.columns);
    // Each row's values are appended in turn, so the entry in row r and column c lands at r *
    // columns + c.
    for (const zv::RuntimeValue& row : row_values) shortcuts::append_floats(row, matrix.values);
    return matrix;
}

zv::RuntimeValue float_list(std::span<const double> xs) {
    std::vector<zv::RuntimeValue> items;
    items.reserve(xs.size());
    for (const double x : xs) items.push_back(zv::float_value(x));
    return zv::list_value(std::move(items));
}

zv::RuntimeValue float_rows(std::span<const double> values, std::size_t columns) {
    std::vector<zv::RuntimeValue> rows;
    rows.reserve(columns == 0 ? 0 : values.size() / columns);
    // Each row is the next `columns` values. Six values with columns = 3 give [v0, v1, v2] and
    // [v3, v4, v5].
    for (std::size_t start = 0; start < values.size(); start += columns) {
        rows.push_back(float_list(values.subspan(start, columns)));
    }
    return zv::list_value(std::move(rows));
}

}  // namespace orbista::float_buffers
