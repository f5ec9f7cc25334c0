// The robust scaler on exact Fractions: medians, quartiles and the scaled
// entries are exact.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/preprocessing/order_statistics.hpp>

#include "exact_matrix.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Input: X. Gives {"medians": [...], "iqr": [...], "scaled": [[...]]}.
Result<RuntimeValue> ml_robust_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const exact_matrix::ExactRows F = TRY(exact_matrix::read_exact_matrix(args[0]));
    const std::size_t d = F.front().size();
    const RuntimeValue half = zv::fraction_value(zv::ExactRational(1, 2));
    const RuntimeValue upper = zv::fraction_value(zv::ExactRational(3, 4));
    const RuntimeValue lower = zv::fraction_value(zv::ExactRational(1, 4));

    std::vector<RuntimeValue> medians, iqr;
    for (std::size_t j = 0; j < d; ++j) {
        const RuntimeValue column = TRY(zv::value_sorted(zv::list_value(shortcuts::column_of(F, j)), false));
        medians.push_back(TRY(quantile_floor(column, half)));
        const RuntimeValue q3 = TRY(quantile_floor(column, upper));
        const RuntimeValue q1 = TRY(quantile_floor(column, lower));
        iqr.push_back(TRY(zv::value_sub(q3, q1)));
    }

    const RuntimeValue zero = zv::int_value(0);
    exact_matrix::ExactRows scaled(F.size());
    for (std::size_t i = 0; i < F.size(); ++i) {
        scaled[i].reserve(d);
        for (std::size_t j = 0; j < d; ++j) {
            RuntimeValue centred = TRY(zv::value_sub(F[i][j], medians[j]));
            // A zero interquartile range leaves the column only centred.
            if (!zv::values_equal(iqr[j], zero)) centred = TRY(zv::value_truediv(centred, iqr[j]));
            scaled[i].push_back(std::move(centred));
        }
    }

    return finalise_outputs(
        shortcuts::named_dict({{"medians", zv::list_value(std::move(medians))},
                               {"iqr", zv::list_value(std::move(iqr))},
                               {"scaled", zv::list_value(exact_matrix::rows_as_lists(std::move(scaled)))}}));
}

DispatchEntry ml_robust_scaler_entry() {
    return {.key = "ml_robust_scaler", .computation = &ml_robust_scaler, .inputs = {"X"}};
}

}  // namespace orbista
