// Lasso regression in two phases. A float coordinate descent on the centred
// data only decides which coefficients are non-zero and their signs; the
// reported values are the exact solution of the stationarity conditions on
// that active set, and the optimality of the whole problem is then checked
// exactly, so an answer is either exact or refused, never approximate. The
// exact phase runs on integers over powers of two.
#include <orbista/framework/procedure_entries.hpp>

#include "lasso_descent.hpp"
#include "lasso_word_phase.hpp"

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_lasso_regression_impl {

// The exact phase on integers: X's entries a_ij·2^e over one power of
// two, y's c_i·2^ey, alpha's digits·2^ea. With the column sums S_j and
// T = Σ c_i the centred values times n are u_ij = n·a_ij − S_j and
// v_i = n·c_i − T. The stationarity conditions on the active set, times
// n²·2^(−2e), read (U'U)·V = 2^r·C with C whole; the fraction-free
// elimination gives β = P·(U'U)⁻¹·C, so the coefficients are
// V = 2^r·β / P and the residuals ye − Xe·W are 2^q·ρ_i / (n·P).
// This is the phase on big integers, for numbers beyond 128 bits.
Result<lasso_word_phase::LassoFit> big_exact_fit(std::span<const double> xs, std::span<const double> ys, std::size_t p,
                                                 const RuntimeValue& alpha, const lasso_descent::ActiveSet& active) {
    const std::size_t n = ys.size();
    const integer_least_squares::ScaledNumber a_scaled = integer_least_squares::scaled_number(alpha);
    const BinaryScaled x_scaled = binary_scaled(xs);
    const BinaryScaled y_scaled = binary_scaled(ys);
    const long e = x_scaled.exponent;
    const long ey = y_scaled.exponent;
    const unsigned long count_ul = static_cast<unsigned long>(n);
    std::vector<zv::BigInteger> S(p), u(n * p), v(n);
    zv::BigInteger T;
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < p; ++j) S[j] += x_scaled.digits[i * p + j];
        T += y_scaled.digits[i];
    }
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < p; ++j) {
            mpz_mul_ui(u[i * p + j].get_mpz_t(), x_scaled.digits[i * p + j].get_mpz_t(), count_ul);
            u[i * p + j] -= S[j];
        }
        mpz_mul_ui(v[i].get_mpz_t(), y_scaled.digits[i].get_mpz_t(), count_ul);
        v[i] -= T;
    }
    // The work of the same steps on Fractions up to the active system: the
    // means, the centred values and n·alpha.
    TRY_STATUS(zv::work_steps(p * (n + 1) + n * p + 2 * n + 2));

    const std::size_t k_count = active.columns.size();
    zv::BigInteger P = 1;
    long r = 0;
    integer_least_squares::IntegerMatrix M(k_count, k_count + 1);
    if (k_count > 0) {
        r = std::min(ey - e, a_scaled.exponent - 2 * e);
        zv::BigInteger penalty;
        mpz_mul_ui(penalty.get_mpz_t(), a_scaled.digits.get_mpz_t(), count_ul);
        mpz_mul_ui(penalty.get_mpz_t(), penalty.get_mpz_t(), count_ul);
        mpz_mul_ui(penalty.get_mpz_t(), penalty.get_mpz_t(), count_ul);
        mpz_mul_2exp(penalty.get_mpz_t(), penalty.get_mpz_t(), static_cast<mp_bitcnt_t>(a_scaled.exponent - 2 * e - r));
        zv::BigInteger correlation;
        for (std::size_t k = 0; k < k_count; ++k) {
            const std::size_t column_k = active.columns[k];
            correlation = 0;
            for (std::size_t i = 0; i < n; ++i) {
                const zv::BigInteger& uik = u[i * p + column_k];
                for (std::size_t l = 0; l < k_count; ++l) {
                    mpz_addmul(M.at(k, l).get_mpz_t(), uik.get_mpz_t(), u[i * p + active.columns[l]].get_mpz_t());
                }
                mpz_addmul(correlation.get_mpz_t(), uik.get_mpz_t(), v[i].get_mpz_t());
            }
            mpz_mul_2exp(correlation.get_mpz_t(), correlation.get_mpz_t(), static_cast<mp_bitcnt_t>(ey - e - r));
            if (active.positive[k]) {
                M.at(k, k_count) = correlation - penalty;
            } else {
                M.at(k, k_count) = correlation + penalty;
            }
        }
        TRY_STATUS(zv::work_steps(k_count * (2 * n * k_count + 2 * n + 2)));
        TRY(integer_least_squares::eliminate(M, P));
        TRY_STATUS(zv::work_steps(k_count));
        if (sgn(P) < 0) {
            P = -P;
            for (std::size_t k = 0; k < k_count; ++k) M.at(k, k_count) = -M.at(k, k_count);
        }
        for (std::size_t k = 0; k < k_count; ++k) {
            const int sign = sgn(M.at(k, k_count));
            bool keeps_sign = sign != 0;
            if (keeps_sign) {
                TRY_STATUS(zv::work_steps(2));
                keeps_sign = (sign > 0) == active.positive[k];
            }
            TRY_STATUS(ensure(keeps_sign, "the lasso solution is degenerate (a coefficient sits exactly at zero)"));
        }
    }
    lasso_word_phase::LassoFit fit;
    fit.w.assign(p, zv::fraction_value(zv::ExactRational(0)));
    for (std::size_t k = 0; k < k_count; ++k) {
        fit.w[active.columns[k]] = zv::fraction_value(scaled_ratio(M.at(k, k_count), r, P));
    }

    // ρ_i = v_i·P·2^(ey − q) − 2^(e + r − q)·Σ_k u_ik·β_k with q = min(ey, e + r).
    const long q = std::min(ey, e + r);
    std::vector<zv::BigInteger> rho(n);
    zv::BigInteger fitted;
    for (std::size_t i = 0; i < n; ++i) {
        fitted = 0;
        for (std::size_t k = 0; k < k_count; ++k) {
            mpz_addmul(fitted.get_mpz_t(), u[i * p + active.columns[k]].get_mpz_t(), M.at(k, k_count).get_mpz_t());
        }
        mpz_mul_2exp(fitted.get_mpz_t(), fitted.get_mpz_t(), static_cast<mp_bitcnt_t>(e + r - q));
        mpz_mul(rho[i].get_mpz_t(), v[i].get_mpz_t(), P.get_mpz_t());
        mpz_mul_2exp(rho[i].get_mpz_t(), rho[i].get_mpz_t(), static_cast<mp_bitcnt_t>(ey - q));
        rho[i] -= fitted;
    }
    TRY_STATUS(zv::work_steps(n * (2 * p + 1) + 1));

    // Just below the threshold n·alpha: an inactive column whose correlation
    // with the residuals reaches it (within a relative 1e-9) is either a tie
    // the active set cannot settle or a column the descent got wrong. The
    // test |Σ u_ij·ρ_i|·2^(e+q) / (n²·P) < n·alpha·999999999/10⁹, on integers.
    const long z = std::min(e + q, a_scaled.exponent);
    zv::BigInteger bound;
    mpz_mul_ui(bound.get_mpz_t(), P.get_mpz_t(), count_ul);
    mpz_mul_ui(bound.get_mpz_t(), bound.get_mpz_t(), count_ul);
    mpz_mul_ui(bound.get_mpz_t(), bound.get_mpz_t(), count_ul);
    bound *= a_scaled.digits;
    mpz_mul_ui(bound.get_mpz_t(), bound.get_mpz_t(), 999999999UL);
    mpz_mul_2exp(bound.get_mpz_t(), bound.get_mpz_t(), static_cast<mp_bitcnt_t>(a_scaled.exponent - z));
    zv::BigInteger correlation;
    std::size_t next_active = 0;
    for (std::size_t j = 0; j < p; ++j) {
        if (next_active < k_count && active.columns[next_active] == j) {
            ++next_active;
            continue;
        }
        correlation = 0;
        for (std::size_t i = 0; i < n; ++i) mpz_addmul(correlation.get_mpz_t(), u[i * p + j].get_mpz_t(), rho[i].get_mpz_t());
        mpz_abs(correlation.get_mpz_t(), correlation.get_mpz_t());
        mpz_mul_ui(correlation.get_mpz_t(), correlation.get_mpz_t(), 1000000000UL);
        mpz_mul_2exp(correlation.get_mpz_t(), correlation.get_mpz_t(), static_cast<mp_bitcnt_t>(e + q - z));
        TRY_STATUS(zv::work_steps(2 * n + 1));
        TRY_STATUS(ensure(correlation < bound,
                          "the lasso solution is degenerate (an inactive feature is exactly at the threshold)"));
    }

    // b = 2^q·(T·P·2^(ey − q) − 2^(e + r − q)·Σ_k S_k·β_k) / (n·P).
    TRY_STATUS(zv::work_steps(2 * p + 1));
    fitted = 0;
    for (std::size_t k = 0; k < k_count; ++k) {
        mpz_addmul(fitted.get_mpz_t(), S[active.columns[k]].get_mpz_t(), M.at(k, k_count).get_mpz_t());
    }
    mpz_mul_2exp(fitted.get_mpz_t(), fitted.get_mpz_t(), static_cast<mp_bitcnt_t>(e + r - q));
    zv::BigInteger b_numerator = T * P;
    mpz_mul_2exp(b_numerator.get_mpz_t(), b_numerator.get_mpz_t(), static_cast<mp_bitcnt_t>(ey - q));
    b_numerator -= fitted;
    fit.b = zv::fraction_value(scaled_ratio(b_numerator, q, P * count_ul));
    return fit;
}

}  // namespace ml_lasso_regression_impl

