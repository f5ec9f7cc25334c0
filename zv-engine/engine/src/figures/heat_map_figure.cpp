// The matrix output of an answer (a confusion matrix, a kernel or distance
// matrix, a weight gradient) as a heat map; it needs no re-solving.
#include <string>

#include "zv/figures/computed_values.hpp"
#include "zv/figures/figure_data_readers.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/heat_map.hpp"

namespace zv {

std::optional<FigureParts> draw_matrix_output_heat_map(const FigureContext& context) {
    for (const AnswerOutput& output : context.outputs) {
        // Edge lists are drawn as networks.
        if (output.symbol.find("edge") != std::string::npos) continue;
        std::optional<std::vector<std::vector<double>>> matrix = matrix_from_json(output.value);
        if (!matrix) continue;
        const std::size_t rows = matrix->size();
        const std::size_t columns = matrix->front().size();
        if (rows * columns < 2) continue;
        std::vector<std::string> row_labels;
        std::vector<std::string> column_labels;
        for (std::size_t i = 0; i < rows; ++i) row_labels.push_back(std::to_string(i + 1));
        for (std::size_t j = 0; j < columns; ++j) column_labels.push_back(std::to_string(j + 1));
        FigureParts parts;
        parts.body = draw_heat_map(*matrix, row_labels, column_labels, context.headline);
        parts.title = computed_title(truncate_text(title_name(output.meaning, output.symbol), 60)) + " (" + std::to_string(rows) + " x " +
                      std::to_string(columns) + ")";
        parts.caption = "Each cell is one entry of " + output.symbol +
                        " for your inputs (row by row; shade by size and sign).";
        return parts;
    }
    return std::nullopt;
}

}  // namespace zv
