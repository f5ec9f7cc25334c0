// Least squares with an intercept on integers: every column of the design
// [1 | X] and the targets are whole numbers over one power of two each (the
// doubles' exact binary values), so the normal equations, their fraction-free
// elimination and the residuals stay integers, and only the final errors
// become rationals. Scaling a column by a power of two changes neither the
// fitted values nor the leverages, and scaling the targets scales every
// residual alike, so the errors are the exact ones of the fit on Fractions.
// The elimination is the one of solve_linear_system: the same pivots, the
// same singular column and the same work steps counted.
#pragma once

#include <orbista/framework/deferred_work.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <type_traits>
#include <vector>

namespace orbista::integer_least_squares {

// A row-major matrix of integers: big integers, or 128-bit words on the fast
// road of small values (every step on them checked, see integer_steps).
template <class T>
struct BasicIntegerMatrix {
    std::size_t rows = 0;
    std::size_t columns = 0;
    std::vector<T> entries;

    BasicIntegerMatrix() = default;
    BasicIntegerMatrix(std::size_t r, std::size_t c) : rows(r), columns(c), entries(r * c) {}
    T& at(std::size_t r, std::size_t c) { return entries[r * columns + c]; }
    const T& at(std::size_t r, std::size_t c) const { return entries[r * columns + c]; }
    std::span<const T> row(std::size_t r) const { return {entries.data() + r * columns, columns}; }
};
using IntegerMatrix = BasicIntegerMatrix<zv::BigInteger>;
using WideMatrix = BasicIntegerMatrix<__int128>;

// The work steps of Gauss-Jordan elimination on Fractions with one
// right-hand side for the column `col` of an n × n system whose column has
// `reduced_rows` other rows with a non-zero entry: a division, and a product
// and a difference per entry from the column to the right-hand side.
inline std::uint64_t column_work(std::size_t n, std::size_t col, std::size_t reduced_rows) {
    return static_cast<std::uint64_t>(reduced_rows) * (1 + 2 * (n + 1 - col));
}

// Fraction-free Gauss-Jordan elimination of the n × n block on the left of
// M (n rows, n or more columns; the columns on the right are right-hand
// sides, all carried along). Each column's pivot is the first row at or below
// the diagonal with a non-zero entry; at the end every diagonal entry is
// `last_pivot` (the determinant up to its sign) and each right-hand side
// column holds last_pivot times the solution. Each column counts the work of
// the elimination on Fractions of one right-hand side before it is reduced;
// the result is the total counted, or the singular rejection (after the work
// of the columns before) or the work-limit error.
zv::Result<std::uint64_t> eliminate(IntegerMatrix& M, zv::BigInteger& last_pivot);

// The same elimination on either representation with the work charged
// through `charge`, its total added to `counted`: false when a step on words
// did not fit (the matrix is then spoilt), true when done.
template <class T>
zv::Result<bool> eliminate_on(BasicIntegerMatrix<T>& M, T& last_pivot, WorkCharge& charge, std::uint64_t& counted);

// The least-squares design of Float rows and Float targets: Z (n × p, the
// intercept column of ones first) and y as integers, y's power of two kept.
template <class T>
struct BasicScaledDesign {
    BasicIntegerMatrix<T> Z;
    std::vector<T> y;
    long y_exponent = 0;
};
using ScaledDesign = BasicScaledDesign<zv::BigInteger>;
using WideDesign = BasicScaledDesign<__int128>;

// rows: n Lists of d Floats (as the matrix reader gives them); targets: n
// Floats.
ScaledDesign scaled_design(const std::vector<std::vector<zv::RuntimeValue>>& rows,
                           std::span<const zv::RuntimeValue> targets);

// The same design on words; nullopt when a digit needs more than 62 bits.
std::optional<WideDesign> wide_scaled_design(const std::vector<std::vector<zv::RuntimeValue>>& rows,
                                             std::span<const zv::RuntimeValue> targets);

// The normal equations of the rows begin … end − 1 into M, a zero matrix of
// p rows and p + extra + 1 columns: Σ z_a·z_c on the left, then `extra` zero
// columns, then Σ z_a·y in the last column. False when a word step did not
// fit.
template <class T>
bool normal_equations_into(const BasicScaledDesign<T>& design, std::size_t begin, std::size_t end,
                           BasicIntegerMatrix<T>& M);

// Takes the sums of the rows begin … end − 1 away from M, a matrix of the
// shape normal_equations_into fills with extra = 0. False when a word step
// did not fit.
template <class T>
bool subtract_rows(const BasicScaledDesign<T>& design, std::size_t begin, std::size_t end, BasicIntegerMatrix<T>& M);

// A number as digits · 2^exponent with whole digits: a Float by its exact
// binary value, an Int or a BigInt as itself (the numbers the readers pass).
struct ScaledNumber {
    zv::BigInteger digits;
    long exponent = 0;
};
ScaledNumber scaled_number(const zv::RuntimeValue& v);

// The same on a word: nullopt for a BigInt, a Float whose digits need more
// than 62 bits, or any other kind.
struct WideNumber {
    __int128 digits = 0;
    long exponent = 0;
};
std::optional<WideNumber> wide_scaled_number(const zv::RuntimeValue& v);

// Doubles over one power of two, on either representation.
template <class T>
struct ScaledList {
    std::vector<T> digits;
    long exponent = 0;
};

// The scaled forms on the representation of the target; false when words
// cannot hold them (digits beyond 62 bits, or a number of another kind).
bool scale_list(std::span<const double> xs, ScaledList<zv::BigInteger>& out);
bool scale_list(std::span<const double> xs, ScaledList<__int128>& out);
bool scale_number(const zv::RuntimeValue& v, ScaledNumber& out);
bool scale_number(const zv::RuntimeValue& v, WideNumber& out);

// The scaled single number of each representation.
template <class T>
using NumberOf = std::conditional_t<std::is_same_v<T, __int128>, WideNumber, ScaledNumber>;

}  // namespace orbista::integer_least_squares
