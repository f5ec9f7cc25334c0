// Logistic regression fit by full Newton steps from zero. The objective is
// strictly convex (the penalty covers the weights; the intercept's curvature
// comes from the data), so Newton converges quadratically from any start
// that does not run off on separable data; the stopping rule asks for steps
// at the level of rounding, and at least four steps are always taken.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>
#include <orbista/procedures/linear_models/logistic_newton.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "two_class_labels.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <algorithm>
#include <cstddef>
#include <span>
#include <utility>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

namespace ml_logistic_regression_fit_impl {

constexpr int kLogisticFitMaxIterations = 200;

// z_i = fsum(x_ij·w_j) + intercept for every row, the weights being the
// first d entries of theta and the intercept the last.
Result<Row> logistic_fit_scores(const Rows& X, const Row& theta) {
    const std::size_t d = theta.size() - 1;
    Row scores;
    scores.reserve(X.size());
    for (const Row& x : X) {
        const std::size_t terms = std::min(x.size(), d);
        Row products;
        products.reserve(terms);
        for (std::size_t j = 0; j < terms; ++j) products.push_back(TRY(zv::value_mul(x[j], theta[j])));
        const RuntimeValue sum = TRY(linear_support::float_sum(std::move(products)));
        scores.push_back(TRY(zv::value_add(sum, theta[d])));
    }
    return scores;
}

// The largest element of a non-empty list of magnitudes (the first of equal
// maxima).
Result<RuntimeValue> logistic_fit_largest(Row values) {
    const RuntimeValue all[] = {zv::list_value(std::move(values))};
    return zv::value_min_max(std::span<const RuntimeValue>(all), true);
}

Result<Row> logistic_fit_magnitudes(const Row& values) {
    Row magnitudes;
    magnitudes.reserve(values.size());
    for (const RuntimeValue& v : values) magnitudes.push_back(TRY(zv::value_abs(v)));
    return magnitudes;
}

}  // namespace ml_logistic_regression_fit_impl

