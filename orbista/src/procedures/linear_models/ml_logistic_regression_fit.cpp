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
#include <orbista/procedures/linear_models/logistic_loss_terms.hpp>
#include <orbista/procedures/linear_models/logistic_newton.hpp>
#include <orbista/framework/exact_sum.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/bignum/small_rational.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using zv::Result;
using zv::RuntimeValue;

namespace ml_logistic_regression_fit_impl {

constexpr int kLogisticFitMaxIterations = 200;

using Doubles = std::vector<double>;

// The samples as doubles, the features row-major, and the buffers every
// Newton step writes, laid out once per fit.
struct LogisticFit {
    std::size_t n = 0;
    std::size_t d = 0;
    Doubles X;
    Doubles y;
    double C = 0.0;
    Doubles z, p, r, curvature, terms, products;

    std::span<const double> row(std::size_t i) const { return {X.data() + i * d, d}; }
};

// The runtime's max of two numbers: the first unless the second compares
// greater.
double logistic_fit_max(double a, double b) { return a < b ? b : a; }

// The largest of a non-empty list (the first of equal maxima).
double logistic_fit_largest_magnitude(const Doubles& values) {
    double largest = std::fabs(values[0]);
    for (std::size_t k = 1; k < values.size(); ++k) largest = logistic_fit_max(largest, std::fabs(values[k]));
    return largest;
}

// z_i = fsum(x_ij·theta_j over j < d) + theta_d for every row, each product
// and the final sum one IEEE operation as the runtime's Floats do them.
zv::Status logistic_fit_scores(LogisticFit& fit, const Doubles& theta) {
    const std::span<const double> weights(theta.data(), fit.d);
    for (std::size_t i = 0; i < fit.n; ++i) {
        TRY_STATUS(zv::work_steps(fit.d + 1));
        fit.z[i] = TRY(logistic_product_sum(fit.row(i), weights, fit.products)) + theta[fit.d];
    }
    return {};
}

// One Newton step from theta: the gradient and Hessian of the objective and
// the solution of H·step = g. The gradient and Hessian are formed on doubles,
// every product, sum and exactly rounded fsum the one the runtime's Floats
// would make (and counted as their work steps), and so is the solve.
Result<Doubles> logistic_fit_step(LogisticFit& fit, const Doubles& theta) {
    const std::size_t n = fit.n;
    const std::size_t d = fit.d;
    const double C = fit.C;
    TRY_STATUS(logistic_fit_scores(fit, theta));
    for (std::size_t i = 0; i < n; ++i) fit.p[i] = TRY(sigmoid_of(fit.z[i]));
    TRY_STATUS(zv::work_steps(n));
    for (std::size_t i = 0; i < n; ++i) fit.r[i] = fit.p[i] - fit.y[i];

    // [H | g] row by row, the Hessian's entries in their columns and the
    // gradient's entry last.
    const std::size_t width = d + 2;
    Doubles system((d + 1) * width);
    Doubles& terms = fit.terms;
    for (std::size_t j = 0; j < d; ++j) {
        TRY_STATUS(zv::work_steps(n + 2));
        for (std::size_t i = 0; i < n; ++i) terms[i] = fit.r[i] * fit.X[i * d + j];
        system[j * width + d + 1] = theta[j] + C * TRY(exact_sum(terms));
    }
    TRY_STATUS(zv::work_step());
    system[d * width + d + 1] = C * TRY(exact_sum(fit.r));

    TRY_STATUS(zv::work_steps(2 * n));
    for (std::size_t i = 0; i < n; ++i) fit.curvature[i] = fit.p[i] * (1.0 - fit.p[i]);

    // Entry (a, c) sums (curvature_i·u_ia)·u_ic, u_i the features and then
    // 1.0 for the intercept. A factor 1.0 changes no double, so the
    // intercept's row and column hold the same sums fsum(curvature_i·x_ia):
    // the row repeats the column's entries (their steps still counted). Two
    // features a < c give (a, c) and (c, a) the same sum too when every
    // product (curvature_i·x_ia)·x_ic is the double (curvature_i·x_ic)·x_ia,
    // as it is whenever x_ia or x_ic is a power of two or they are equal.
    std::array<bool, (linear_support::kLogisticFitMaxColumns + 1) * (linear_support::kLogisticFitMaxColumns + 1)>
        mirrored{};
    for (std::size_t a = 0; a <= d; ++a) {
        for (std::size_t c = 0; c <= d; ++c) {
            TRY_STATUS(zv::work_steps(2 * n + 2));
            if ((a == d && c < d) || (c < a && mirrored[c * (d + 1) + a])) {
                system[a * width + c] = system[c * width + a];
                continue;
            }
            for (std::size_t i = 0; i < n; ++i) {
                const double weighted = a < d ? fit.curvature[i] * fit.X[i * d + a] : fit.curvature[i];
                terms[i] = c < d ? weighted * fit.X[i * d + c] : weighted;
            }
            const double delta = (a == c && a < d) ? 1.0 : 0.0;
            system[a * width + c] = delta + C * TRY(exact_sum(terms));
            if (a < c && c < d) {
                bool same = true;
                for (std::size_t i = 0; i < n && same; ++i) {
                    const double swapped = (fit.curvature[i] * fit.X[i * d + c]) * fit.X[i * d + a];
                    same = std::bit_cast<std::uint64_t>(swapped) == std::bit_cast<std::uint64_t>(terms[i]);
                }
                mirrored[a * (d + 1) + c] = same;
            }
        }
    }
    // Curvatures of huge features overflow to inf rather than failing; the
    // solve's pivot test, relative to the largest entry, then refuses the
    // system as singular. Errors the sums do raise (an overflow of finite
    // partial sums) are not refusals and pass up unchanged.
    return solve_float_doubles(std::move(system), d + 1);
}

// The objective at the fitted point, 0.5·fsum(w_j²) + C·fsum(loss_i) with
// z_i = fsum(x_ij·w_j) + b: all scores first, then the penalty, then the
// losses. Each +, −, · and the comparison of max(z_i, 0.0) counts the work
// step the runtime's operation on Floats counts, and C is multiplied as the
// value given. The scores are the ones logistic_fit_scores has just formed
// at theta (the same doubles, so their sums cannot fail now).
Result<double> logistic_fit_objective(LogisticFit& fit, const Doubles& theta, const RuntimeValue& C) {
    TRY_STATUS(zv::work_steps(fit.n * (fit.d + 1) + fit.d));
    fit.products.resize(fit.d);
    for (std::size_t j = 0; j < fit.d; ++j) fit.products[j] = theta[j] * theta[j];
    const double squares = TRY(exact_sum(fit.products));
    TRY_STATUS(zv::work_step());
    const double penalty = 0.5 * squares;
    // Per sample: the comparison, z·y, the difference and the sum.
    TRY_STATUS(zv::work_steps(4 * fit.n));
    for (std::size_t i = 0; i < fit.n; ++i) fit.terms[i] = logistic_loss_term(fit.z[i], fit.y[i]);
    const RuntimeValue loss = TRY(zv::value_mul(C, zv::float_value(TRY(exact_sum(fit.terms)))));
    TRY_STATUS(zv::work_step());
    return penalty + loss.as_float();
}

}  // namespace ml_logistic_regression_fit_impl

