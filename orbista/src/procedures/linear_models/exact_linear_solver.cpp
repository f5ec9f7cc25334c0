// Gauss-Jordan elimination on Fractions and least squares through the
// normal equations. Exactness is the point: a pivot is any non-zero entry
// (no magnitude search is needed when nothing rounds), singularity is an
// exact zero column, and the solution is the exact one for the exact binary
// values of the inputs.
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> solve_linear_system(const RuntimeValue& A, const RuntimeValue& b) {
    const Rows rows = linear_support::rows_of(A);
    const std::size_t n = rows.size();
    const RuntimeValue zero = zv::int_value(0);

    // The augmented matrix: new rows of Fractions, the right-hand side last.
    Rows M;
    M.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        // A row of another length breaks the caller's contract; it surfaces
        // as the runtime's index error instead of a read past the end.
        if (rows[i].size() != n) return zv::index_error();
        Row augmented;
        augmented.reserve(n + 1);
        for (const RuntimeValue& entry : rows[i]) augmented.push_back(TRY(zv::value_fraction(entry)));
        augmented.push_back(TRY(zv::value_fraction(TRY(zv::value_getitem(b, linear_support::size_value(i))))));
        M.push_back(std::move(augmented));
    }

    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        while (pivot < n && zv::values_equal(M[pivot][col], zero)) ++pivot;
        TRY_STATUS(ensure(pivot < n, kSingularSystemMessage));
        if (pivot != col) std::swap(M[pivot], M[col]);
        for (std::size_t r = 0; r < n; ++r) {
            if (r == col || zv::values_equal(M[r][col], zero)) continue;
            const RuntimeValue factor = TRY(zv::value_truediv(M[r][col], M[col][col]));
            for (std::size_t j = col; j <= n; ++j) {
                M[r][j] = TRY(zv::value_sub(M[r][j], TRY(zv::value_mul(factor, M[col][j]))));
            }
        }
    }

    std::vector<RuntimeValue> x;
    x.reserve(n);
    for (std::size_t i = 0; i < n; ++i) x.push_back(TRY(zv::value_truediv(M[i][n], M[i][i])));
    return zv::list_value(std::move(x));
}

Result<RuntimeValue> normal_equations(const RuntimeValue& X, const RuntimeValue& y) {
    const RuntimeValue first_row = TRY(zv::value_getitem(X, zv::int_value(0)));
    const std::size_t p = shortcuts::items_of(first_row).size();
    const RuntimeValue one = TRY(zv::value_fraction(zv::int_value(1)));

    // The design matrix: the intercept column first.
    Rows Z;
    for (const Row& row : linear_support::rows_of(X)) {
        Row z;
        z.reserve(row.size() + 1);
        z.push_back(one);
        for (const RuntimeValue& entry : row) z.push_back(TRY(to_fraction(entry)));
        // Rows shorter than the first break the caller's contract.
        if (z.size() < p + 1) return zv::index_error();
        Z.push_back(std::move(z));
    }
    const std::vector<RuntimeValue> targets = shortcuts::items_of(y);
    const std::size_t pairs = std::min(Z.size(), targets.size());
    std::vector<RuntimeValue> exact_targets;
    exact_targets.reserve(pairs);
    for (std::size_t r = 0; r < pairs; ++r) exact_targets.push_back(TRY(to_fraction(targets[r])));

    std::vector<RuntimeValue> G;
    G.reserve(p + 1);
    for (std::size_t a = 0; a <= p; ++a) {
        std::vector<RuntimeValue> row;
        row.reserve(p + 1);
        for (std::size_t c = 0; c <= p; ++c) {
            std::vector<RuntimeValue> products;
            products.reserve(Z.size());
            for (const Row& z : Z) products.push_back(TRY(zv::value_mul(z[a], z[c])));
            row.push_back(TRY(shortcuts::exact_sum(std::move(products))));
        }
        G.push_back(zv::list_value(std::move(row)));
    }
    std::vector<RuntimeValue> h;
    h.reserve(p + 1);
    for (std::size_t a = 0; a <= p; ++a) {
        std::vector<RuntimeValue> products;
        products.reserve(pairs);
        for (std::size_t r = 0; r < pairs; ++r) products.push_back(TRY(zv::value_mul(Z[r][a], exact_targets[r])));
        h.push_back(TRY(shortcuts::exact_sum(std::move(products))));
    }

    const std::vector<RuntimeValue> beta =
        shortcuts::items_of(TRY(solve_linear_system(zv::list_value(std::move(G)), zv::list_value(std::move(h)))));
    std::vector<RuntimeValue> weights(beta.begin() + 1, beta.end());
    return zv::tuple_value({zv::list_value(std::move(weights)), beta[0]});
}

}  // namespace orbista
