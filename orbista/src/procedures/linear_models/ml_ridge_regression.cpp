// Ridge regression. Centring keeps the intercept out of the penalised
// system, so it is never shrunk; everything after the checks is exact, so
// alpha = 0 is ordinary least squares and singularity an exact test. The
// exact arithmetic runs on integers over powers of two.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/deferred_work.hpp>
#include <orbista/framework/integer_steps.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <algorithm>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

namespace ml_ridge_regression_impl {

// The exact fit on integers of type T (the names of the comment below).
template <class T>
struct RidgeFit {
    std::vector<T> S;
    T total{};
    std::vector<T> u;
    std::vector<T> v;
    T P{};
    std::vector<T> beta;
    long h = 0;
};

// On integers: X's entries a_ij·2^e over one power of two, y's c_i·2^ey,
// alpha's digits·2^ea. With the column sums S_j and T = Σ c_i, the centred
// values times n are u_ij = n·a_ij − S_j and v_i = n·c_i − T, and the system
// times n²·2^(h − 2e) is (U'U)·2^h + alpha·n²·2^(ea − 2e + h) against U'v,
// whose solution is w·2^(e − ey − h): h ≥ 0 just makes the penalty whole.
// False when a step on words did not fit.
template <class T>
Result<bool> ridge_fit(const integer_least_squares::ScaledList<T>& x, const integer_least_squares::ScaledList<T>& y,
                       const integer_least_squares::NumberOf<T>& penalty, std::size_t n, std::size_t d,
                       WorkCharge& charge, RidgeFit<T>& fit) {
    using integer_steps::add_product;
    const T count(static_cast<long>(n));
    const T one(1);
    fit.S.assign(d, T(0));
    fit.u.assign(n * d, T(0));
    fit.v.assign(n, T(0));
    fit.total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < d; ++j) {
            if (!add_product(fit.S[j], x.digits[i * d + j], one)) return false;
        }
        if (!add_product(fit.total, y.digits[i], one)) return false;
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < d; ++j) {
            T& uij = fit.u[i * d + j];
            if (!integer_steps::product_of(uij, x.digits[i * d + j], count) ||
                !integer_steps::sub_product(uij, fit.S[j], one)) {
                return false;
            }
        }
        if (!integer_steps::product_of(fit.v[i], y.digits[i], count) ||
            !integer_steps::sub_product(fit.v[i], fit.total, one)) {
            return false;
        }
    }
    const long e = x.exponent;
    fit.h = std::max(0L, 2 * e - penalty.exponent);
    T diagonal{};
    if (!integer_steps::product_of(diagonal, T(penalty.digits), count) ||
        !integer_steps::product_of(diagonal, diagonal, count) ||
        !integer_steps::shift_up(diagonal, penalty.exponent - 2 * e + fit.h)) {
        return false;
    }
    integer_least_squares::BasicIntegerMatrix<T> M(d, d + 1);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < d; ++j) {
            const T& uij = fit.u[i * d + j];
            for (std::size_t k = j; k < d; ++k) {
                if (!add_product(M.at(j, k), uij, fit.u[i * d + k])) return false;
            }
            if (!add_product(M.at(j, d), uij, fit.v[i])) return false;
        }
    }
    for (std::size_t j = 0; j < d; ++j) {
        for (std::size_t k = j; k < d; ++k) {
            if (!integer_steps::shift_up(M.at(j, k), fit.h)) return false;
        }
        for (std::size_t k = 0; k < j; ++k) M.at(j, k) = M.at(k, j);
        if (!add_product(M.at(j, j), diagonal, one)) return false;
    }

    // The work of the same fit on Fractions: the means, the centred values,
    // the penalised normal equations and their solve; then the intercept and
    // the training error.
    TRY_STATUS(charge(d * (n + 1) + n + 1 + n * d + d * d * (2 * n + 1) + n + 2 * n * d));
    std::uint64_t counted = 0;
    if (!TRY(integer_least_squares::eliminate_on(M, fit.P, charge, counted))) return false;
    TRY_STATUS(charge(d + 2 * d + 1 + n * (2 * d + 2) + n + 1));
    fit.beta.resize(d);
    const bool negative = integer_steps::sign_of(fit.P) < 0;
    for (std::size_t j = 0; j < d; ++j) {
        fit.beta[j] = M.at(j, d);
        if (negative && !integer_steps::negate(fit.beta[j])) return false;
    }
    return !negative || integer_steps::negate(fit.P);
}

