// Lasso regression in two phases. A float coordinate descent on the centred
// data only decides which coefficients are non-zero and their signs; the
// reported values are the exact solution of the stationarity conditions on
// that active set, and the optimality of the whole problem is then checked
// exactly, so an answer is either exact or refused, never approximate. The
// exact phase runs on integers over powers of two.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>
#include <orbista/framework/exact_sum.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

namespace ml_lasso_regression_impl {

constexpr int kLassoMaxSweeps = 20000;

// Up to 1000 entries the descent has its 20000 sweeps (about 0.4 s). A larger
// X gets 10000000 / (rows × columns) sweeps, the cost of 10000 sweeps over
// 1000 entries, so that with the exact phase of 40 active columns both runs
// of a request stay within about a second; a descent that has not settled
// by then is refused rather than left to run for many seconds.
constexpr std::size_t kLassoFullSweepEntries = 1000;
constexpr std::size_t kLassoSweepEntries = 10000000;

constexpr std::string_view kLassoUnsettledMessage =
    "the coordinate descent did not settle within the sweeps allowed for an X of this size (10000000 divided by "
    "rows times columns)";

// Finite inputs of extreme size can make a float square or sum of the
// descent leave the double range; they are refused rather than answered as a
// defect.
constexpr std::string_view kLassoRangeMessage =
    "the inputs are too large: a square or a sum leaves the range of doubles";

// x ** 2 by the runtime's float power, whose overflow is refused like a sum's.
Result<RuntimeValue> lasso_square(const RuntimeValue& x) {
    Result<RuntimeValue> square = zv::value_pow(x, zv::int_value(2));
    if (!square && square.error().kind == zv::ErrorKind::Overflow) return zv::value_error(std::string(kLassoRangeMessage));
    return square;
}

// What the float phase hands to the exact one: the active columns in
// increasing order and the sign (Int 1 or -1) of each.
struct LassoActiveSet {
    std::vector<std::size_t> columns;
    Row signs;
};

// The Floats of a list as doubles.
Result<std::vector<double>> lasso_doubles(const Row& values) {
    std::vector<double> xs;
    xs.reserve(values.size());
    for (const RuntimeValue& v : values) xs.push_back(TRY(zv::value_to_float(v)));
    return xs;
}

// The centred columns as doubles, column by column.
Result<std::vector<std::vector<double>>> lasso_columns(const Rows& Xc, std::size_t p) {
    std::vector<std::vector<double>> columns;
    columns.reserve(p);
    for (std::size_t j = 0; j < p; ++j) columns.push_back(TRY(lasso_doubles(shortcuts::column_of(Xc, j))));
    return columns;
}

// math.fsum of doubles; its failures (partial sums beyond the doubles, or
// infinities of both signs) are refused with the range message.
Result<double> lasso_fsum(const std::vector<double>& terms) {
    const Result<double> sum = exact_sum(terms);
    if (!sum && (sum.error().kind == zv::ErrorKind::Overflow || sum.error().kind == zv::ErrorKind::Value)) {
        return zv::value_error(std::string(kLassoRangeMessage));
    }
    return sum;
}

// The runtime's max of two numbers: the first unless the second compares
// greater (so a NaN first stays, and max(-0.0, 0.0) is -0.0).
double lasso_max(double a, double b) { return a < b ? b : a; }

// The sweeps of the coordinate descent on doubles: every operation is the
// one IEEE operation the runtime's Floats would perform (products and sums
// rounded one by one, the correlations summed exactly rounded), so the
// coefficients are the same to the last bit, without a runtime value per
// operation. Only the active set and signs are used.
Result<LassoActiveSet> lasso_sweeps(const std::vector<std::vector<double>>& Xc, const std::vector<double>& yc,
                                    const std::vector<double>& S, double lambda) {
    const std::size_t p = Xc.size();
    const std::size_t n = yc.size();
    const std::size_t allowed_sweeps =
        n * p <= kLassoFullSweepEntries ? std::size_t{kLassoMaxSweeps} : kLassoSweepEntries / (n * p);
    std::vector<double> w(p, 0.0);
    std::vector<double> r = yc;
    std::vector<double> terms(n);
    bool settled = false;
    for (std::size_t sweep = 0; sweep < allowed_sweeps && !settled; ++sweep) {
        double largest_change = 0.0;
        for (std::size_t j = 0; j < p; ++j) {
            const std::vector<double>& x = Xc[j];
            // Per term a product, a sum and a product; then |rho| - lambda,
            // its max with 0.0 and the division by S_j.
            TRY_STATUS(zv::work_steps(3 * n + 3));
            for (std::size_t i = 0; i < n; ++i) terms[i] = x[i] * (r[i] + x[i] * w[j]);
            const double rho = TRY(lasso_fsum(terms));
            const double shrunk = lasso_max(std::fabs(rho) - lambda, 0.0);
            const double w_new = std::copysign(shrunk, rho) / S[j];
            if (w_new == w[j]) continue;
            // The change, a product and a difference per residual, the max.
            TRY_STATUS(zv::work_steps(2 * n + 2));
            const double change = w_new - w[j];
            for (std::size_t i = 0; i < n; ++i) r[i] = r[i] - x[i] * change;
            largest_change = lasso_max(largest_change, std::fabs(change));
            w[j] = w_new;
        }
        // The largest |w_j| (p - 1 comparisons), its max with 1.0, the
        // product with the tolerance and the test.
        TRY_STATUS(zv::work_steps(p + 2));
        double largest_weight = std::fabs(w[0]);
        for (std::size_t j = 1; j < p; ++j) largest_weight = lasso_max(largest_weight, std::fabs(w[j]));
        settled = largest_change <= 1e-13 * lasso_max(1.0, largest_weight);
    }
    // Running out of the 20000 sweeps is no failure; running out of the
    // smaller allowance of a large X is.
    TRY_STATUS(ensure(settled || allowed_sweeps == std::size_t{kLassoMaxSweeps}, kLassoUnsettledMessage));

    LassoActiveSet active;
    for (std::size_t j = 0; j < p; ++j) {
        if (w[j] == 0.0) continue;
        TRY_STATUS(zv::work_step());
        active.columns.push_back(j);
        active.signs.push_back(zv::int_value(0.0 < w[j] ? 1 : -1));
    }
    return active;
}

// Coordinate descent on the centred float data; only its active set and
// signs are used.
Result<LassoActiveSet> lasso_descent(const Rows& X, const Row& y, const RuntimeValue& alpha) {
    const std::size_t n = X.size();
    const std::size_t p = X[0].size();
    const RuntimeValue count = linear_support::size_value(n);

    Row means;
    means.reserve(p);
    for (std::size_t j = 0; j < p; ++j) {
        const RuntimeValue sum =
            TRY(linear_support::float_sum_in_range(shortcuts::column_of(X, j), kLassoRangeMessage));
        means.push_back(TRY(zv::value_truediv(sum, count)));
    }
    const RuntimeValue y_sum = TRY(linear_support::float_sum_in_range(y, kLassoRangeMessage));
    const RuntimeValue y_mean = TRY(zv::value_truediv(y_sum, count));

    const Rows Xc = TRY(linear_support::centred_rows(X, means, p));
    Row yc;
    yc.reserve(n);
    for (const RuntimeValue& target : y) yc.push_back(TRY(zv::value_sub(target, y_mean)));

    Row S;
    S.reserve(p);
    for (std::size_t j = 0; j < p; ++j) {
        Row squares;
        squares.reserve(n);
        for (const Row& row : Xc) squares.push_back(TRY(lasso_square(row[j])));
        S.push_back(TRY(linear_support::float_sum_in_range(std::move(squares), kLassoRangeMessage)));
    }
    bool every_feature_varies = true;
    for (const RuntimeValue& s : S) {
        const bool varies = TRY(zv::value_lt(zv::int_value(0), s));
        every_feature_varies = every_feature_varies && varies;
    }
    TRY_STATUS(ensure(every_feature_varies, "a feature is constant"));

    const RuntimeValue lambda = TRY(zv::value_mul(count, alpha));
    return lasso_sweeps(TRY(lasso_columns(Xc, p)), TRY(lasso_doubles(yc)), TRY(lasso_doubles(S)),
                        TRY(zv::value_to_float(lambda)));
}

}  // namespace ml_lasso_regression_impl

