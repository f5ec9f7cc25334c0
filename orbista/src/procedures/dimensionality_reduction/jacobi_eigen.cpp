// The cyclic Jacobi eigen-decomposition on runtime values, the component sort
// key and the sign rule of a principal direction. Every product, sum, root and
// comparison is the runtime's operation of that name, so the results are the
// IEEE results of the stated order of operations, and every step counts
// against the thread's work budget.
#include <orbista/procedures/dimensionality_reduction/jacobi_eigen.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/shared_readers.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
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

// Below this magnitude every square, every sum of squares and every rotated
// entry of a matrix of order at most 8 stays finite (the rotations keep the
// sum of the squares), and no angle meets 0/0 or inf/inf.
constexpr double kJacobiPlainLargest = 1e150;

// A square matrix of Floats of moderate size: the stop tests and rotations
// are the same IEEE operations in the same order on the doubles themselves
// (a square as the runtime's power forms it, the correctly rounded sum), with
// a work step for each counted runtime operation they stand for, so that a
// work limit stops them as it stops the runtime.
class JacobiOfDoubles {
    // Row-major n x n entries in fixed arrays: the order is at most 8.
    using Entries = std::array<double, 64>;

public:
    static std::optional<JacobiOfDoubles> of(const JacobiMatrix& a, std::size_t n) {
        if (n > 8) return std::nullopt;
        std::array<double, 64> entries{};
        for (std::size_t i = 0; i < n; ++i) {
            if (a[i].size() != n) return std::nullopt;
            for (std::size_t j = 0; j < n; ++j) {
                if (!a[i][j].is(zv::ValueKind::Float)) return std::nullopt;
                entries[i * n + j] = a[i][j].as_float();
            }
        }
        return of(std::span<const double>(entries.data(), n * n), n);
    }

    static std::optional<JacobiOfDoubles> of(std::span<const double> entries, std::size_t n) {
        if (n > 8 || entries.size() != n * n) return std::nullopt;
        JacobiOfDoubles m(n);
        for (std::size_t at = 0; at < entries.size(); ++at) {
            if (!(std::fabs(entries[at]) <= kJacobiPlainLargest)) return std::nullopt;
            m.a_[at] = entries[at];
        }
        return m;
    }

    // Rounding usually brings the matrix to a state that a whole sweep
    // leaves bit for bit unchanged, long before the sweep limit. Every later
    // sweep would start from that same state, fail the same stop test and
    // repeat the same rotations, so the result is that state; only the work
    // steps of the sweeps left are still counted.
    zv::Status run() {
        for (int sweep = 0; sweep < kJacobiSweepLimit; ++sweep) {
            if (TRY(converged())) break;
            const Entries a_before = a_;
            const Entries v_before = v_;
            std::uint64_t steps = kStopTestSteps;
            for (std::size_t p = 0; p + 1 < n_; ++p) {
                for (std::size_t q = p + 1; q < n_; ++q) {
                    if (at(p, q) == 0.0) continue;
                    TRY_STATUS(rotate(p, q));
                    steps += rotation_steps();
                }
            }
            if (same_bits(a_, a_before) && same_bits(v_, v_before)) {
                const auto sweeps_left = static_cast<std::uint64_t>(kJacobiSweepLimit - sweep - 1);
                return zv::work_steps(sweeps_left * steps);
            }
        }
        return {};
    }

    JacobiDecomposition decomposition() const {
        JacobiDecomposition result;
        result.order = n_;
        for (std::size_t i = 0; i < n_; ++i) result.eigenvalues[i] = at(i, i);
        result.vectors = v_;
        return result;
    }

private:
    explicit JacobiOfDoubles(std::size_t n) : n_(n) {
        for (std::size_t i = 0; i < n; ++i) v_[i * n + i] = 1.0;
    }

    // A comparison for the maximum, the product and the comparison with it.
    static constexpr std::uint64_t kStopTestSteps = 3;

    // theta 3, its root 2, t 2, c 3, s 1; then 6 for each pair of entries in
    // each of the three passes.
    std::uint64_t rotation_steps() const { return 11 + 18 * static_cast<std::uint64_t>(n_); }

    bool same_bits(const Entries& x, const Entries& y) const {
        return std::memcmp(x.data(), y.data(), n_ * n_ * sizeof(double)) == 0;
    }

    double& at(std::size_t i, std::size_t j) { return a_[i * n_ + j]; }
    double at(std::size_t i, std::size_t j) const { return a_[i * n_ + j]; }

    zv::Result<double> sum_of_squares(bool diagonal) const {
        std::array<double, 64> squares{};
        std::size_t count = 0;
        for (std::size_t i = 0; i < n_; ++i)
            for (std::size_t j = 0; j < n_; ++j)
                if ((i == j) == diagonal) squares[count++] = std::pow(at(i, j), 2.0);
        return exact_sum(std::span<const double>(squares.data(), count));
    }

    // off <= 1e-34 * max(diag, 1e-300), off and diag the correctly rounded
    // sums of the squares. Their plain sums differ from them by far less than
    // kPlainSumSlack relatively (the terms are not negative), so when the
    // plain sums decide the test by more than that, so do the exact ones.
    zv::Result<bool> converged() const {
        if (const std::optional<bool> decided = plainly_converged()) {
            TRY_STATUS(zv::work_steps(kStopTestSteps));
            return *decided;
        }
        const double off = TRY(sum_of_squares(false));
        const double diag = TRY(sum_of_squares(true));
        TRY_STATUS(zv::work_steps(kStopTestSteps));
        const double floor = diag < 1e-300 ? 1e-300 : diag;
        return off <= 1e-34 * floor;
    }