// Inputs in declared order: X, y, C. Gives {"w": [...], "b", "objective",
// "train_accuracy"} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_logistic_regression_fit(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& C = args[2];
    const RuntimeValue Xs = TRY(read_matrix("X", args[0], 2, 1));
    const RuntimeValue ys = TRY(read_number_vector("y", args[1], 1));
    TRY_STATUS(
        ensure(zv::values_equal(TRY(zv::value_len(ys)), TRY(zv::value_len(Xs))), "y needs one label per row of X"));
    TRY_STATUS(ensure(
        TRY(two_class_labels::both_classes_occur(ys, zv::tuple_value({zv::float_value(0.0), zv::float_value(1.0)}))),
        "labels must be 0 and 1, both present"));
    TRY_STATUS(require_finite("C", C));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), C)), "C (inverse regularisation strength) must be positive"));

    const Rows X = linear_support::rows_of(Xs);
    const Row y = shortcuts::items_of(ys);
    const std::size_t n = X.size();
    const std::size_t d = X[0].size();
    const RuntimeValue one = zv::float_value(1.0);
    const RuntimeValue zero = zv::float_value(0.0);

    Row theta(d + 1, zero);
    bool converged = false;
    for (int it = 0; it < ml_logistic_regression_fit_impl::kLogisticFitMaxIterations && !converged; ++it) {
        const Row z = TRY(ml_logistic_regression_fit_impl::logistic_fit_scores(X, theta));
        Row p;
        p.reserve(n);
        for (const RuntimeValue& score : z) p.push_back(TRY(sigmoid(score)));
        Row r;
        r.reserve(n);
        for (std::size_t i = 0; i < n; ++i) r.push_back(TRY(zv::value_sub(p[i], y[i])));

        Row g;
        g.reserve(d + 1);
        for (std::size_t j = 0; j < d; ++j) {
            Row terms;
            terms.reserve(n);
            for (std::size_t i = 0; i < n; ++i) terms.push_back(TRY(zv::value_mul(r[i], X[i][j])));
            const RuntimeValue sum = TRY(linear_support::float_sum(std::move(terms)));
            g.push_back(TRY(zv::value_add(theta[j], TRY(zv::value_mul(C, sum)))));
        }
        g.push_back(TRY(zv::value_mul(C, TRY(linear_support::float_sum(r)))));

        Row s;
        s.reserve(n);
        for (const RuntimeValue& pi : p) s.push_back(TRY(zv::value_mul(pi, TRY(zv::value_sub(zv::int_value(1), pi)))));

        // u_i(k): the features, then 1.0 for the intercept.
        auto u = [&](std::size_t i, std::size_t k) -> const RuntimeValue& { return k < d ? X[i][k] : one; };
        Rows H;
        H.reserve(d + 1);
        for (std::size_t a = 0; a <= d; ++a) {
            Row h_row;
            h_row.reserve(d + 1);
            for (std::size_t c = 0; c <= d; ++c) {
                Row terms;
                terms.reserve(n);
                for (std::size_t i = 0; i < n; ++i) {
                    terms.push_back(TRY(zv::value_mul(TRY(zv::value_mul(s[i], u(i, a))), u(i, c))));
                }
                const RuntimeValue sum = TRY(linear_support::float_sum(std::move(terms)));
                const RuntimeValue delta = (a == c && a < d) ? one : zero;
                h_row.push_back(TRY(zv::value_add(delta, TRY(zv::value_mul(C, sum)))));
            }
            H.push_back(std::move(h_row));
        }

        // Curvatures of huge features overflow to inf rather than failing;
        // the solve's pivot test, relative to the largest entry, then refuses
        // the system as singular. Errors the sums do raise (an overflow of
        // finite partial sums) are not refusals and pass up unchanged.
        const Row step = shortcuts::items_of(TRY(solve_float_system(linear_support::matrix_value(H), zv::list_value(g))));
        Row updated;
        updated.reserve(d + 1);
        for (std::size_t k = 0; k < theta.size() && k < step.size(); ++k) {
            updated.push_back(TRY(zv::value_sub(theta[k], step[k])));
        }
        theta = std::move(updated);

        const RuntimeValue smax = TRY(ml_logistic_regression_fit_impl::logistic_fit_largest(
            TRY(ml_logistic_regression_fit_impl::logistic_fit_magnitudes(step))));
        const RuntimeValue largest_theta = TRY(ml_logistic_regression_fit_impl::logistic_fit_largest(
            TRY(ml_logistic_regression_fit_impl::logistic_fit_magnitudes(theta))));
        const RuntimeValue pair[] = {one, largest_theta};
        const RuntimeValue reference = TRY(zv::value_min_max(std::span<const RuntimeValue>(pair), true));
        const RuntimeValue tol = TRY(zv::value_mul(zv::float_value(1e-15), reference));
        converged = TRY(zv::value_le(smax, tol)) && it > 2;
    }
    if (!converged) return zv::value_error("Newton's method did not converge");

    const Row z = TRY(ml_logistic_regression_fit_impl::logistic_fit_scores(X, theta));
    Row hits;
    const RuntimeValue zero_int = zv::int_value(0);
    for (std::size_t i = 0; i < n; ++i) {
        const bool predicts_one = TRY(zv::value_lt(zero_int, z[i]));
        if (predicts_one == zv::values_equal(y[i], zv::int_value(1))) hits.push_back(zv::int_value(1));
    }
    const RuntimeValue correct = TRY(shortcuts::exact_sum(std::move(hits)));
    const RuntimeValue train_accuracy = TRY(zv::value_fraction(correct, linear_support::size_value(n)));

    const Row weights(theta.begin(), theta.begin() + static_cast<std::ptrdiff_t>(d));
    const RuntimeValue objective = TRY(logistic_objective(Xs, ys, zv::list_value(weights), theta[d], C));

    return finalise_outputs(shortcuts::named_dict({{"w", zv::list_value(weights)},
                                                   {"b", theta[d]},
                                                   {"objective", objective},
                                                   {"train_accuracy", train_accuracy}}));
}

DispatchEntry ml_logistic_regression_fit_entry() {
    return {.key = "ml_logistic_regression_fit", .computation = &ml_logistic_regression_fit, .inputs = {"X", "y", "C"}};
}

}  // namespace orbista
