// The cyclic Jacobi eigen-decomposition on runtime values, the component sort
// key and the sign rule of a principal direction. Every product, sum, root and
// comparison is the runtime's operation of that name, so the results are the
// IEEE results of the stated order of operations, and every step counts
// against the thread's work budget.
#include <orbista/procedures/dimensionality_reduction/jacobi_eigen.hpp>

#include <orbista/framework/shared_readers.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace jacobi_eigen_impl {

using JacobiMatrix = std::vector<std::vector<RuntimeValue>>;

// The entry at (row, column), or the runtime's Index error for a short row.
Result<RuntimeValue> jacobi_entry(const JacobiMatrix& m, std::size_t row, std::size_t column) {
    if (row >= m.size() || column >= m[row].size()) return zv::index_error();
    return m[row][column];
}

// Sum of squares of the entries selected by `wanted(i, j)`, exactly rounded.
template <class Wanted>
Result<RuntimeValue> jacobi_sum_of_squares(const JacobiMatrix& a, std::size_t n, Wanted wanted) {
    const RuntimeValue two = zv::int_value(2);
    std::vector<RuntimeValue> squares;
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t j = 0; j < n; ++j)
            if (wanted(i, j)) squares.push_back(TRY(zv::value_pow(TRY(jacobi_entry(a, i, j)), two)));
    return zv::value_fsum(zv::list_value(std::move(squares)));
}

Result<bool> jacobi_converged(const JacobiMatrix& a, std::size_t n) {
    const RuntimeValue off = TRY(jacobi_sum_of_squares(a, n, [](std::size_t i, std::size_t j) { return i != j; }));
    const RuntimeValue diag = TRY(jacobi_sum_of_squares(a, n, [](std::size_t i, std::size_t j) { return i == j; }));
    const std::array<RuntimeValue, 2> candidates{diag, zv::float_value(1e-300)};
    const RuntimeValue floor = TRY(zv::value_min_max(candidates, true));
    const RuntimeValue bound = TRY(zv::value_mul(zv::float_value(1e-34), floor));
    return zv::value_le(off, bound);
}

// (c·x − s·y, s·x + c·y) from the two old values.
Result<std::pair<RuntimeValue, RuntimeValue>> jacobi_rotate(const RuntimeValue& c, const RuntimeValue& s,
                                                            const RuntimeValue& x, const RuntimeValue& y) {
    RuntimeValue first = TRY(zv::value_sub(TRY(zv::value_mul(c, x)), TRY(zv::value_mul(s, y))));
    RuntimeValue second = TRY(zv::value_add(TRY(zv::value_mul(s, x)), TRY(zv::value_mul(c, y))));
    return std::pair{std::move(first), std::move(second)};
}

// One rotation annihilating (p, q): columns of a, then rows of a, then the
// columns of V.
zv::Status jacobi_rotate_pair(JacobiMatrix& a, JacobiMatrix& v, std::size_t n, std::size_t p, std::size_t q) {
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue apq = TRY(jacobi_entry(a, p, q));
    const RuntimeValue theta = TRY(zv::value_truediv(
        TRY(zv::value_sub(TRY(jacobi_entry(a, q, q)), TRY(jacobi_entry(a, p, p)))),
        TRY(zv::value_mul(zv::int_value(2), apq))));
    const RuntimeValue root_theta =
        TRY(zv::math_call("sqrt", TRY(zv::value_add(TRY(zv::value_mul(theta, theta)), one))));
    const RuntimeValue t = TRY(zv::value_truediv(TRY(zv::value_copysign(zv::float_value(1.0), theta)),
                                                 TRY(zv::value_add(TRY(zv::value_abs(theta)), root_theta))));
    const RuntimeValue c = TRY(zv::value_truediv(
        one, TRY(zv::math_call("sqrt", TRY(zv::value_add(TRY(zv::value_mul(t, t)), one))))));
    const RuntimeValue s = TRY(zv::value_mul(t, c));
    for (std::size_t k = 0; k < n; ++k) {
        auto [x, y] = TRY(jacobi_rotate(c, s, TRY(jacobi_entry(a, k, p)), TRY(jacobi_entry(a, k, q))));
        a[k][p] = std::move(x);
        a[k][q] = std::move(y);
    }
    for (std::size_t k = 0; k < n; ++k) {
        auto [x, y] = TRY(jacobi_rotate(c, s, TRY(jacobi_entry(a, p, k)), TRY(jacobi_entry(a, q, k))));
        a[p][k] = std::move(x);
        a[q][k] = std::move(y);
    }
    for (std::size_t k = 0; k < n; ++k) {
        auto [x, y] = TRY(jacobi_rotate(c, s, v[k][p], v[k][q]));
        v[k][p] = std::move(x);
        v[k][q] = std::move(y);
    }
    return {};
}

