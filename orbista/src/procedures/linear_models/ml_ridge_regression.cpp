// Ridge regression. Centring keeps the intercept out of the penalised
// system, so it is never shrunk; everything after the checks is exact, so
// alpha = 0 is ordinary least squares and singularity an exact test. The
// exact arithmetic runs on integers over powers of two.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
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
#include <utility>
#include <vector>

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

    // On integers: X's entries a_ij·2^e over one power of two, y's c_i·2^ey,
    // alpha's digits·2^ea. With the column sums S_j and T = Σ c_i, the
    // centred values times n are u_ij = n·a_ij − S_j and v_i = n·c_i − T,
    // and the system times n²·2^(h − 2e) is (U'U)·2^h + alpha·n²·2^(ea − 2e + h)
    // against U'v, whose solution is w·2^(e − ey − h): h ≥ 0 just makes
    // the penalty whole.
    std::vector<double> xs;
    xs.reserve(n * d);
    for (const Row& row : rows) {
        for (std::size_t j = 0; j < d; ++j) xs.push_back(row[j].as_float());
    }
    const BinaryScaled x_scaled = binary_scaled(xs);
    const integer_least_squares::ScaledNumber penalty = integer_least_squares::scaled_number(alpha);
    const Row targets = shortcuts::items_of(ym);
    std::vector<double> ys;
    ys.reserve(n);
    for (const RuntimeValue& target : targets) ys.push_back(target.as_float());
    const BinaryScaled y_scaled = binary_scaled(ys);
    const unsigned long count = static_cast<unsigned long>(n);

    std::vector<zv::BigInteger> S(d), u(n * d), v(n);
    zv::BigInteger T;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < d; ++j) S[j] += x_scaled.digits[i * d + j];
        T += y_scaled.digits[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < d; ++j) {
            mpz_mul_ui(u[i * d + j].get_mpz_t(), x_scaled.digits[i * d + j].get_mpz_t(), count);
            u[i * d + j] -= S[j];
        }
        mpz_mul_ui(v[i].get_mpz_t(), y_scaled.digits[i].get_mpz_t(), count);
        v[i] -= T;
    }
    const long e = x_scaled.exponent;
    const long h = std::max(0L, 2 * e - penalty.exponent);
    zv::BigInteger diagonal;
    mpz_mul_ui(diagonal.get_mpz_t(), penalty.digits.get_mpz_t(), count);
    mpz_mul_ui(diagonal.get_mpz_t(), diagonal.get_mpz_t(), count);
    mpz_mul_2exp(diagonal.get_mpz_t(), diagonal.get_mpz_t(), static_cast<mp_bitcnt_t>(penalty.exponent - 2 * e + h));
    integer_least_squares::IntegerMatrix M(d, d + 1);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < d; ++j) {
            const zv::BigInteger& uij = u[i * d + j];
            for (std::size_t k = j; k < d; ++k) mpz_addmul(M.at(j, k).get_mpz_t(), uij.get_mpz_t(), u[i * d + k].get_mpz_t());
            mpz_addmul(M.at(j, d).get_mpz_t(), uij.get_mpz_t(), v[i].get_mpz_t());
        }
    }
    for (std::size_t j = 0; j < d; ++j) {
        for (std::size_t k = j; k < d; ++k) mpz_mul_2exp(M.at(j, k).get_mpz_t(), M.at(j, k).get_mpz_t(), static_cast<mp_bitcnt_t>(h));
        for (std::size_t k = 0; k < j; ++k) M.at(j, k) = M.at(k, j);
        M.at(j, j) += diagonal;
    }

    // The work of the same fit on Fractions: the means, the centred values,
    // the penalised normal equations and their solve; then the intercept and
    // the training error.
    TRY_STATUS(zv::work_steps(d * (n + 1) + n + 1 + n * d + d * d * (2 * n + 1) + n + 2 * n * d));
    zv::BigInteger P;
    TRY(integer_least_squares::eliminate(M, P));
    TRY_STATUS(zv::work_steps(d + 2 * d + 1 + n * (2 * d + 2) + n + 1));
    if (sgn(P) < 0) {
        P = -P;
        for (std::size_t j = 0; j < d; ++j) M.at(j, d) = -M.at(j, d);
    }

    // w_j = β_j·2^g / P with β the last column and g = ey − e + h.
    const long g = y_scaled.exponent - e + h;
    Row weights;
    weights.reserve(d);
    for (std::size_t j = 0; j < d; ++j) weights.push_back(zv::fraction_value(scaled_ratio(M.at(j, d), g, P)));
    // b = 2^ey·(T·P − 2^h·Σ S_j·β_j) / (n·P).
    zv::BigInteger b_numerator, fitted;
    for (std::size_t j = 0; j < d; ++j) mpz_addmul(fitted.get_mpz_t(), S[j].get_mpz_t(), M.at(j, d).get_mpz_t());
    mpz_mul_2exp(fitted.get_mpz_t(), fitted.get_mpz_t(), static_cast<mp_bitcnt_t>(h));
    b_numerator = T * P - fitted;
    const zv::BigInteger nP = P * count;
    const RuntimeValue b = zv::fraction_value(scaled_ratio(b_numerator, y_scaled.exponent, nP));
    // Residual i = 2^ey·(2^h·Σ_j u_ij·β_j − P·v_i) / (n·P).
    zv::BigInteger squares, residual, score;
    for (std::size_t i = 0; i < n; ++i) {
        score = 0;
        for (std::size_t j = 0; j < d; ++j) mpz_addmul(score.get_mpz_t(), u[i * d + j].get_mpz_t(), M.at(j, d).get_mpz_t());
        mpz_mul_2exp(residual.get_mpz_t(), score.get_mpz_t(), static_cast<mp_bitcnt_t>(h));
        mpz_submul(residual.get_mpz_t(), P.get_mpz_t(), v[i].get_mpz_t());
        mpz_addmul(squares.get_mpz_t(), residual.get_mpz_t(), residual.get_mpz_t());
    }
    const RuntimeValue train_mse = zv::fraction_value(scaled_ratio(squares, 2 * y_scaled.exponent, nP * nP * count));
    const RuntimeValue w = zv::list_value(std::move(weights));

    return finalise_outputs(shortcuts::named_dict({{"w", w}, {"b", b}, {"train_mse", train_mse}}));
}

DispatchEntry ml_ridge_regression_entry() {
    return {.key = "ml_ridge_regression", .computation = &ml_ridge_regression, .inputs = {"X", "y", "alpha"}};
}

}  // namespace orbista
