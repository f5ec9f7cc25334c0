// Min-max scaling on the exact values of the input doubles: every minimum,
// maximum, difference and quotient is that of exact fractions, so a scaled
// entry is rounded once (0.1, 0.2, 0.3 scale to exactly 0, 1/2, 1).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/preprocessing/exact_scaling.hpp>

#include "exact_matrix.hpp"

#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// args: X, one row per sample. Gives the dict {"mins", "maxs", "scaled"}; a
// constant column scales to 0.
Result<RuntimeValue> ml_minmax_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue rows = TRY(read_matrix("X", args[0], 1, 1));
    // Every entry is a finite double, the exact value of its Fraction: the
    // extremes of the doubles are those of the Fractions.
    const std::vector<std::vector<double>> columns = exact_matrix::double_columns(rows);
    const std::size_t d = columns.size();
    const std::size_t n = columns.front().size();

    // The steps counted are those of the same work on Fractions: the
    // comparisons of min and max, and per entry the test low < high and, in
    // a column that spreads, two subtractions and a division.
    std::vector<double> mins(d), maxs(d);
    std::uint64_t steps = 2 * d * (n - 1) + n * d;
    for (std::size_t j = 0; j < d; ++j) {
        mins[j] = maxs[j] = columns[j].front();
        for (const double x : columns[j]) {
            if (x < mins[j]) mins[j] = x;
            if (maxs[j] < x) maxs[j] = x;
        }
        if (mins[j] < maxs[j]) steps += 3 * n;
    }
    TRY_STATUS(zv::work_steps(steps));

    std::vector<RuntimeValue> scaled_rows;
    scaled_rows.reserve(n);
    std::vector<double> scaled_row(d);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < d; ++j)
            scaled_row[j] = mins[j] < maxs[j] ? minmax_scaled_value(columns[j][i], mins[j], maxs[j]) : 0.0;
        scaled_rows.push_back(zv::float_list_value(scaled_row));
    }
    return finalise_outputs(shortcuts::named_dict({{"mins", zv::float_list_value(mins)},
                                                   {"maxs", zv::float_list_value(maxs)},
                                                   {"scaled", zv::list_value(std::move(scaled_rows))}}));
}

DispatchEntry ml_minmax_scaler_entry() {
    return {.key = "ml_minmax_scaler", .computation = &ml_minmax_scaler, .inputs = {"X"}};
}

}  // namespace orbista
