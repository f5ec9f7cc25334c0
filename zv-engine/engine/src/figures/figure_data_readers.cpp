#include "zv/figures/figure_data_readers.hpp"

#include "zv/figures/answer_outputs.hpp"

namespace zv {

std::optional<std::vector<std::vector<double>>> matrix_from_json(const JsonValue& value) {
    constexpr std::size_t most = 40;
    if (!value.is_array()) return std::nullopt;
    const JsonValue::Array& rows = value.items();
    if (rows.empty() || rows.size() > most) return std::nullopt;
    std::vector<std::vector<double>> matrix;
    matrix.reserve(rows.size());
    for (const JsonValue& row : rows) {
        if (!row.is_array()) return std::nullopt;
        std::optional<std::vector<double>> numbers = json_number_list(row.items());
        if (!numbers) return std::nullopt;
        if (matrix.empty()) {
            if (numbers->empty() || numbers->size() > most) return std::nullopt;
        } else if (numbers->size() != matrix.front().size()) {
            return std::nullopt;
        }
        matrix.push_back(std::move(*numbers));
    }
    return matrix;
}

}  // namespace zv
