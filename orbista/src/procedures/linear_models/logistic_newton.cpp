// The Newton step's float solve and the logistic objective. The solve pivots
// on the largest magnitude and tests the pivot against a threshold relative
// to the largest entry, so that scaling the Hessian never creates or removes
// a rejection; the objective is written so that exp never sees a positive
// argument.
#include <orbista/procedures/linear_models/logistic_newton.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>
#include <orbista/framework/exact_sum.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

namespace logistic_newton_impl {

// max(a, b) by the runtime: the first on ties (and whenever b does not
// compare greater).
Result<RuntimeValue> newton_max_of_two(const RuntimeValue& a, const RuntimeValue& b) {
    const RuntimeValue pair[] = {a, b};
    return zv::value_min_max(std::span<const RuntimeValue>(pair), true);
}

// a / b as the runtime's Floats divide: a division by zero fails as there.
Result<double> newton_divide(double a, double b) {
    if (b == 0.0) return TRY(zv::value_truediv(zv::float_value(a), zv::float_value(b))).as_float();
    TRY_STATUS(zv::work_step());
    return a / b;
}

}  // namespace logistic_newton_impl

Result<std::vector<double>> solve_float_doubles(std::vector<double> M, std::size_t n) {
    using logistic_newton_impl::newton_divide;
    const std::size_t width = n + 1;
    const auto at = [&M, width](std::size_t r, std::size_t c) -> double& { return M[r * width + c]; };

    // The largest |entry| of the matrix, the first of equal ones (one
    // comparison each after the first); 1.0 for an empty or zero matrix.
    double scale = 1.0;
    if (n > 0) {
        TRY_STATUS(zv::work_steps(n * n - 1));
        scale = std::fabs(at(0, 0));
        for (std::size_t r = 0; r < n; ++r) {
            for (std::size_t c = 0; c < n; ++c) {
                if (scale < std::fabs(at(r, c))) scale = std::fabs(at(r, c));
            }
        }
    }
    if (scale == 0.0) scale = 1.0;
    TRY_STATUS(zv::work_step());
    const double threshold = 1e-12 * scale;

    for (std::size_t col = 0; col < n; ++col) {
        // The row of largest magnitude, the earliest of equal ones.
        TRY_STATUS(zv::work_steps(n - col - 1));
        std::size_t p = col;
        double best = std::fabs(at(col, col));
        for (std::size_t r = col + 1; r < n; ++r) {
            if (best < std::fabs(at(r, col))) {
                p = r;
                best = std::fabs(at(r, col));
            }
        }
        // A pivot of exactly the threshold is usable; a NaN pivot fails the
        // test as well as a small one.
        TRY_STATUS(zv::work_step());
        TRY_STATUS(ensure(threshold <= std::fabs(at(p, col)), kSingularSystemMessage));
        if (p != col) {
            for (std::size_t c = 0; c < width; ++c) std::swap(at(p, c), at(col, c));
        }
        for (std::size_t r = col + 1; r < n; ++r) {
            const double f = TRY(newton_divide(at(r, col), at(col, col)));
            if (f == 0.0) continue;
            TRY_STATUS(zv::work_steps(2 * (width - col)));
            for (std::size_t c = col; c < width; ++c) at(r, c) = at(r, c) - f * at(col, c);
        }
    }

    std::vector<double> x(n, 0.0);
    std::vector<double> products;
    products.reserve(n);
    for (std::size_t i = n; i-- > 0;) {
        products.clear();
        TRY_STATUS(zv::work_steps(n - 1 - i));
        for (std::size_t j = i + 1; j < n; ++j) products.push_back(at(i, j) * x[j]);
        const double s = TRY(exact_sum(products));
        TRY_STATUS(zv::work_step());
        x[i] = TRY(newton_divide(at(i, n) - s, at(i, i)));
    }
    return x;
}

Result<RuntimeValue> solve_float_system(const RuntimeValue& A, const RuntimeValue& rhs) {
    const Rows rows = linear_support::rows_of(A);
    const std::size_t n = rows.size();
    std::vector<double> M;
    M.reserve(n * (n + 1));
    for (std::size_t i = 0; i < n; ++i) {
        // A row of another length breaks the caller's contract.
        if (rows[i].size() != n) return zv::index_error();
        for (const RuntimeValue& entry : rows[i]) M.push_back(TRY(zv::value_to_float(entry)));
        M.push_back(TRY(zv::value_to_float(TRY(zv::value_getitem(rhs, linear_support::size_value(i))))));
    }
    const std::vector<double> x = TRY(solve_float_doubles(std::move(M), n));
    return zv::float_list_value(x);
}

Result<RuntimeValue> logistic_objective(const RuntimeValue& X, const RuntimeValue& y, const RuntimeValue& w,
                                        const RuntimeValue& b, const RuntimeValue& C) {
    const Rows rows = linear_support::rows_of(X);
    const Row weights = shortcuts::items_of(w);
    const Row labels = shortcuts::items_of(y);

    Row scores;
    scores.reserve(rows.size());
    for (const Row& row : rows) {
        const std::size_t terms = std::min(row.size(), weights.size());
        Row products;
        products.reserve(terms);
        for (std::size_t j = 0; j < terms; ++j) products.push_back(TRY(zv::value_mul(row[j], weights[j])));
        scores.push_back(TRY(zv::value_add(TRY(linear_support::float_sum(std::move(products))), b)));
    }

    Row squares;
    squares.reserve(weights.size());
    for (const RuntimeValue& wj : weights) squares.push_back(TRY(zv::value_mul(wj, wj)));
    const RuntimeValue penalty =
        TRY(zv::value_mul(zv::float_value(0.5), TRY(linear_support::float_sum(std::move(squares)))));

    const RuntimeValue zero = zv::float_value(0.0);
    const std::size_t pairs = std::min(scores.size(), labels.size());
    Row losses;
    losses.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i) {
        const RuntimeValue& z = scores[i];
        const RuntimeValue m = TRY(logistic_newton_impl::newton_max_of_two(z, zero));
        const RuntimeValue zy = TRY(zv::value_mul(z, labels[i]));
        const RuntimeValue difference = TRY(zv::value_sub(m, zy));
        const RuntimeValue negated = TRY(zv::value_neg(TRY(zv::value_abs(z))));
        const RuntimeValue softplus = TRY(zv::math_call("log1p", TRY(zv::math_call("exp", negated))));
        losses.push_back(TRY(zv::value_add(difference, softplus)));
    }
    const RuntimeValue loss = TRY(zv::value_mul(C, TRY(linear_support::float_sum(std::move(losses)))));
    return zv::value_add(penalty, loss);
}

}  // namespace orbista