// Inputs in declared order: X, y, C. Gives {"w": [...], "b", "objective",
// "train_accuracy"} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_logistic_regression_fit(std::vector<RuntimeValue> args) {
    using ml_logistic_regression_fit_impl::Doubles;
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& C = args[2];
    const RuntimeValue Xs = TRY(read_matrix("X", args[0], 2, 1));
    const RuntimeValue ys = TRY(read_number_vector("y", args[1], 1));
    TRY_STATUS(
        ensure(zv::values_equal(TRY(zv::value_len(ys)), TRY(zv::value_len(Xs))), "y needs one label per row of X"));
    // Every label equal to 0 or 1 (so −0.0 is a 0), and both present.
    const Doubles labels = shortcuts::floats_of(ys);
    const bool binary = std::all_of(labels.begin(), labels.end(), [](double v) { return v == 0.0 || v == 1.0; });
    const std::size_t ones = static_cast<std::size_t>(std::count(labels.begin(), labels.end(), 1.0));
    TRY_STATUS(ensure(binary && ones > 0 && ones < labels.size(), "labels must be 0 and 1, both present"));
    TRY_STATUS(require_finite("C", C));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), C)), "C (inverse regularisation strength) must be positive"));

    // The readers give rectangular lists of Floats.
    ml_logistic_regression_fit_impl::LogisticFit fit;
    const Row rows = shortcuts::items_of(Xs);
    for (const RuntimeValue& row : rows) shortcuts::append_floats(row, fit.X);
    fit.n = rows.size();
    fit.d = fit.X.size() / fit.n;
    TRY_STATUS(linear_support::require_columns_at_most(fit.d, linear_support::kLogisticFitMaxColumns));
    fit.y = labels;
    fit.C = TRY(zv::value_to_float(C));
    const std::size_t n = fit.n;
    const std::size_t d = fit.d;
    for (Doubles* buffer : {&fit.z, &fit.p, &fit.r, &fit.curvature, &fit.terms}) buffer->resize(n);
    fit.products.reserve(d);

    Doubles theta(d + 1, 0.0);
    bool converged = false;
    for (int it = 0; it < ml_logistic_regression_fit_impl::kLogisticFitMaxIterations && !converged; ++it) {
        const Doubles step = TRY(ml_logistic_regression_fit_impl::logistic_fit_step(fit, theta));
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

    TRY_STATUS(ml_logistic_regression_fit_impl::logistic_fit_scores(fit, theta));
    TRY_STATUS(zv::work_steps(n));
    std::int64_t correct = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if ((0.0 < fit.z[i]) == (fit.y[i] == 1.0)) ++correct;
    }
    // The count is the sum of a 1 for every hit, one addition each.
    TRY_STATUS(zv::work_steps(static_cast<std::uint64_t>(correct)));
    const std::optional<zv::SmallRational> accuracy =
        zv::small_div({correct, 1}, {static_cast<std::int64_t>(n), 1});
    const RuntimeValue train_accuracy =
        accuracy ? zv::fraction_value(*accuracy)
                 : TRY(zv::value_fraction(zv::int_value(correct), linear_support::size_value(n)));

    const RuntimeValue objective =
        zv::float_value(TRY(ml_logistic_regression_fit_impl::logistic_fit_objective(fit, theta, C)));
    const RuntimeValue weights = zv::float_list_value(std::span<const double>(theta.data(), d));
    return finalise_outputs(shortcuts::named_dict({{"w", weights},
                                                   {"b", zv::float_value(theta[d])},
                                                   {"objective", objective},
                                                   {"train_accuracy", train_accuracy}}));
}

DispatchEntry ml_logistic_regression_fit_entry() {
    return {.key = "ml_logistic_regression_fit", .computation = &ml_logistic_regression_fit, .inputs = {"X", "y", "C"}};
}

}  // namespace orbista
