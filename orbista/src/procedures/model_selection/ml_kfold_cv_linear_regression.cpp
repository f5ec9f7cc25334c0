// k-fold cross-validated MSE of least squares with an intercept: consecutive
// folds laid out by the fold-size computation, each fitted exactly on the
// others. Each fold's error divides by its own size, and the mean is the
// plain (unweighted) mean of the fold errors.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/deferred_work.hpp>
#include <orbista/framework/integer_steps.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/ratio_sum.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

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

// The work of the fit of one fold on Fractions up to its elimination: the
// sums over the fold's rows, the differences from the sums over all rows.
std::uint64_t fold_sums_work(std::size_t rows, std::size_t p) {
    return 2 * static_cast<std::uint64_t>(rows) * (p * p + p) + p * p + p;
}

// Each fold's last pivot P and, per test sample of it, the error times P:
// z·β − P·y with β = P·(the coefficients), in the targets' scale.
template <class T>
struct FoldErrors {
    std::vector<T> pivots;
    std::vector<T> errors;
};

// The least-squares fit of each training set is the exact solution of its
// normal equations. Their sums over the training rows are the sums over all
// rows less those over the fold's own rows, equal exactly, so each fold adds
// up only its own rows. False when a step on words did not fit.
template <class T>
Result<bool> fold_errors(const integer_least_squares::BasicScaledDesign<T>& design, std::span<const std::size_t> sizes,
                         WorkCharge& charge, FoldErrors<T>& out) {
    const std::size_t samples = design.Z.rows;
    const std::size_t p = design.Z.columns;
    integer_least_squares::BasicIntegerMatrix<T> all_rows(p, p + 1);
    if (!integer_least_squares::normal_equations_into(design, 0, samples, all_rows)) return false;
    TRY_STATUS(charge(2 * static_cast<std::uint64_t>(samples) * (p * p + p)));
    const std::uint64_t error_work = 2 * static_cast<std::uint64_t>(p - 1) + 3;
    // One matrix for every fold's system: its entries keep their storage.
    integer_least_squares::BasicIntegerMatrix<T> M(p, p + 1);
    T P{};
    T error{};
    std::uint64_t counted = 0;
    std::size_t start = 0;
    out.errors.reserve(samples);
    out.pivots.reserve(sizes.size());
    for (const std::size_t s : sizes) {
        for (std::size_t e = 0; e < M.entries.size(); ++e) M.entries[e] = all_rows.entries[e];
        if (!integer_least_squares::subtract_rows(design, start, start + s, M)) return false;
        TRY_STATUS(charge(fold_sums_work(s, p)));
        if (!TRY(integer_least_squares::eliminate_on(M, P, charge, counted))) return false;
        TRY_STATUS(charge(p + s * error_work + s + 1));
        for (std::size_t i = start; i < start + s; ++i) {
            const std::span<const T> z = design.Z.row(i);
            error = 0;
            if (!integer_steps::sub_product(error, P, design.y[i])) return false;
            for (std::size_t j = 0; j < p; ++j) {
                if (!integer_steps::add_product(error, z[j], M.at(j, p))) return false;
            }
            out.errors.push_back(error);
        }
        out.pivots.push_back(P);
        start += s;
    }
    return true;
}

// Each fold's mean of squared errors, squares / (P²·s) in the targets'
// units, as its nearest double (the double its Fraction finishes as), and
// their exact sum.
template <class T>
void fold_means(const FoldErrors<T>& fit, std::span<const std::size_t> sizes, long y_exponent, Row& fold_mse,
                RatioSum& mse_sum) {
    zv::BigInteger squares, error, denominator;
    std::size_t start = 0;
    for (std::size_t f = 0; f < sizes.size(); ++f) {
        const std::size_t s = sizes[f];
        squares = 0;
        for (std::size_t i = start; i < start + s; ++i) {
            integer_steps::assign_to(error, fit.errors[i]);
            mpz_addmul(squares.get_mpz_t(), error.get_mpz_t(), error.get_mpz_t());
        }
        integer_steps::assign_to(denominator, fit.pivots[f]);
        mpz_mul(denominator.get_mpz_t(), denominator.get_mpz_t(), denominator.get_mpz_t());
        mpz_mul_ui(denominator.get_mpz_t(), denominator.get_mpz_t(), static_cast<unsigned long>(s));
        fold_mse.push_back(zv::float_value(scaled_ratio_to_double(squares, 2 * y_exponent, denominator)));
        mse_sum.add(squares, denominator);
        start += s;
    }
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

    std::vector<std::size_t> sizes;
    for (const RuntimeValue& size : shortcuts::items_of(test_sizes)) {
        sizes.push_back(static_cast<std::size_t>(TRY(zv::value_to_i64(size))));
    }
    // All of it runs on integers: on 128-bit words while they hold the
    // values (their work logged, and charged once the result is kept), else
    // on big integers.
    Row fold_mse;
    fold_mse.reserve(sizes.size());
    RatioSum mse_sum;
    long y_exponent = 0;
    namespace impl = ml_kfold_cv_linear_regression_impl;
    const std::optional<integer_least_squares::WideDesign> wide = integer_least_squares::wide_scaled_design(X, y);
    bool done = false;
    if (wide) {
        WorkCharge log = WorkCharge::deferred();
        impl::FoldErrors<__int128> fit;
        const Result<bool> fitted = impl::fold_errors(*wide, sizes, log, fit);
        if (!fitted || *fitted) {
            TRY(log.settle(fitted));
            impl::fold_means(fit, sizes, wide->y_exponent, fold_mse, mse_sum);
            y_exponent = wide->y_exponent;
            done = true;
        }
    }
    if (!done) {
        const integer_least_squares::ScaledDesign design = integer_least_squares::scaled_design(X, y);
        WorkCharge charge = WorkCharge::immediate();
        impl::FoldErrors<zv::BigInteger> fit;
        TRY(impl::fold_errors(design, sizes, charge, fit));
        impl::fold_means(fit, sizes, design.y_exponent, fold_mse, mse_sum);
        y_exponent = design.y_exponent;
    }
    TRY_STATUS(zv::work_steps(fold_mse.size()));
    // The mean divides the exact sum by k (one step, as the division of the
    // Fraction counts).
    TRY_STATUS(zv::work_step());
    const RuntimeValue mean_mse = zv::float_value(mse_sum.to_double(2 * y_exponent, sizes.size()));

    return finalise_outputs(
        shortcuts::named_dict({{"fold_mse", zv::list_value(std::move(fold_mse))}, {"mean_mse", mean_mse}}));
}

DispatchEntry ml_kfold_cv_linear_regression_entry() {
    return {.key = "ml_kfold_cv_linear_regression",
            .computation = &ml_kfold_cv_linear_regression,
            .inputs = {"X", "y", "k"}};
}

}  // namespace orbista
