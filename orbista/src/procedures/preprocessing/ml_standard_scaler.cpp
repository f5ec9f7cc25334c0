// The standard scaler on exact Fractions: means and variances are exact; one
// float square root per column, and the division in floating point.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "exact_matrix.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>

#include <cmath>
#include <cstddef>
#include <string>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Input: X. Gives {"means": [...], "stds": [...], "scaled": [[...]]}.
Result<RuntimeValue> ml_standard_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const exact_matrix::ExactRows F = TRY(exact_matrix::read_exact_matrix(args[0]));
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

DispatchEntry ml_standard_scaler_entry() {
    return {.key = "ml_standard_scaler", .computation = &ml_standard_scaler, .inputs = {"X"}};
}

}  // namespace orbista
