// k-fold cross-validated MSE of least squares with an intercept: consecutive
// folds laid out by the fold-size computation, each fitted exactly on the
// others. Each fold's error divides by its own size, and the mean is the
// plain (unweighted) mean of the fold errors.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
#include <span>
#include <utility>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

namespace ml_kfold_cv_linear_regression_impl {

// An integer with 2 <= k and k <= n, each test only when the ones before held.
Result<bool> kfold_cv_fold_count_valid(const RuntimeValue& k, const RuntimeValue& n) {
    if (!zv::is_int_like(k)) return false;
    if (!TRY(zv::value_le(zv::int_value(2), k))) return false;
    return TRY(zv::value_le(k, n));
}

}  // namespace ml_kfold_cv_linear_regression_impl

// Inputs in declared order: X, y, k. Gives {"fold_mse": [...], "mean_mse"}
// finished, or a rejection (kind Value).
Result<RuntimeValue> ml_kfold_cv_linear_regression(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& k = args[2];
    const RuntimeValue Xm = TRY(read_matrix("X", args[0], 1, 1));
    const RuntimeValue ym = TRY(read_number_vector("y", args[1], 1));
    const Rows X = linear_support::rows_of(Xm);
    const Row y = shortcuts::items_of(ym);
    const RuntimeValue n = linear_support::size_value(X.size());
    const RuntimeValue d = linear_support::size_value(X[0].size());
    TRY_STATUS(ensure(zv::values_equal(linear_support::size_value(y.size()), n), "y needs one value per row of X"));
    TRY_STATUS(
        ensure(TRY(ml_kfold_cv_linear_regression_impl::kfold_cv_fold_count_valid(k, n)), "k must be between 2 and n"));

    const RuntimeValue layout = TRY(ml_kfold_sizes({n, k}));
    const RuntimeValue test_sizes = TRY(zv::value_getitem(layout, zv::str_value("test_sizes")));
    const RuntimeValue size_list[] = {test_sizes};
    const RuntimeValue largest_fold = TRY(zv::value_min_max(std::span<const RuntimeValue>(size_list), true));
    const RuntimeValue smallest_training = TRY(zv::value_sub(n, largest_fold));
    TRY_STATUS(ensure(TRY(zv::value_le(TRY(zv::value_add(d, zv::int_value(2))), smallest_training)),
                      "every training set needs at least d + 2 samples"));

    const std::size_t samples = X.size();
    Row fold_mse;
    std::size_t start = 0;
    for (const RuntimeValue& size : shortcuts::items_of(test_sizes)) {
        const std::size_t s = static_cast<std::size_t>(TRY(zv::value_to_i64(size)));
        Row training_rows;
        Row training_targets;
        for (std::size_t i = 0; i < samples; ++i) {
            if (i >= start && i < start + s) continue;
            training_rows.push_back(zv::list_value(X[i]));
            training_targets.push_back(y[i]);
        }
        const RuntimeValue fit =
            TRY(normal_equations(zv::list_value(std::move(training_rows)), zv::list_value(std::move(training_targets))));
        const Row w = shortcuts::items_of(TRY(zv::value_getitem(fit, zv::int_value(0))));
        const RuntimeValue b = TRY(zv::value_getitem(fit, zv::int_value(1)));

        Row squared_errors;
        squared_errors.reserve(s);
        for (std::size_t i = start; i < start + s; ++i) {
            Row products;
            products.reserve(w.size());
            for (std::size_t j = 0; j < w.size() && j < X[i].size(); ++j) {
                products.push_back(TRY(zv::value_mul(w[j], TRY(to_fraction(X[i][j])))));
            }
            const RuntimeValue prediction = TRY(zv::value_add(TRY(shortcuts::exact_sum(std::move(products))), b));
            const RuntimeValue e = TRY(zv::value_sub(prediction, TRY(to_fraction(y[i]))));
            squared_errors.push_back(TRY(zv::value_mul(e, e)));
        }
        fold_mse.push_back(TRY(zv::value_truediv(TRY(shortcuts::exact_sum(std::move(squared_errors))), size)));
        start += s;
    }
    const RuntimeValue mean_mse = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(fold_mse)), k));

    return finalise_outputs(
        shortcuts::named_dict({{"fold_mse", zv::list_value(std::move(fold_mse))}, {"mean_mse", mean_mse}}));
}

DispatchEntry ml_kfold_cv_linear_regression_entry() {
    return {.key = "ml_kfold_cv_linear_regression",
            .computation = &ml_kfold_cv_linear_regression,
            .inputs = {"X", "y", "k"}};
}

}  // namespace orbista
