// The input matrix of the scalers as exact Fractions, by rows and columns.
#include "exact_matrix.hpp"

#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <utility>

namespace orbista::exact_matrix {

using zv::Result;
using zv::RuntimeValue;

Result<ExactRows> read_exact_matrix(const RuntimeValue& x) {
    const RuntimeValue rows = TRY(read_matrix("X", x, 1, 1));
    ExactRows exact;
    for (const RuntimeValue& row : shortcuts::items_of(rows)) exact.push_back(TRY(shortcuts::exact_items(row)));
    return exact;
}

std::vector<RuntimeValue> rows_as_lists(std::vector<std::vector<RuntimeValue>> rows) {
    std::vector<RuntimeValue> lists;
    lists.reserve(rows.size());
    for (auto& row : rows) lists.push_back(zv::list_value(std::move(row)));
    return lists;
}

}  // namespace orbista::exact_matrix
