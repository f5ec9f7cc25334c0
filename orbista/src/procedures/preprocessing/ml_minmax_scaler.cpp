// Min-max scaling on the exact values of the input doubles: every minimum,
// maximum, difference and quotient is an exact fraction, so a scaled entry
// is rounded once (0.1, 0.2, 0.3 scale to exactly 0, 1/2, 1).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "exact_matrix.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_minmax_scaler_impl {

// min or max of column j, over one iterable.
Result<RuntimeValue> column_extreme(const exact_matrix::ExactRows& rows, std::size_t j, bool is_max) {
    const RuntimeValue iterable[] = {zv::list_value(shortcuts::column_of(rows, j))};
    return zv::value_min_max(iterable, is_max);
}

// (x - low) / (high - low), or 0 for a constant column.
Result<RuntimeValue> scaled_entry(const RuntimeValue& x, const RuntimeValue& low, const RuntimeValue& high) {
    if (!TRY(zv::value_lt(low, high))) return zv::value_fraction(zv::int_value(0));
    return zv::value_truediv(TRY(zv::value_sub(x, low)), TRY(zv::value_sub(high, low)));
}

}  // namespace ml_minmax_scaler_impl

// args: X, one row per sample. Gives the dict {"mins", "maxs", "scaled"}; a
// constant column scales to 0.
Result<RuntimeValue> ml_minmax_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const exact_matrix::ExactRows exact = TRY(exact_matrix::read_exact_matrix(args[0]));
    // read_matrix made every row as long as the first.
    const std::size_t d = exact.front().size();

    std::vector<RuntimeValue> mins, maxs;
    mins.reserve(d);
    maxs.reserve(d);
    for (std::size_t j = 0; j < d; ++j) mins.push_back(TRY(ml_minmax_scaler_impl::column_extreme(exact, j, false)));
    for (std::size_t j = 0; j < d; ++j) maxs.push_back(TRY(ml_minmax_scaler_impl::column_extreme(exact, j, true)));

    std::vector<std::vector<RuntimeValue>> scaled;
    scaled.reserve(exact.size());
    for (const auto& row : exact) {
        std::vector<RuntimeValue> scaled_row;
        scaled_row.reserve(d);
        for (std::size_t j = 0; j < d; ++j)
            scaled_row.push_back(TRY(ml_minmax_scaler_impl::scaled_entry(row[j], mins[j], maxs[j])));
        scaled.push_back(std::move(scaled_row));
    }

    return finalise_outputs(
        shortcuts::named_dict({{"mins", zv::list_value(std::move(mins))},
                               {"maxs", zv::list_value(std::move(maxs))},
                               {"scaled", zv::list_value(exact_matrix::rows_as_lists(std::move(scaled)))}}));
}

DispatchEntry ml_minmax_scaler_entry() {
    return {.key = "ml_minmax_scaler", .computation = &ml_minmax_scaler, .inputs = {"X"}};
}

}  // namespace orbista
