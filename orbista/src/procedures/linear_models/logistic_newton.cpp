// The Newton step's float solve and the logistic objective. The solve pivots
// on the largest magnitude and tests the pivot against a threshold relative
// to the largest entry, so that scaling the Hessian never creates or removes
// a rejection; the objective is written so that exp never sees a positive
// argument.
#include <orbista/procedures/linear_models/logistic_newton.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <algorithm>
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

}  // namespace logistic_newton_impl

Result<RuntimeValue> solve_float_system(const RuntimeValue& A, const RuntimeValue& rhs) {
    const Rows rows = linear_support::rows_of(A);
    const std::size_t n = rows.size();
    const RuntimeValue zero = zv::int_value(0);

    Rows M;
    M.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A row of another length breaks the caller's contract.
        if (rows[i].size() != n) return zv::index_error();
        Row augmented = rows[i];
        augmented.push_back(TRY(zv::value_getitem(rhs, linear_support::size_value(i))));
        M.push_back(std::move(augmented));
    }

    std::vector<RuntimeValue> magnitudes;
    for (const Row& row : rows) {
        for (const RuntimeValue& entry : row) magnitudes.push_back(TRY(zv::value_abs(entry)));
    }
    RuntimeValue scale = zv::float_value(1.0);
    if (!magnitudes.empty()) {
        const RuntimeValue all[] = {zv::list_value(std::move(magnitudes))};
        scale = TRY(zv::value_min_max(std::span<const RuntimeValue>(all), true));
    }
    if (zv::values_equal(scale, zero)) scale = zv::float_value(1.0);
    const RuntimeValue threshold = TRY(zv::value_mul(zv::float_value(1e-12), scale));

    for (std::size_t col = 0; col < n; ++col) {
        // The candidate rows' magnitudes in index order; the runtime's max
        // keeps the first of equal maxima, so no needless swap happens.
        std::vector<RuntimeValue> candidates;
        for (std::size_t r = col; r < n; ++r) candidates.push_back(linear_support::size_value(r));
        const Rows* working = &M;
        const RuntimeValue pivot_key = zv::function_value(
            [working, col](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
                if (args.empty()) return zv::type_error("the pivot key takes a row index");
                const std::int64_t r = TRY(zv::value_to_i64(args[0]));
                return zv::value_abs((*working)[static_cast<std::size_t>(r)][col]);
            });
        const RuntimeValue chosen = TRY(zv::value_max_by_key(zv::list_value(std::move(candidates)), pivot_key));
        const std::size_t p = static_cast<std::size_t>(TRY(zv::value_to_i64(chosen)));
        // A pivot of exactly the threshold is usable; a NaN pivot fails the
        // test as well as a small one.
        const bool usable = TRY(zv::value_le(threshold, TRY(zv::value_abs(M[p][col]))));
        TRY_STATUS(ensure(usable, kSingularSystemMessage));
        if (p != col) std::swap(M[p], M[col]);
        for (std::size_t r = col + 1; r < n; ++r) {
            const RuntimeValue f = TRY(zv::value_truediv(M[r][col], M[col][col]));
            if (zv::values_equal(f, zero)) continue;
            for (std::size_t c = col; c <= n; ++c) {
                M[r][c] = TRY(zv::value_sub(M[r][c], TRY(zv::value_mul(f, M[col][c]))));
            }
        }
    }

    std::vector<RuntimeValue> x(n, zv::float_value(0.0));
    for (std::size_t i = n; i-- > 0;) {
        std::vector<RuntimeValue> products;
        for (std::size_t j = i + 1; j < n; ++j) products.push_back(TRY(zv::value_mul(M[i][j], x[j])));
        const RuntimeValue s = TRY(linear_support::float_sum(std::move(products)));
        x[i] = TRY(zv::value_truediv(TRY(zv::value_sub(M[i][n], s)), M[i][i]));
    }
    return zv::list_value(std::move(x));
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
