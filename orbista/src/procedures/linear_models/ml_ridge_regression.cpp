// Ridge regression. Centring keeps the intercept out of the penalised
// system, so it is never shrunk; everything after the checks is exact, so
// alpha = 0 is ordinary least squares and singularity an exact test.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: X, y, alpha. Gives {"w": [...], "b", "train_mse"}
// finished, or a rejection (kind Value).
Result<RuntimeValue> ml_ridge_regression(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& alpha = args[2];

    const RuntimeValue Xm = TRY(read_matrix("X", args[0], 2, 1));
    const RuntimeValue ym = TRY(read_number_vector("y", args[1], 1));
    const Rows rows = linear_support::rows_of(Xm);
    const std::size_t n = rows.size();
    const std::size_t d = rows[0].size();
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(ym)), linear_support::size_value(n)),
                      "y needs one value per row of X"));
    TRY_STATUS(require_finite("alpha", alpha));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), alpha)), "alpha must be >= 0"));
    TRY_STATUS(linear_support::require_columns_at_most(d, linear_support::kRidgeMaxColumns));

    const RuntimeValue count = linear_support::size_value(n);
    const Rows Xq = TRY(linear_support::exact_rows(rows));
    const Row yq = TRY(shortcuts::exact_items(ym));

    const Row mx = TRY(linear_support::column_means(Xq, d, count));
    const RuntimeValue my = TRY(zv::value_truediv(TRY(exact_sums::total(yq)), count));

    const Rows Xc = TRY(linear_support::centred_rows(Xq, mx, d));
    Rows Xc_columns;
    Xc_columns.reserve(d);
    for (std::size_t j = 0; j < d; ++j) Xc_columns.push_back(shortcuts::column_of(Xc, j));

    const RuntimeValue penalty = TRY(to_fraction(alpha));
    const RuntimeValue no_penalty = zv::int_value(0);
    Rows A;
    A.reserve(d);
    for (std::size_t i = 0; i < d; ++i) {
        Row a_row;
        a_row.reserve(d);
        for (std::size_t j = 0; j < d; ++j) {
            const RuntimeValue& p = i == j ? penalty : no_penalty;
            a_row.push_back(TRY(zv::value_add(TRY(exact_sums::dot(Xc_columns[i], Xc_columns[j])), p)));
        }
        A.push_back(std::move(a_row));
    }
    Row centred_targets;
    centred_targets.reserve(n);
    for (const RuntimeValue& target : yq) centred_targets.push_back(TRY(zv::value_sub(target, my)));
    Row c;
    c.reserve(d);
    for (std::size_t j = 0; j < d; ++j) c.push_back(TRY(exact_sums::dot(Xc_columns[j], centred_targets)));

    const RuntimeValue w = TRY(solve_linear_system(linear_support::matrix_value(A), zv::list_value(std::move(c))));
    const Row weights = shortcuts::items_of(w);

    const RuntimeValue b = TRY(zv::value_sub(my, TRY(exact_sums::dot(mx, weights))));

    Row squared_errors;
    squared_errors.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const RuntimeValue prediction = TRY(zv::value_add(TRY(exact_sums::dot(Xq[i], weights)), b));
        squared_errors.push_back(TRY(zv::value_pow(TRY(zv::value_sub(prediction, yq[i])), zv::int_value(2))));
    }
    const RuntimeValue train_mse = TRY(zv::value_truediv(TRY(exact_sums::total(squared_errors)), count));

    return finalise_outputs(shortcuts::named_dict({{"w", w}, {"b", b}, {"train_mse", train_mse}}));
}

DispatchEntry ml_ridge_regression_entry() {
    return {.key = "ml_ridge_regression", .computation = &ml_ridge_regression, .inputs = {"X", "y", "alpha"}};
}

}  // namespace orbista
