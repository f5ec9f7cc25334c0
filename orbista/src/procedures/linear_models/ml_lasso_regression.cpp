// Lasso regression in two phases. A float coordinate descent on the centred
// data only decides which coefficients are non-zero and their signs; the
// reported values are the exact solution of the stationarity conditions on
// that active set, and the optimality of the whole problem is then checked
// exactly, so an answer is either exact or refused, never approximate.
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
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/work_budget.hpp>

#include <cmath>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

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
    const Result<double> sum = zv::fsum_doubles(terms);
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

    // The exact phase: every value from here on is a Fraction.
    const Rows Xq = TRY(linear_support::exact_rows(X));
    const Row yq = TRY(shortcuts::exact_items(ym));
    const RuntimeValue exact_alpha = TRY(to_fraction(alpha));
    const Row m = TRY(linear_support::column_means(Xq, p, count));
    const RuntimeValue m_y = TRY(zv::value_truediv(TRY(exact_sums::total(yq)), count));
    const Rows Xe = TRY(linear_support::centred_rows(Xq, m, p));
    Rows Xe_columns;
    Xe_columns.reserve(p);
    for (std::size_t j = 0; j < p; ++j) Xe_columns.push_back(shortcuts::column_of(Xe, j));
    Row ye;
    ye.reserve(n);
    for (const RuntimeValue& target : yq) ye.push_back(TRY(zv::value_sub(target, m_y)));
    const RuntimeValue Lambda = TRY(zv::value_mul(count, exact_alpha));
    Row W(p, TRY(zv::value_fraction(zv::int_value(0))));

    const std::size_t k_count = active.columns.size();
    if (k_count > 0) {
        Rows A;
        A.reserve(k_count);
        Row c;
        c.reserve(k_count);
        for (std::size_t k = 0; k < k_count; ++k) {
            const Row& column_k = Xe_columns[active.columns[k]];
            Row a_row;
            a_row.reserve(k_count);
            for (std::size_t l = 0; l < k_count; ++l) {
                a_row.push_back(TRY(exact_sums::dot(column_k, Xe_columns[active.columns[l]])));
            }
            A.push_back(std::move(a_row));
            const RuntimeValue correlation = TRY(exact_sums::dot(column_k, ye));
            c.push_back(TRY(zv::value_sub(correlation, TRY(zv::value_mul(Lambda, active.signs[k])))));
        }
        const Row v = shortcuts::items_of(TRY(solve_linear_system(linear_support::matrix_value(A), zv::list_value(std::move(c)))));
        for (std::size_t k = 0; k < k_count; ++k) {
            bool keeps_sign = !zv::values_equal(v[k], zv::int_value(0));
            if (keeps_sign) {
                const bool positive = TRY(zv::value_lt(zv::int_value(0), v[k]));
                const bool found_positive = TRY(zv::value_lt(zv::int_value(0), active.signs[k]));
                keeps_sign = positive == found_positive;
            }
            TRY_STATUS(ensure(keeps_sign, "the lasso solution is degenerate (a coefficient sits exactly at zero)"));
            W[active.columns[k]] = v[k];
        }
    }

    Row residuals;
    residuals.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        residuals.push_back(TRY(zv::value_sub(ye[i], TRY(exact_sums::dot(Xe[i], W)))));
    }
    // Just below the threshold n·alpha: an inactive column whose correlation
    // with the residuals reaches it (within a relative 1e-9) is either a tie
    // the active set cannot settle or a column the descent got wrong.
    const RuntimeValue margin =
        TRY(zv::value_fraction(zv::int_value(999999999), zv::int_value(1000000000)));
    const RuntimeValue threshold = TRY(zv::value_mul(Lambda, margin));
    std::size_t next_active = 0;
    for (std::size_t j = 0; j < p; ++j) {
        if (next_active < k_count && active.columns[next_active] == j) {
            ++next_active;
            continue;
        }
        const RuntimeValue g = TRY(zv::value_abs(TRY(exact_sums::dot(Xe_columns[j], residuals))));
        TRY_STATUS(ensure(TRY(zv::value_lt(g, threshold)),
                          "the lasso solution is degenerate (an inactive feature is exactly at the threshold)"));
    }

    const RuntimeValue b = TRY(zv::value_sub(m_y, TRY(exact_sums::dot(m, W))));

    return finalise_outputs(shortcuts::named_dict({{"w", zv::list_value(std::move(W))},
                                                   {"b", b},
                                                   {"n_nonzero", linear_support::size_value(k_count)}}));
}

DispatchEntry ml_lasso_regression_entry() {
    return {.key = "ml_lasso_regression", .computation = &ml_lasso_regression, .inputs = {"X", "y", "alpha"}};
}

}  // namespace orbista
