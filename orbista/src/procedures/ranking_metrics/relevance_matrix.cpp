// The relevance rows of the mean reciprocal rank and the mean average
// precision, and the work of their exact mean.
#include "relevance_matrix.hpp"

#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/work_budget.hpp>

namespace orbista::relevance_matrix {

using zv::Result;
using zv::RuntimeValue;

Result<std::vector<RuntimeValue>> relevance_rows(const RuntimeValue& R) {
    return shortcuts::items_of(TRY(read_matrix("R", R, 1, 1)));
}

zv::Status count_mean_steps(std::uint64_t count) { return zv::work_steps(count + 1); }

}  // namespace orbista::relevance_matrix