// Inputs in declared order: X, y, alpha. Gives {"w": [...], "b", "n_nonzero":
// Int} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_lasso_regression(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& alpha = args[2];
    const RuntimeValue Xm = TRY(read_matrix("X", args[0], 3, 1));
    const RuntimeValue ym = TRY(read_number_vector("y", args[1], 1));
    const std::vector<zv::RuntimeValue>& rows = Xm.list_cell().items;
    const std::size_t n = rows.size();
    const std::size_t p = rows.front().list_cell().items.size();
    std::vector<double> xs;
    xs.reserve(n * p);
    for (const RuntimeValue& row : rows) shortcuts::append_floats(row, xs);
    const std::vector<double> ys = shortcuts::floats_of(ym);
    TRY_STATUS(ensure(ys.size() == n, "y needs one value per row of X"));
    TRY_STATUS(require_finite("alpha", alpha));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), alpha)), "alpha must be positive"));
    TRY_STATUS(linear_support::require_columns_at_most(p, linear_support::kLassoMaxColumns));

    const lasso_descent::ActiveSet active = TRY(lasso_descent::active_set(xs, ys, p, alpha));

    std::optional<Result<lasso_word_phase::LassoFit>> word_fit = lasso_word_phase::exact_fit(xs, ys, p, alpha, active);
    lasso_word_phase::LassoFit fit = word_fit ? TRY(std::move(*word_fit))
                                              : TRY(ml_lasso_regression_impl::big_exact_fit(xs, ys, p, alpha, active));
    const std::size_t k_count = active.columns.size();
    return finalise_outputs(shortcuts::named_dict({{"w", zv::list_value(std::move(fit.w))},
                                                   {"b", std::move(fit.b)},
                                                   {"n_nonzero", linear_support::size_value(k_count)}}));
}

DispatchEntry ml_lasso_regression_entry() {
    return {.key = "ml_lasso_regression", .computation = &ml_lasso_regression, .inputs = {"X", "y", "alpha"}};
}

}  // namespace orbista