    static constexpr double kPlainSumSlack = 1e-12;

    std::optional<bool> plainly_converged() const {
        double off = 0.0;
        double diag = 0.0;
        for (std::size_t i = 0; i < n_; ++i) {
            for (std::size_t j = 0; j < n_; ++j) {
                const double square = at(i, j) * at(i, j);
                (i == j ? diag : off) += square;
            }
        }
        // Far from the floor, where 1e-34 times the diagonal sum is a normal
        // double.
        if (!(diag * (1.0 - kPlainSumSlack) >= 1e-250)) return std::nullopt;
        const double least_bound = 1e-34 * (diag * (1.0 - kPlainSumSlack)) * (1.0 - kPlainSumSlack);
        const double greatest_bound = 1e-34 * (diag * (1.0 + kPlainSumSlack)) * (1.0 + kPlainSumSlack);
        if (off * (1.0 + kPlainSumSlack) < least_bound) return true;
        if (off * (1.0 - kPlainSumSlack) > greatest_bound) return false;
        return std::nullopt;
    }

    zv::Status rotate(std::size_t p, std::size_t q) {
        TRY_STATUS(zv::work_steps(rotation_steps()));
        const double theta = (at(q, q) - at(p, p)) / (2.0 * at(p, q));
        const double t = std::copysign(1.0, theta) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
        const double c = 1.0 / std::sqrt(t * t + 1.0);
        const double s = t * c;
        for (std::size_t k = 0; k < n_; ++k) {
            const double x = at(k, p);
            const double y = at(k, q);
            at(k, p) = c * x - s * y;
            at(k, q) = s * x + c * y;
        }
        for (std::size_t k = 0; k < n_; ++k) {
            const double x = at(p, k);
            const double y = at(q, k);
            at(p, k) = c * x - s * y;
            at(q, k) = s * x + c * y;
        }
        for (std::size_t k = 0; k < n_; ++k) {
            const double x = v_[k * n_ + p];
            const double y = v_[k * n_ + q];
            v_[k * n_ + p] = c * x - s * y;
            v_[k * n_ + q] = s * x + c * y;
        }
        return {};
    }

    std::size_t n_;
    Entries a_{};
    Entries v_{};
};

// The Function value of one captured vector and a per-index key.
template <class Key>
RuntimeValue jacobi_index_key(const RuntimeValue& captured, Key key) {
    return zv::function_value([captured, key](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.empty()) return zv::none_value();
        return key(captured, args[0]);
    });
}

// The (eigenvalues, V) tuple of a decomposition.
RuntimeValue decomposition_value(const JacobiDecomposition& d) {
    std::vector<RuntimeValue> eigenvalues;
    std::vector<RuntimeValue> rows;
    for (std::size_t i = 0; i < d.order; ++i) {
        eigenvalues.push_back(zv::float_value(d.eigenvalues[i]));
        std::vector<RuntimeValue> row;
        for (std::size_t j = 0; j < d.order; ++j) row.push_back(zv::float_value(d.vectors[i * d.order + j]));
        rows.push_back(zv::list_value(std::move(row)));
    }
    return zv::tuple_value({zv::list_value(std::move(eigenvalues)), zv::list_value(std::move(rows))});
}

}  // namespace jacobi_eigen_impl

Result<std::optional<JacobiDecomposition>> jacobi_eigen_of_doubles(std::span<const double> matrix, std::size_t order) {
    std::optional<jacobi_eigen_impl::JacobiOfDoubles> plain = jacobi_eigen_impl::JacobiOfDoubles::of(matrix, order);
    if (!plain) return std::optional<JacobiDecomposition>();
    TRY_STATUS(plain->run());
    return std::optional<JacobiDecomposition>(plain->decomposition());
}

Result<RuntimeValue> jacobi_eigen(const RuntimeValue& matrix) {
    const std::size_t n = static_cast<std::size_t>(TRY(zv::value_to_i64(TRY(zv::value_len(matrix)))));
    jacobi_eigen_impl::JacobiMatrix a;
    a.reserve(n);
    for (const RuntimeValue& row : TRY(zv::iterate_value(matrix))) a.push_back(TRY(zv::iterate_value(row)));
    jacobi_eigen_impl::JacobiMatrix v(n, std::vector<RuntimeValue>(n, zv::float_value(0.0)));
    for (std::size_t i = 0; i < n; ++i) v[i][i] = zv::float_value(1.0);
    if (std::optional<jacobi_eigen_impl::JacobiOfDoubles> plain = jacobi_eigen_impl::JacobiOfDoubles::of(a, n)) {
        TRY_STATUS(plain->run());
        return jacobi_eigen_impl::decomposition_value(plain->decomposition());
    }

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
            // Negated before the tuple: a TRY that returns from inside a braced
            // list would leave the magnitude already moved in undestroyed.
            RuntimeValue negated = TRY(zv::value_neg(i));
            return zv::tuple_value({std::move(magnitude), std::move(negated)});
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
