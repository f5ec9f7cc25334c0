// Regression metrics on exact Fractions: every sum, mean and ratio is exact,
// so R^2 and the explained variance do not suffer cancellation when the
// values are large and close together. Only the root is taken in doubles.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/preprocessing/order_statistics.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <array>
#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_regression_metrics_impl {

// Σ (x_i − centre)².
Result<RuntimeValue> sum_of_squared_deviations(const std::vector<RuntimeValue>& xs, const RuntimeValue& centre) {
    std::vector<RuntimeValue> squares;
    squares.reserve(xs.size());
    for (const RuntimeValue& x : xs) squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(x, centre)), zv::int_value(2))));
    return shortcuts::exact_sum(std::move(squares));
}

}  // namespace ml_regression_metrics_impl

// Inputs: y_true, y_pred. Gives {"mae", "mse", "rmse", "r2",
// "explained_variance", "median_ae", "max_error"}, every value a finished float.
Result<RuntimeValue> ml_regression_metrics(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue pair = TRY(read_regression_pair(args[0], args[1], 2));
    const auto t = TRY(shortcuts::exact_items(TRY(zv::value_getitem(pair, zv::int_value(0)))));
    const auto p = TRY(shortcuts::exact_items(TRY(zv::value_getitem(pair, zv::int_value(1)))));
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(t.size()));

    std::vector<RuntimeValue> errors;
    errors.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) errors.push_back(TRY(zv::value_sub(t[i], p[i])));

    const RuntimeValue mean_true = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(t)), n));
    const RuntimeValue ss_tot = TRY(ml_regression_metrics_impl::sum_of_squared_deviations(t, mean_true));
    TRY_STATUS(ensure(!zv::values_equal(ss_tot, zv::int_value(0)), "R^2 is undefined: every true value is the same"));

    std::vector<RuntimeValue> squared_errors;
    std::vector<RuntimeValue> absolute_errors;
    squared_errors.reserve(errors.size());
    absolute_errors.reserve(errors.size());
    for (const RuntimeValue& e : errors) {
        squared_errors.push_back(TRY(zv::value_mul(e, e)));
        absolute_errors.push_back(TRY(zv::value_abs(e)));
    }
    const RuntimeValue ss_res = TRY(shortcuts::exact_sum(squared_errors));
    const RuntimeValue mean_error = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(errors)), n));
    const RuntimeValue mse = TRY(zv::value_truediv(ss_res, n));

    const RuntimeValue mae = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(absolute_errors)), n));
    const RuntimeValue rmse = TRY(shortcuts::square_root(mse));
    const RuntimeValue r2 = TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_truediv(ss_res, ss_tot))));
    const RuntimeValue error_spread = TRY(ml_regression_metrics_impl::sum_of_squared_deviations(errors, mean_error));
    const RuntimeValue explained_variance =
        TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_truediv(error_spread, ss_tot))));
    const RuntimeValue absolute_list = zv::list_value(std::move(absolute_errors));
    const RuntimeValue median_ae = TRY(median_of(absolute_list));
    const std::array<RuntimeValue, 1> max_argument{absolute_list};
    const RuntimeValue max_error = TRY(zv::value_min_max(max_argument, true));

    return finalise_outputs(shortcuts::named_dict({{"mae", mae},
                                                   {"mse", mse},
                                                   {"rmse", rmse},
                                                   {"r2", r2},
                                                   {"explained_variance", explained_variance},
                                                   {"median_ae", median_ae},
                                                   {"max_error", max_error}}));
}

DispatchEntry ml_regression_metrics_entry() {
    return {.key = "ml_regression_metrics", .computation = &ml_regression_metrics, .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
