// The lasso's coordinate descent on flat double buffers. Every operation is
// the one IEEE operation the runtime's Floats would perform (products and
// differences rounded one by one, sums exactly rounded as math.fsum gives
// them), and the work steps are those of the same steps on runtime values,
// so the active set, the signs and the steps counted are the same to the
// last bit without a runtime value per operation.
#include "lasso_descent.hpp"

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace orbista::lasso_descent {

using zv::Result;

constexpr int kMaxSweeps = 20000;

// Up to 1000 entries the descent has its 20000 sweeps (about 0.4 s). A larger
// X gets 10000000 / (rows × columns) sweeps, the cost of 10000 sweeps over
// 1000 entries, so that with the exact phase of 40 active columns both runs
// of a request stay within about a second; a descent that has not settled
// by then is refused rather than left to run for many seconds.
constexpr std::size_t kFullSweepEntries = 1000;
constexpr std::size_t kSweepEntries = 10000000;

constexpr std::string_view kUnsettledMessage =
    "the coordinate descent did not settle within the sweeps allowed for an X of this size (10000000 divided by "
    "rows times columns)";

// math.fsum of doubles; its failures (partial sums beyond the doubles, or
// infinities of both signs) are refused with the range message.
Result<double> descent_sum(std::span<const double> terms) {
    const Result<double> sum = exact_sum(terms);
    if (!sum && (sum.error().kind == zv::ErrorKind::Overflow || sum.error().kind == zv::ErrorKind::Value)) {
        return zv::value_error(std::string(kRangeMessage));
    }
    return sum;
}

// The runtime's max of two numbers: the first unless the second compares
// greater (so a NaN first stays, and max(-0.0, 0.0) is -0.0).
double runtime_max(double a, double b) { return a < b ? b : a; }

// The centred data: X column by column, y, and each column's sum of squares.
struct Centred {
    std::vector<double> columns;
    std::vector<double> y;
    std::vector<double> squares;
};

// The column means sum / n (a Float over an Int), X and y less their means,
// the squares x ** 2 by the runtime's float power (whose overflow is refused
// like a sum's) and their sums, with the steps of those operations on values.
Result<Centred> centred_data(std::span<const double> xs, std::span<const double> ys, std::size_t p) {
    const std::size_t n = ys.size();
    const double count = static_cast<double>(n);
    Centred data;
    data.columns.resize(n * p);
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = 0; j < p; ++j) data.columns[j * n + i] = xs[i * p + j];
    }
    std::vector<double> means(p);
    for (std::size_t j = 0; j < p; ++j) {
        const double sum = TRY(descent_sum(std::span<const double>(data.columns).subspan(j * n, n)));
        TRY_STATUS(zv::work_step());
        means[j] = sum / count;
    }
    const double y_sum = TRY(descent_sum(ys));
    TRY_STATUS(zv::work_step());
    const double y_mean = y_sum / count;

    // One difference per entry of X and of y.
    TRY_STATUS(zv::work_steps(n * p + n));
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t i = 0; i < n; ++i) data.columns[j * n + i] = data.columns[j * n + i] - means[j];
    }
    data.y.resize(n);
    for (std::size_t i = 0; i < n; ++i) data.y[i] = ys[i] - y_mean;

    std::vector<double> terms(n);
    data.squares.resize(p);
    for (std::size_t j = 0; j < p; ++j) {
        for (std::size_t i = 0; i < n; ++i) {
            // The runtime's pow, not x * x: the two differ in the last bit
            // for some x, and the compiler would fold pow(x, 2.0) into x * x.
            Result<zv::RuntimeValue> square = zv::float_power(data.columns[j * n + i], 2.0);
            if (!square && square.error().kind == zv::ErrorKind::Overflow) {
                return zv::value_error(std::string(kRangeMessage));
            }
            terms[i] = TRY(square).as_float();
        }
        data.squares[j] = TRY(descent_sum(terms));
    }
    // One comparison 0 < S_j per column.
    TRY_STATUS(zv::work_steps(p));
    TRY_STATUS(ensure(std::all_of(data.squares.begin(), data.squares.end(), [](double s) { return 0.0 < s; }),
                      "a feature is constant"));
    return data;
}

// The sweeps: per coordinate the correlation rho = Σ x_i·(r_i + x_i·w_j),
// the soft threshold and, when w_j moves, the residual update; settled when
// the largest move is within 1e-13 of max(1, largest |w_j|).
Result<ActiveSet> sweeps(const Centred& data, double lambda) {
    const std::size_t n = data.y.size();
    const std::size_t p = data.squares.size();
    const std::size_t allowed_sweeps = n * p <= kFullSweepEntries ? std::size_t{kMaxSweeps} : kSweepEntries / (n * p);
    std::vector<double> w(p, 0.0);
    std::vector<double> r = data.y;
    std::vector<double> terms(n);
    bool settled = false;
    for (std::size_t sweep = 0; sweep < allowed_sweeps && !settled; ++sweep) {
        double largest_change = 0.0;
        for (std::size_t j = 0; j < p; ++j) {
            const double* x = data.columns.data() + j * n;
            // Per term a product, a sum and a product; then |rho| - lambda,
            // its max with 0.0 and the division by S_j.
            TRY_STATUS(zv::work_steps(3 * n + 3));
            const double wj = w[j];
            for (std::size_t i = 0; i < n; ++i) terms[i] = x[i] * (r[i] + x[i] * wj);
            const double rho = TRY(descent_sum(terms));
            const double shrunk = runtime_max(std::fabs(rho) - lambda, 0.0);
            const double w_new = std::copysign(shrunk, rho) / data.squares[j];
            if (w_new == wj) continue;
            // The change, a product and a difference per residual, the max.
            TRY_STATUS(zv::work_steps(2 * n + 2));
            const double change = w_new - wj;
            for (std::size_t i = 0; i < n; ++i) r[i] = r[i] - x[i] * change;
            largest_change = runtime_max(largest_change, std::fabs(change));
            w[j] = w_new;
        }
        // The largest |w_j| (p - 1 comparisons), its max with 1.0, the
        // product with the tolerance and the test.
        TRY_STATUS(zv::work_steps(p + 2));
        double largest_weight = std::fabs(w[0]);
        for (std::size_t j = 1; j < p; ++j) largest_weight = runtime_max(largest_weight, std::fabs(w[j]));
        settled = largest_change <= 1e-13 * runtime_max(1.0, largest_weight);
    }
    // Running out of the 20000 sweeps is no failure; running out of the
    // smaller allowance of a large X is.
    TRY_STATUS(ensure(settled || allowed_sweeps == std::size_t{kMaxSweeps}, kUnsettledMessage));

    ActiveSet active;
    for (std::size_t j = 0; j < p; ++j) {
        if (w[j] == 0.0) continue;
        TRY_STATUS(zv::work_step());
        active.columns.push_back(j);
        active.positive.push_back(0.0 < w[j]);
    }
    return active;
}

Result<ActiveSet> active_set(std::span<const double> xs, std::span<const double> ys, std::size_t p,
                             const zv::RuntimeValue& alpha) {
    const Centred data = TRY(centred_data(xs, ys, p));
    // n·alpha on values: alpha may be an Int, a Float or a Fraction.
    const zv::RuntimeValue lambda = TRY(zv::value_mul(linear_support::size_value(ys.size()), alpha));
    return sweeps(data, TRY(zv::value_to_float(lambda)));
}

}  // namespace orbista::lasso_descent
