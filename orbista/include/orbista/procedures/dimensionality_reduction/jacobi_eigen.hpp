// The symmetric eigen-decomposition behind principal component analysis: the
// cyclic Jacobi method on runtime values, the sort key that orders components
// by descending eigenvalue, and the sign rule of a principal direction
// (largest-magnitude entry positive). None of them validates or rejects; the
// first failing runtime operation's error is returned unchanged.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <span>

namespace orbista {

// At most this many sweeps; reaching the limit is no failure.
inline constexpr int kJacobiSweepLimit = 100;

// The cyclic Jacobi decomposition of a square (symmetric) matrix given as a
// list of rows: the tuple (eigenvalues, V), the eigenvalues the final diagonal
// in index order (unsorted) and column j of V the unit eigenvector of the j-th
// eigenvalue. The argument is never changed. Before each sweep it stops when
// the sum of the squared off-diagonal entries is at most 1e-34 times
// max(sum of the squared diagonal entries, 1e-300); a pair whose upper entry
// is exactly zero is skipped.
zv::Result<zv::RuntimeValue> jacobi_eigen(const zv::RuntimeValue& matrix);

// jacobi_eigen's result for a matrix of doubles, without runtime values.
struct JacobiDecomposition {
    std::size_t order = 0;
    std::array<double, 8> eigenvalues{};
    // Row-major order x order; column j is the eigenvector of eigenvalue j.
    std::array<double, 64> vectors{};
};

// The same decomposition, steps and errors as jacobi_eigen gives for the
// list of rows of these Floats (row-major, order x order), when the order is
// at most 8 and every entry at most 1e150 in magnitude; nullopt otherwise.
zv::Result<std::optional<JacobiDecomposition>> jacobi_eigen_of_doubles(std::span<const double> matrix,
                                                                       std::size_t order);

// The key function over the eigenvalue list: index i maps to -eigenvalues[i],
// so a stable ascending sort by it lists components by descending eigenvalue,
// equal ones in index order.
zv::RuntimeValue component_order_key(const zv::RuntimeValue& eigenvalues);

// The key function over a vector: index i maps to the tuple (|v[i]|, -i), so
// the maximum by it is the lowest index of largest magnitude.
zv::RuntimeValue component_magnitude_key(const zv::RuntimeValue& v);

// A new list equal to `v`, negated entry by entry when its entry of largest
// magnitude (the lowest such index) is negative. An empty vector fails with
// the runtime's "min() arg is an empty sequence".
zv::Result<zv::RuntimeValue> orient_component(const zv::RuntimeValue& v);

}  // namespace orbista
