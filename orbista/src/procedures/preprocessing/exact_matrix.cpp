// The input matrix of the scalers as exact Fractions, by rows and columns.
#include "exact_matrix.hpp"

#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <cstddef>
#include <utility>

namespace orbista::exact_matrix {

using zv::Result;
using zv::RuntimeValue;

Result<ExactRows> exact_rows(const RuntimeValue& rows) {
    ExactRows exact;
    // TRY hands back the first error from any row's exact_items, so one bad row fails the whole
    // matrix.
    for (const RuntimeValue& row : shortcuts::items_of(rows)) exact.push_back(TRY(shortcuts::exact_items(row)));
    return exact;
}

Result<ExactRows> read_exact_matrix(const RuntimeValue& x) {
    return exact_rows(TRY(read_matrix("X", x, 1, 1)));
}

std::vector<std::vector<double>> double_columns(const RuntimeValue& rows) {
    std::vector<std::vector<double>> columns;
    for (const RuntimeValue& row : shortcuts::items_of(rows)) {
        const std::vector<RuntimeValue> entries = shortcuts::items_of(row);
        // The column count comes from the first row, so later rows must be as long, as a matrix
        // read_matrix accepted is; with no rows the result is empty.
        if (columns.empty()) columns.resize(entries.size());
        for (std::size_t j = 0; j < entries.size(); ++j) columns[j].push_back(entries[j].as_float());
    }
    return columns;
}

std::vector<RuntimeValue> rows_as_lists(std::vector<std::vector<RuntimeValue>> rows) {
    std::vector<RuntimeValue> lists;
    lists.reserve(rows.size());
    // Each row is moved out of the by-value argument, so its entries are not copied again.
    for (auto& row : rows) lists.push_back(zv::list_value(std::move(row)));
    return lists;
}

}  // namespace orbista::exact_matrix