// The Function value of one captured vector and a per-index key.
template <class Key>
RuntimeValue jacobi_index_key(const RuntimeValue& captured, Key key) {
    return zv::function_value([captured, key](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.empty()) return zv::none_value();
        return key(captured, args[0]);
    });
}

}  // namespace jacobi_eigen_impl

Result<RuntimeValue> jacobi_eigen(const RuntimeValue& matrix) {
    const std::size_t n = static_cast<std::size_t>(TRY(zv::value_to_i64(TRY(zv::value_len(matrix)))));
    jacobi_eigen_impl::JacobiMatrix a;
    a.reserve(n);
    for (const RuntimeValue& row : TRY(zv::iterate_value(matrix))) a.push_back(TRY(zv::iterate_value(row)));
    jacobi_eigen_impl::JacobiMatrix v(n, std::vector<RuntimeValue>(n, zv::float_value(0.0)));
    for (std::size_t i = 0; i < n; ++i) v[i][i] = zv::float_value(1.0);

    const RuntimeValue zero = zv::int_value(0);
    for (int sweep = 0; sweep < kJacobiSweepLimit; ++sweep) {
        if (TRY(jacobi_eigen_impl::jacobi_converged(a, n))) break;
        for (std::size_t p = 0; p + 1 < n; ++p) {
            for (std::size_t q = p + 1; q < n; ++q) {
                // Only an exact zero is skipped; a tiny entry is still rotated.
                if (zv::values_equal(TRY(jacobi_eigen_impl::jacobi_entry(a, p, q)), zero)) continue;
                TRY_STATUS(jacobi_eigen_impl::jacobi_rotate_pair(a, v, n, p, q));
            }
        }
    }

    std::vector<RuntimeValue> eigenvalues;
    eigenvalues.reserve(n);
    for (std::size_t i = 0; i < n; ++i) eigenvalues.push_back(TRY(jacobi_eigen_impl::jacobi_entry(a, i, i)));
    std::vector<RuntimeValue> rows;
    rows.reserve(n);
    for (auto& row : v) rows.push_back(zv::list_value(std::move(row)));
    return zv::tuple_value({zv::list_value(std::move(eigenvalues)), zv::list_value(std::move(rows))});
}

RuntimeValue component_order_key(const RuntimeValue& eigenvalues) {
    return jacobi_eigen_impl::jacobi_index_key(
        eigenvalues, [](const RuntimeValue& values, const RuntimeValue& i) -> Result<RuntimeValue> {
            return zv::value_neg(TRY(zv::value_getitem(values, i)));
        });
}

RuntimeValue component_magnitude_key(const RuntimeValue& v) {
    return jacobi_eigen_impl::jacobi_index_key(
        v, [](const RuntimeValue& vector, const RuntimeValue& i) -> Result<RuntimeValue> {
            RuntimeValue magnitude = TRY(zv::value_abs(TRY(zv::value_getitem(vector, i))));
            return zv::tuple_value({std::move(magnitude), TRY(zv::value_neg(i))});
        });
}

Result<RuntimeValue> orient_component(const RuntimeValue& v) {
    const std::int64_t n = TRY(zv::value_to_i64(TRY(zv::value_len(v))));
    const RuntimeValue indices = zv::list_value(range_list(1, 0, n));
    const RuntimeValue best = TRY(zv::value_max_by_key(indices, component_magnitude_key(v)));
    std::vector<RuntimeValue> entries = TRY(zv::iterate_value(v));
    if (TRY(zv::value_lt(TRY(zv::value_getitem(v, best)), zv::int_value(0)))) {
        for (RuntimeValue& entry : entries) entry = TRY(zv::value_neg(entry));
    }
    return zv::list_value(std::move(entries));
}

}  // namespace orbista
