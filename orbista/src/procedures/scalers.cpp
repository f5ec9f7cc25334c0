// Standard and robust scalers on exact Fractions. Means, variances,
// quartiles and the robust scaled entries are exact; the standard scaler takes
// one float square root per column and divides in floating point.
#include <orbista/procedures/scalers.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/order_statistics.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// The matrix read and checked, every entry as an exact Fraction, row by row.
using ExactRows = std::vector<std::vector<RuntimeValue>>;

Result<ExactRows> read_exact_matrix(const RuntimeValue& x) {
    const RuntimeValue rows = TRY(read_matrix("X", x, 1, 1));
    ExactRows exact;
    for (const RuntimeValue& row : shortcuts::items_of(rows)) exact.push_back(TRY(shortcuts::exact_items(row)));
    return exact;
}

std::vector<RuntimeValue> column_of(const ExactRows& rows, std::size_t j) {
    std::vector<RuntimeValue> column;
    column.reserve(rows.size());
    for (const auto& row : rows) column.push_back(row[j]);
    return column;
}

std::vector<RuntimeValue> rows_as_lists(std::vector<std::vector<RuntimeValue>> rows) {
    std::vector<RuntimeValue> lists;
    lists.reserve(rows.size());
    for (auto& row : rows) lists.push_back(zv::list_value(std::move(row)));
    return lists;
}

}  // namespace

Result<RuntimeValue> ml_standard_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const ExactRows F = TRY(read_exact_matrix(args[0]));
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(F.size()));
    const std::size_t d = F.front().size();
    const RuntimeValue zero = zv::int_value(0);

    std::vector<RuntimeValue> means, variances, stds;
    for (std::size_t j = 0; j < d; ++j) {
        const RuntimeValue total = TRY(zv::value_sum(zv::list_value(column_of(F, j)), zero));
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

    ExactRows scaled(F.size());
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

    return finalise_outputs(shortcuts::named_dict({{"means", zv::list_value(std::move(means))},
                                                   {"stds", zv::list_value(std::move(stds))},
                                                   {"scaled", zv::list_value(rows_as_lists(std::move(scaled)))}}));
}

Result<RuntimeValue> ml_robust_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const ExactRows F = TRY(read_exact_matrix(args[0]));
    const std::size_t d = F.front().size();
    const RuntimeValue half = zv::fraction_value(zv::ExactRational(1, 2));
    const RuntimeValue upper = zv::fraction_value(zv::ExactRational(3, 4));
    const RuntimeValue lower = zv::fraction_value(zv::ExactRational(1, 4));

    std::vector<RuntimeValue> medians, iqr;
    for (std::size_t j = 0; j < d; ++j) {
        const RuntimeValue column = TRY(zv::value_sorted(zv::list_value(column_of(F, j)), false));
        medians.push_back(TRY(quantile_floor(column, half)));
        const RuntimeValue q3 = TRY(quantile_floor(column, upper));
        const RuntimeValue q1 = TRY(quantile_floor(column, lower));
        iqr.push_back(TRY(zv::value_sub(q3, q1)));
    }

    const RuntimeValue zero = zv::int_value(0);
    ExactRows scaled(F.size());
    for (std::size_t i = 0; i < F.size(); ++i) {
        scaled[i].reserve(d);
        for (std::size_t j = 0; j < d; ++j) {
            RuntimeValue centred = TRY(zv::value_sub(F[i][j], medians[j]));
            // A zero interquartile range leaves the column only centred.
            if (!zv::values_equal(iqr[j], zero)) centred = TRY(zv::value_truediv(centred, iqr[j]));
            scaled[i].push_back(std::move(centred));
        }
    }

    return finalise_outputs(shortcuts::named_dict({{"medians", zv::list_value(std::move(medians))},
                                                   {"iqr", zv::list_value(std::move(iqr))},
                                                   {"scaled", zv::list_value(rows_as_lists(std::move(scaled)))}}));
}

DispatchEntry ml_standard_scaler_entry() {
    return {.key = "ml_standard_scaler", .computation = &ml_standard_scaler, .inputs = {"X"}};
}

DispatchEntry ml_robust_scaler_entry() {
    return {.key = "ml_robust_scaler", .computation = &ml_robust_scaler, .inputs = {"X"}};
}

zv::NativeResult ml_standard_scaler_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_standard_scaler_entry(), std::move(first), args);
}

zv::NativeResult ml_robust_scaler_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_robust_scaler_entry(), std::move(first), args);
}

}  // namespace orbista
