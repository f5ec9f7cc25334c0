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
#include <orbista/procedures/linear_models/exact_sums.hpp>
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

// The rows of the least-squares design: the Fraction 1 for the intercept,
// then the exact binary value of each entry of the row.
Result<Rows> kfold_design_rows(const Rows& X) {
    const RuntimeValue one = TRY(zv::value_fraction(zv::int_value(1)));
    Rows Z;
    Z.reserve(X.size());
    for (const Row& row : X) {
        Row z;
        z.reserve(row.size() + 1);
        z.push_back(one);
        for (const RuntimeValue& entry : row) z.push_back(TRY(to_fraction(entry)));
        Z.push_back(std::move(z));
    }
    return Z;
}

// The sums of the normal equations over the rows begin … end - 1:
// G[a][c] = Σ z_a·z_c and h[a] = Σ z_a·y, exact.
struct KfoldMoments {
    Rows G;
    Row h;
};

Result<KfoldMoments> kfold_moments(const Rows& Z, const Row& y, std::size_t begin, std::size_t end) {
    const std::size_t p = Z[0].size();
    Rows columns(p);
    for (std::size_t r = begin; r < end; ++r) {
        for (std::size_t a = 0; a < p; ++a) columns[a].push_back(Z[r][a]);
    }
    const std::span<const RuntimeValue> targets = std::span<const RuntimeValue>(y).subspan(begin, end - begin);
    KfoldMoments moments;
    moments.G.reserve(p);
    for (std::size_t a = 0; a < p; ++a) {
        Row row;
        row.reserve(p);
        for (std::size_t c = 0; c < p; ++c) row.push_back(TRY(exact_sums::dot(columns[a], columns[c])));
        moments.G.push_back(std::move(row));
        moments.h.push_back(TRY(exact_sums::dot(columns[a], targets)));
    }
    return moments;
}

// The exact least-squares coefficients (intercept first) of all rows but the
// fold's, or the singular rejection.
Result<RuntimeValue> kfold_training_fit(const KfoldMoments& all_rows, const KfoldMoments& fold_rows) {
    const std::size_t p = all_rows.h.size();
    Rows G;
    G.reserve(p);
    Row h;
    h.reserve(p);
    for (std::size_t a = 0; a < p; ++a) {
        Row row;
        row.reserve(p);
        for (std::size_t c = 0; c < p; ++c) row.push_back(TRY(zv::value_sub(all_rows.G[a][c], fold_rows.G[a][c])));
        G.push_back(std::move(row));
        h.push_back(TRY(zv::value_sub(all_rows.h[a], fold_rows.h[a])));
    }
    return solve_linear_system(linear_support::matrix_value(G), zv::list_value(std::move(h)));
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
    TRY_STATUS(linear_support::require_columns_at_most(X[0].size(), linear_support::kKfoldCvMaxColumns));

    // The least-squares fit of each training set is the exact solution of
    // its normal equations. Their sums over the training rows are the sums
    // over all rows less those over the fold's own rows, equal exactly, so
    // each fold adds up only its own rows.
    const std::size_t samples = X.size();
    const Rows Z = TRY(ml_kfold_cv_linear_regression_impl::kfold_design_rows(X));
    const Row yq = TRY(shortcuts::exact_items(ym));
    const ml_kfold_cv_linear_regression_impl::KfoldMoments all_rows =
        TRY(ml_kfold_cv_linear_regression_impl::kfold_moments(Z, yq, 0, samples));
    Row fold_mse;
    std::size_t start = 0;
    for (const RuntimeValue& size : shortcuts::items_of(test_sizes)) {
        const std::size_t s = static_cast<std::size_t>(TRY(zv::value_to_i64(size)));
        const ml_kfold_cv_linear_regression_impl::KfoldMoments fold_rows =
            TRY(ml_kfold_cv_linear_regression_impl::kfold_moments(Z, yq, start, start + s));
        const Row beta = shortcuts::items_of(TRY(ml_kfold_cv_linear_regression_impl::kfold_training_fit(all_rows, fold_rows)));
        const Row w(beta.begin() + 1, beta.end());
        const RuntimeValue& b = beta[0];

        Row squared_errors;
        squared_errors.reserve(s);
        for (std::size_t i = start; i < start + s; ++i) {
            // Z[i] less its leading 1 is the exact row of X.
            const RuntimeValue prediction =
                TRY(zv::value_add(TRY(exact_sums::dot(w, std::span<const RuntimeValue>(Z[i]).subspan(1))), b));
            const RuntimeValue e = TRY(zv::value_sub(prediction, yq[i]));
            squared_errors.push_back(TRY(zv::value_mul(e, e)));
        }
        fold_mse.push_back(TRY(zv::value_truediv(TRY(exact_sums::total(squared_errors)), size)));
        start += s;
    }
    const RuntimeValue mean_mse = TRY(zv::value_truediv(TRY(exact_sums::total(fold_mse)), k));

    return finalise_outputs(
        shortcuts::named_dict({{"fold_mse", zv::list_value(std::move(fold_mse))}, {"mean_mse", mean_mse}}));
}

DispatchEntry ml_kfold_cv_linear_regression_entry() {
    return {.key = "ml_kfold_cv_linear_regression",
            .computation = &ml_kfold_cv_linear_regression,
            .inputs = {"X", "y", "k"}};
}

}  // namespace orbista