// Inputs in declared order: X, y, alpha. Gives {"w": [...], "b", "n_nonzero":
// Int} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_lasso_regression(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& alpha = args[2];
    const RuntimeValue Xm = TRY(read_matrix("X", args[0], 3, 1));
    const RuntimeValue ym = TRY(read_number_vector("y", args[1], 1));
    const Rows X = linear_support::rows_of(Xm);
    const Row y = shortcuts::items_of(ym);
    const std::size_t n = X.size();
    const std::size_t p = X[0].size();
    const RuntimeValue count = linear_support::size_value(n);
    TRY_STATUS(ensure(zv::values_equal(linear_support::size_value(y.size()), count), "y needs one value per row of X"));
    TRY_STATUS(require_finite("alpha", alpha));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), alpha)), "alpha must be positive"));
    TRY_STATUS(linear_support::require_columns_at_most(p, linear_support::kLassoMaxColumns));

    const ml_lasso_regression_impl::LassoActiveSet active = TRY(ml_lasso_regression_impl::lasso_descent(X, y, alpha));

    // The exact phase on integers: X's entries a_ij·2^e over one power of
    // two, y's c_i·2^ey, alpha's digits·2^ea. With the column sums S_j and
    // T = Σ c_i the centred values times n are u_ij = n·a_ij − S_j and
    // v_i = n·c_i − T. The stationarity conditions on the active set, times
    // n²·2^(−2e), read (U'U)·V = 2^r·C with C whole; the fraction-free
    // elimination gives β = P·(U'U)⁻¹·C, so the coefficients are
    // V = 2^r·β / P and the residuals ye − Xe·W are 2^q·ρ_i / (n·P).
    const integer_least_squares::ScaledNumber a_scaled = integer_least_squares::scaled_number(alpha);
    std::vector<double> xs;
    xs.reserve(n * p);
    for (const Row& row : X) {
        for (std::size_t j = 0; j < p; ++j) xs.push_back(row[j].as_float());
    }
    const BinaryScaled x_scaled = binary_scaled(xs);
    std::vector<double> ys;
    ys.reserve(n);
    for (const RuntimeValue& target : y) ys.push_back(target.as_float());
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
            if (zv::values_equal(active.signs[k], zv::int_value(1))) {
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
                keeps_sign = (sign > 0) == zv::values_equal(active.signs[k], zv::int_value(1));
            }
            TRY_STATUS(ensure(keeps_sign, "the lasso solution is degenerate (a coefficient sits exactly at zero)"));
        }
    }
    Row W(p, zv::fraction_value(zv::ExactRational(0)));
    for (std::size_t k = 0; k < k_count; ++k) {
        W[active.columns[k]] = zv::fraction_value(scaled_ratio(M.at(k, k_count), r, P));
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
    const RuntimeValue b = zv::fraction_value(scaled_ratio(b_numerator, q, P * count_ul));

    return finalise_outputs(shortcuts::named_dict({{"w", zv::list_value(std::move(W))},
                                                   {"b", b},
                                                   {"n_nonzero", linear_support::size_value(k_count)}}));
}

DispatchEntry ml_lasso_regression_entry() {
    return {.key = "ml_lasso_regression", .computation = &ml_lasso_regression, .inputs = {"X", "y", "alpha"}};
}

}  // namespace orbista
