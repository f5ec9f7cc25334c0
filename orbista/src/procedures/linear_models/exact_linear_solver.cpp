// Gauss-Jordan elimination with exact values and least squares through the
// normal equations. Exactness is the point: a pivot is any non-zero entry
// (no magnitude search is needed when nothing rounds), singularity is an
// exact zero column, and the solution is the exact one for the exact binary
// values of the inputs. The elimination runs on integers rather than on
// Fractions: the same pivots and the same exact solution, without reducing
// every intermediate entry by a gcd.
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <gmp.h>

#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

namespace exact_linear_solver_impl {

// A row of Fractions times the least common multiple of their denominators.
std::vector<zv::BigInteger> integer_row(const Row& fractions) {
    zv::BigInteger scale = 1;
    for (const RuntimeValue& q : fractions) mpz_lcm(scale.get_mpz_t(), scale.get_mpz_t(), q.as_fraction().get_den_mpz_t());
    std::vector<zv::BigInteger> integers;
    integers.reserve(fractions.size());
    for (const RuntimeValue& q : fractions) {
        zv::BigInteger factor;
        mpz_divexact(factor.get_mpz_t(), scale.get_mpz_t(), q.as_fraction().get_den_mpz_t());
        integers.push_back(q.as_fraction().get_num() * factor);
    }
    return integers;
}

}  // namespace exact_linear_solver_impl

Result<RuntimeValue> solve_linear_system(const RuntimeValue& A, const RuntimeValue& b) {
    const Rows rows = linear_support::rows_of(A);
    const std::size_t n = rows.size();

    // The augmented matrix of exact values, each row scaled to integers by
    // the least common multiple of its denominators (a row's scale changes
    // neither the solution nor which entries are zero).
    integer_least_squares::IntegerMatrix M(n, n + 1);
    for (std::size_t i = 0; i < n; ++i) {
        // A row of another length breaks the caller's contract; it surfaces
        // as the runtime's index error instead of a read past the end.
        if (rows[i].size() != n) return zv::index_error();
        Row augmented;
        augmented.reserve(n + 1);
        for (const RuntimeValue& entry : rows[i]) augmented.push_back(TRY(linear_support::exact_value(entry)));
        augmented.push_back(TRY(linear_support::exact_value(TRY(zv::value_getitem(b, linear_support::size_value(i))))));
        std::vector<zv::BigInteger> integers = exact_linear_solver_impl::integer_row(augmented);
        std::move(integers.begin(), integers.end(), M.entries.begin() + static_cast<std::ptrdiff_t>(i * (n + 1)));
    }

    // Gauss-Jordan elimination in the fraction-free form: with the previous
    // pivot as exact divisor every entry stays an integer (a minor of the
    // matrix), the entries are those of elimination on Fractions times
    // non-zero factors, so the same entry is zero, the same pivot is chosen
    // and the same column is found singular; the work counted is that of
    // the elimination on Fractions.
    zv::BigInteger last_pivot;
    TRY(integer_least_squares::eliminate(M, last_pivot));

    // Every diagonal entry is now the last pivot: x_i = M[i][n] / M[i][i].
    std::vector<RuntimeValue> x;
    x.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        TRY_STATUS(zv::work_step());
        x.push_back(zv::fraction_value(zv::rational_from_parts(M.at(i, n), last_pivot)));
    }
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
        for (const RuntimeValue& entry : row) z.push_back(TRY(linear_support::exact_value(entry)));
        // Rows shorter than the first break the caller's contract.
        if (z.size() < p + 1) return zv::index_error();
        Z.push_back(std::move(z));
    }
    const std::vector<RuntimeValue> targets = shortcuts::items_of(y);
    const std::size_t pairs = std::min(Z.size(), targets.size());
    std::vector<RuntimeValue> exact_targets;
    exact_targets.reserve(pairs);
    for (std::size_t r = 0; r < pairs; ++r) exact_targets.push_back(TRY(linear_support::exact_value(targets[r])));

    // G[a][c] = sum over the rows of Z[r][a]·Z[r][c], taken column by column.
    Rows columns;
    columns.reserve(p + 1);
    for (std::size_t a = 0; a <= p; ++a) columns.push_back(shortcuts::column_of(Z, a));
    std::vector<RuntimeValue> G;
    G.reserve(p + 1);
    for (std::size_t a = 0; a <= p; ++a) {
        std::vector<RuntimeValue> row;
        row.reserve(p + 1);
        for (std::size_t c = 0; c <= p; ++c) row.push_back(TRY(exact_sums::dot(columns[a], columns[c])));
        G.push_back(zv::list_value(std::move(row)));
    }
    std::vector<RuntimeValue> h;
    h.reserve(p + 1);
    for (std::size_t a = 0; a <= p; ++a) h.push_back(TRY(exact_sums::dot(columns[a], exact_targets)));

    const std::vector<RuntimeValue> beta =
        shortcuts::items_of(TRY(solve_linear_system(zv::list_value(std::move(G)), zv::list_value(std::move(h)))));
    std::vector<RuntimeValue> weights(beta.begin() + 1, beta.end());
    return zv::tuple_value({zv::list_value(std::move(weights)), beta[0]});
}

}  // namespace orbista
