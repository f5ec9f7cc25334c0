#include "float_buffers.hpp"

#include <utility>

namespace orbista::float_buffers {

std::vector<double> floats_of(const zv::RuntimeValue& list) {
    const std::vector<zv::RuntimeValue>& items = list.list_cell().items;
    std::vector<double> xs;
    xs.reserve(items.size());
    for (const zv::RuntimeValue& item : items) xs.push_back(item.as_float());
    return xs;
}

FloatMatrix float_matrix_of(const zv::RuntimeValue& rows) {
    const std::vector<zv::RuntimeValue>& row_values = rows.list_cell().items;
    FloatMatrix matrix;
    matrix.rows = row_values.size();
    matrix.columns = matrix.rows == 0 ? 0 : row_values.front().list_cell().items.size();
    matrix.values.reserve(matrix.rows * matrix.columns);
    for (const zv::RuntimeValue& row : row_values) {
        for (const zv::RuntimeValue& item : row.list_cell().items) matrix.values.push_back(item.as_float());
    }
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
    for (std::size_t start = 0; start < values.size(); start += columns) {
        rows.push_back(float_list(values.subspan(start, columns)));
    }
    return zv::list_value(std::move(rows));
}

}  // namespace orbista::float_buffers
