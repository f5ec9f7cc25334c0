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
#include <orbista/framework/exact_sum.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "two_class_labels.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <cmath>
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

using Doubles = std::vector<double>;

// The runtime's max of two numbers: the first unless the second compares
// greater.
double logistic_fit_max(double a, double b) { return a < b ? b : a; }

// The largest of a non-empty list (the first of equal maxima).
double logistic_fit_largest_magnitude(const Doubles& values) {
    double largest = std::fabs(values[0]);
    for (std::size_t k = 1; k < values.size(); ++k) largest = logistic_fit_max(largest, std::fabs(values[k]));
    return largest;
}

// The features as doubles, row by row.
Result<std::vector<Doubles>> logistic_fit_rows(const Rows& X) {
    std::vector<Doubles> rows;
    rows.reserve(X.size());
    for (const Row& row : X) {
        Doubles xs;
        xs.reserve(row.size());
        for (const RuntimeValue& x : row) xs.push_back(TRY(zv::value_to_float(x)));
        rows.push_back(std::move(xs));
    }
    return rows;
}

// z_i = fsum(x_ij·theta_j over j < d) + theta_d for every row, each product
// and the final sum one IEEE operation as the runtime's Floats do them.
Result<Doubles> logistic_fit_scores(const std::vector<Doubles>& X, const Doubles& theta) {
    const std::size_t d = theta.size() - 1;
    Doubles scores;
    scores.reserve(X.size());
    Doubles products;
    for (const Doubles& x : X) {
        const std::size_t terms = std::min(x.size(), d);
        TRY_STATUS(zv::work_steps(terms + 1));
        products.resize(terms);
        for (std::size_t j = 0; j < terms; ++j) products[j] = x[j] * theta[j];
        scores.push_back(TRY(exact_sum(products)) + theta[d]);
    }
    return scores;
}

// One Newton step from theta: the gradient and Hessian of the objective and
// the solution of H·step = g. The gradient and Hessian are formed on doubles,
// every product, sum and exactly rounded fsum the one the runtime's Floats
// would make (and counted as their work steps), and so is the solve.
Result<Doubles> logistic_fit_step(const std::vector<Doubles>& X, const Doubles& y, const Doubles& theta, double C) {
    const std::size_t n = X.size();
    const std::size_t d = theta.size() - 1;
    const Doubles z = TRY(logistic_fit_scores(X, theta));
    Doubles p(n);
    for (std::size_t i = 0; i < n; ++i) p[i] = TRY(sigmoid(zv::float_value(z[i]))).as_float();
    TRY_STATUS(zv::work_steps(n));
    Doubles r(n);
    for (std::size_t i = 0; i < n; ++i) r[i] = p[i] - y[i];

    // [H | g] row by row, the Hessian's entries in their columns and the
    // gradient's entry last.
    const std::size_t width = d + 2;
    Doubles system((d + 1) * width);
    Doubles terms(n);
    for (std::size_t j = 0; j < d; ++j) {
        TRY_STATUS(zv::work_steps(n + 2));
        for (std::size_t i = 0; i < n; ++i) terms[i] = r[i] * X[i][j];
        system[j * width + d + 1] = theta[j] + C * TRY(exact_sum(terms));
    }
    TRY_STATUS(zv::work_step());
    system[d * width + d + 1] = C * TRY(exact_sum(r));

    TRY_STATUS(zv::work_steps(2 * n));
    Doubles curvature(n);
    for (std::size_t i = 0; i < n; ++i) curvature[i] = p[i] * (1.0 - p[i]);

    // u_i(k): the features, then 1.0 for the intercept.
    const auto u = [&](std::size_t i, std::size_t k) { return k < d ? X[i][k] : 1.0; };
    for (std::size_t a = 0; a <= d; ++a) {
        for (std::size_t c = 0; c <= d; ++c) {
            TRY_STATUS(zv::work_steps(2 * n + 2));
            for (std::size_t i = 0; i < n; ++i) terms[i] = (curvature[i] * u(i, a)) * u(i, c);
            const double delta = (a == c && a < d) ? 1.0 : 0.0;
            system[a * width + c] = delta + C * TRY(exact_sum(terms));
        }
    }
    // Curvatures of huge features overflow to inf rather than failing; the
    // solve's pivot test, relative to the largest entry, then refuses the
    // system as singular. Errors the sums do raise (an overflow of finite
    // partial sums) are not refusals and pass up unchanged.
    return solve_float_doubles(std::move(system), d + 1);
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
    const std::size_t n = X.size();
    const std::size_t d = X[0].size();
    TRY_STATUS(linear_support::require_columns_at_most(d, linear_support::kLogisticFitMaxColumns));
    const std::vector<ml_logistic_regression_fit_impl::Doubles> features =
        TRY(ml_logistic_regression_fit_impl::logistic_fit_rows(X));
    const ml_logistic_regression_fit_impl::Doubles labels =
        TRY(ml_logistic_regression_fit_impl::logistic_fit_rows({shortcuts::items_of(ys)}))[0];
    const double inverse_strength = TRY(zv::value_to_float(C));

    ml_logistic_regression_fit_impl::Doubles theta(d + 1, 0.0);
    bool converged = false;
    for (int it = 0; it < ml_logistic_regression_fit_impl::kLogisticFitMaxIterations && !converged; ++it) {
        const ml_logistic_regression_fit_impl::Doubles step =
            TRY(ml_logistic_regression_fit_impl::logistic_fit_step(features, labels, theta, inverse_strength));
        for (std::size_t k = 0; k < theta.size() && k < step.size(); ++k) theta[k] = theta[k] - step[k];
        // The update, the two largest magnitudes, max(1.0, ·), the
        // tolerance's product and the test.
        TRY_STATUS(zv::work_steps(theta.size() + 2 * d + 3));
        const double smax = ml_logistic_regression_fit_impl::logistic_fit_largest_magnitude(step);
        const double largest_theta = ml_logistic_regression_fit_impl::logistic_fit_largest_magnitude(theta);
        const double tol = 1e-15 * ml_logistic_regression_fit_impl::logistic_fit_max(1.0, largest_theta);
        converged = smax <= tol && it > 2;
    }
    if (!converged) return zv::value_error("Newton's method did not converge");

    const ml_logistic_regression_fit_impl::Doubles z =
        TRY(ml_logistic_regression_fit_impl::logistic_fit_scores(features, theta));
    Row hits;
    TRY_STATUS(zv::work_steps(n));
    for (std::size_t i = 0; i < n; ++i) {
        if ((0.0 < z[i]) == (labels[i] == 1.0)) hits.push_back(zv::int_value(1));
    }
    const RuntimeValue correct = TRY(shortcuts::exact_sum(std::move(hits)));
    const RuntimeValue train_accuracy = TRY(zv::value_fraction(correct, linear_support::size_value(n)));

    Row weights;
    weights.reserve(d);
    for (std::size_t j = 0; j < d; ++j) weights.push_back(zv::float_value(theta[j]));
    const RuntimeValue intercept = zv::float_value(theta[d]);
    const RuntimeValue objective = TRY(logistic_objective(Xs, ys, zv::list_value(weights), intercept, C));

    return finalise_outputs(shortcuts::named_dict({{"w", zv::list_value(weights)},
                                                   {"b", intercept},
                                                   {"objective", objective},
                                                   {"train_accuracy", train_accuracy}}));
}

DispatchEntry ml_logistic_regression_fit_entry() {
    return {.key = "ml_logistic_regression_fit", .computation = &ml_logistic_regression_fit, .inputs = {"X", "y", "C"}};
}

}  // namespace orbista