// The outputs of a fit, each value rounded once to its nearest double (the
// double its Fraction finishes as). False when a step on words did not fit.
template <class T>
bool ridge_outputs(const RidgeFit<T>& fit, long e, long y_exponent, std::size_t n, std::size_t d, Row& weights,
                   double& b, double& train_mse) {
    using integer_steps::add_product;
    const T count(static_cast<long>(n));
    const T one(1);
    // w_j = β_j·2^g / P with g = ey − e + h.
    const long g = y_exponent - e + fit.h;
    for (std::size_t j = 0; j < d; ++j) weights.push_back(zv::float_value(integer_steps::ratio_double(fit.beta[j], g, fit.P)));
    // b = 2^ey·(T·P − 2^h·Σ S_j·β_j) / (n·P).
    T fitted{};
    T b_numerator{};
    T nP{};
    for (std::size_t j = 0; j < d; ++j) {
        if (!add_product(fitted, fit.S[j], fit.beta[j])) return false;
    }
    if (!integer_steps::shift_up(fitted, fit.h) || !integer_steps::product_of(b_numerator, fit.total, fit.P) ||
        !integer_steps::sub_product(b_numerator, fitted, one) || !integer_steps::product_of(nP, fit.P, count)) {
        return false;
    }
    b = integer_steps::ratio_double(b_numerator, y_exponent, nP);
    // Residual i = 2^ey·(2^h·Σ_j u_ij·β_j − P·v_i) / (n·P); their squares
    // on big integers.
    zv::BigInteger squares, big_residual;
    T residual{};
    for (std::size_t i = 0; i < n; ++i) {
        residual = 0;
        for (std::size_t j = 0; j < d; ++j) {
            if (!add_product(residual, fit.u[i * d + j], fit.beta[j])) return false;
        }
        if (!integer_steps::shift_up(residual, fit.h) || !integer_steps::sub_product(residual, fit.P, fit.v[i])) {
            return false;
        }
        integer_steps::assign_to(big_residual, residual);
        mpz_addmul(squares.get_mpz_t(), big_residual.get_mpz_t(), big_residual.get_mpz_t());
    }
    zv::BigInteger denominator;
    integer_steps::assign_to(denominator, nP);
    mpz_mul(denominator.get_mpz_t(), denominator.get_mpz_t(), denominator.get_mpz_t());
    mpz_mul_ui(denominator.get_mpz_t(), denominator.get_mpz_t(), static_cast<unsigned long>(n));
    train_mse = scaled_ratio_to_double(squares, 2 * y_exponent, denominator);
    return true;
}

// The whole fit and its outputs on integers of type T; nullopt when a step on
// words did not fit (its work is then still only logged).
template <class T>
Result<std::optional<RuntimeValue>> ridge_on(const std::vector<double>& xs, const std::vector<double>& ys,
                                             const RuntimeValue& alpha, std::size_t n, std::size_t d,
                                             WorkCharge& charge) {
    integer_least_squares::ScaledList<T> x;
    integer_least_squares::ScaledList<T> y;
    integer_least_squares::NumberOf<T> penalty;
    if (!integer_least_squares::scale_list(xs, x) || !integer_least_squares::scale_list(ys, y) ||
        !integer_least_squares::scale_number(alpha, penalty)) {
        return std::nullopt;
    }
    RidgeFit<T> fit;
    if (!TRY(ridge_fit(x, y, penalty, n, d, charge, fit))) return std::nullopt;
    Row weights;
    weights.reserve(d);
    double b = 0.0;
    double train_mse = 0.0;
    if (!ridge_outputs(fit, x.exponent, y.exponent, n, d, weights, b, train_mse)) return std::nullopt;
    return shortcuts::named_dict(
        {{"w", zv::list_value(std::move(weights))}, {"b", zv::float_value(b)}, {"train_mse", zv::float_value(train_mse)}});
}

}  // namespace ml_ridge_regression_impl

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

    std::vector<double> xs;
    xs.reserve(n * d);
    for (const Row& row : rows) {
        for (std::size_t j = 0; j < d; ++j) xs.push_back(row[j].as_float());
    }
    const std::vector<double> ys = shortcuts::floats_of(ym);

    // On 128-bit words while they hold the values (their work logged, and
    // charged once the result is kept), else on big integers.
    namespace impl = ml_ridge_regression_impl;
    WorkCharge log = WorkCharge::deferred();
    const Result<std::optional<RuntimeValue>> words = impl::ridge_on<__int128>(xs, ys, alpha, n, d, log);
    if (!words || *words) return finalise_outputs(*TRY(log.settle(words)));
    WorkCharge charge = WorkCharge::immediate();
    return finalise_outputs(*TRY(impl::ridge_on<zv::BigInteger>(xs, ys, alpha, n, d, charge)));
}

DispatchEntry ml_ridge_regression_entry() {
    return {.key = "ml_ridge_regression", .computation = &ml_ridge_regression, .inputs = {"X", "y", "alpha"}};
}

}  // namespace orbista
