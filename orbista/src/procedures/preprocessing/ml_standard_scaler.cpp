// The standard scaler on exact Fractions: means and variances are exact; one
// float square root per column, and the division in floating point.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/preprocessing/exact_scaling.hpp>

#include "exact_matrix.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/work_budget.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_standard_scaler_impl {

// The scaler on Fractions: for variances below the normal doubles and
// differences beyond the doubles.
Result<RuntimeValue> scale_fractions(const RuntimeValue& rows) {
    const exact_matrix::ExactRows F = TRY(exact_matrix::exact_rows(rows));
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(F.size()));
    const std::size_t d = F.front().size();
    const RuntimeValue zero = zv::int_value(0);

    std::vector<RuntimeValue> means, variances, stds;
    for (std::size_t j = 0; j < d; ++j) {
        const RuntimeValue total = TRY(zv::value_sum(zv::list_value(shortcuts::column_of(F, j)), zero));
        means.push_back(TRY(zv::value_truediv(total, n)));
    }
    for (std::size_t j = 0; j < d; ++j) {
        std::vector<RuntimeValue> squares;
        squares.reserve(F.size());
        for (const auto& row : F)
            squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(row[j], means[j])), zv::int_value(2))));
        const RuntimeValue total = TRY(zv::value_sum(zv::list_value(std::move(squares)), zero));
        variances.push_back(TRY(zv::value_truediv(total, n)));
    }
    for (std::size_t j = 0; j < d; ++j) {
        stds.push_back(TRY(shortcuts::square_root(variances[j])));
        // A positive variance whose root still rounds to 0.0 (a column whose
        // values differ by a few subnormal steps) cannot scale: refuse it by
        // name rather than divide by zero. A variance is never negative, so
        // "not zero" is "positive" here, without counting a comparison.
        const bool representable = zv::values_equal(variances[j], zero) || !zv::values_equal(stds[j], zero);
        TRY_STATUS(ensure(representable, concat_texts({"the standard deviation of column ", std::to_string(j + 1),
                                                       " of X is too small to represent"})));
    }

    exact_matrix::ExactRows scaled(F.size());
    for (std::size_t i = 0; i < F.size(); ++i) {
        scaled[i].reserve(d);
        for (std::size_t j = 0; j < d; ++j) {
            // The exact variance is tested for every entry, not once per column.
            if (!TRY(zv::value_lt(zero, variances[j]))) {
                scaled[i].push_back(zv::float_value(0.0));
                continue;
            }
            const RuntimeValue difference = TRY(zv::value_sub(F[i][j], means[j]));
            const RuntimeValue centred = TRY(zv::value_float(difference));
            if (std::isinf(centred.as_float())) {
                // The difference of two doubles can exceed the largest double
                // while its scaled value is modest: divide exactly, round once.
                const RuntimeValue exact_std = TRY(to_fraction(stds[j]));
                scaled[i].push_back(TRY(zv::value_float(TRY(zv::value_truediv(difference, exact_std)))));
                continue;
            }
            scaled[i].push_back(TRY(zv::value_truediv(centred, stds[j])));
        }
    }

    return finalise_outputs(
        shortcuts::named_dict({{"means", zv::list_value(std::move(means))},
                               {"stds", zv::list_value(std::move(stds))},
                               {"scaled", zv::list_value(exact_matrix::rows_as_lists(std::move(scaled)))}}));
}

}  // namespace ml_standard_scaler_impl

// Input: X. Gives {"means": [...], "stds": [...], "scaled": [[...]]}.
Result<RuntimeValue> ml_standard_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue rows = TRY(read_matrix("X", args[0], 1, 1));
    const std::vector<std::vector<double>> columns = exact_matrix::double_columns(rows);
    const std::size_t d = columns.size();
    const std::size_t n = columns.front().size();
    std::vector<StandardColumn> stats;
    stats.reserve(d);
    for (const std::vector<double>& column : columns) {
        std::optional<StandardColumn> column_stats = standard_column(column);
        if (!column_stats) return ml_standard_scaler_impl::scale_fractions(rows);
        stats.push_back(std::move(*column_stats));
    }

    // The steps counted are those of the Fraction road: per column n
    // additions and a division for the mean, n subtractions, n additions and
    // a division for the variance; per entry the test 0 < var and, where the
    // column spreads, a subtraction and a division.
    std::uint64_t steps = d * (3 * n + 2) + n * d;
    std::vector<double> means(d), stds(d);
    for (std::size_t j = 0; j < d; ++j) {
        means[j] = stats[j].mean;
        // A normal variance has a normal root; math.sqrt reads a Fraction as
        // its nearest double.
        stds[j] = std::sqrt(stats[j].variance);
        if (!stats[j].constant) steps += 2 * n;
    }
    TRY_STATUS(zv::work_steps(steps));

    std::vector<RuntimeValue> scaled_rows;
    scaled_rows.reserve(n);
    std::vector<double> scaled_row(d);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < d; ++j) scaled_row[j] = stats[j].constant ? 0.0 : stats[j].centred[i] / stds[j];
        scaled_rows.push_back(zv::float_list_value(scaled_row));
    }
    return finalise_outputs(shortcuts::named_dict({{"means", zv::float_list_value(means)},
                                                   {"stds", zv::float_list_value(stds)},
                                                   {"scaled", zv::list_value(std::move(scaled_rows))}}));
}

DispatchEntry ml_standard_scaler_entry() {
    return {.key = "ml_standard_scaler", .computation = &ml_standard_scaler, .inputs = {"X"}};
}

}  // namespace orbista
