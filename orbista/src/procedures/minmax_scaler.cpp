// Min-max scaling on the exact values of the input doubles: every minimum,
// maximum, difference and quotient is an exact fraction, so a scaled entry
// is rounded once (0.1, 0.2, 0.3 scale to exactly 0, 1/2, 1).
#include <orbista/procedures/minmax_scaler.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

using ExactMatrix = std::vector<std::vector<RuntimeValue>>;

// min or max of column j, over one iterable.
Result<RuntimeValue> column_extreme(const ExactMatrix& rows, std::size_t j, bool is_max) {
    std::vector<RuntimeValue> column;
    column.reserve(rows.size());
    for (const auto& row : rows) column.push_back(row[j]);
    const RuntimeValue iterable[] = {zv::list_value(std::move(column))};
    return zv::value_min_max(iterable, is_max);
}

// (x - low) / (high - low), or 0 for a constant column.
Result<RuntimeValue> scaled_entry(const RuntimeValue& x, const RuntimeValue& low, const RuntimeValue& high) {
    if (!TRY(zv::value_lt(low, high))) return zv::value_fraction(zv::int_value(0));
    return zv::value_truediv(TRY(zv::value_sub(x, low)), TRY(zv::value_sub(high, low)));
}

}  // namespace

Result<RuntimeValue> ml_minmax_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue rows = TRY(read_matrix("X", args[0], 1, 1));

    ExactMatrix exact;
    for (const RuntimeValue& row : shortcuts::items_of(rows)) exact.push_back(TRY(shortcuts::exact_items(row)));
    // read_matrix made every row as long as the first.
    const std::size_t d = exact.front().size();

    std::vector<RuntimeValue> mins, maxs;
    mins.reserve(d);
    maxs.reserve(d);
    for (std::size_t j = 0; j < d; ++j) mins.push_back(TRY(column_extreme(exact, j, false)));
    for (std::size_t j = 0; j < d; ++j) maxs.push_back(TRY(column_extreme(exact, j, true)));

    std::vector<RuntimeValue> scaled;
    scaled.reserve(exact.size());
    for (const auto& row : exact) {
        std::vector<RuntimeValue> scaled_row;
        scaled_row.reserve(d);
        for (std::size_t j = 0; j < d; ++j) scaled_row.push_back(TRY(scaled_entry(row[j], mins[j], maxs[j])));
        scaled.push_back(zv::list_value(std::move(scaled_row)));
    }

    return finalise_outputs(shortcuts::named_dict({{"mins", zv::list_value(std::move(mins))},
                                                   {"maxs", zv::list_value(std::move(maxs))},
                                                   {"scaled", zv::list_value(std::move(scaled))}}));
}

DispatchEntry ml_minmax_scaler_entry() {
    return {.key = "ml_minmax_scaler", .computation = &ml_minmax_scaler, .inputs = {"X"}};
}

zv::NativeResult ml_minmax_scaler_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_minmax_scaler_entry(), std::move(first), args);
}

}  // namespace orbista
