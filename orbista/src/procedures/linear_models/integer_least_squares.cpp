// Least squares with an intercept on integers over powers of two.
#include <orbista/procedures/linear_models/integer_least_squares.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/deferred_work.hpp>
#include <orbista/framework/integer_steps.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>


#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista::integer_least_squares {

namespace integer_least_squares_impl {

// One column of the elimination with its pivot in place at M[col][col]:
// every other row becomes (pivot·row − entry·pivot row) / previous pivot to
// the right of the column (an exact division) and 0 in the column.
template <class T>
bool reduce_column(BasicIntegerMatrix<T>& M, std::size_t col, const T& previous, T& scratch) {
    // The pivot row is skipped in the row loop, so this reference and the pivot row's entries stay
    // unchanged while every other row is reduced against them.
    const T& pivot = M.at(col, col);
    for (std::size_t r = 0; r < M.rows; ++r) {
        if (r == col) continue;
        // The entry stays as it was through the inner loop because that loop starts right of the
        // column; that is why it can be held by reference.
        const T& entry = M.at(r, col);
        for (std::size_t j = col + 1; j < M.columns; ++j) {
            // Example on the augmented [[2,1,3],[4,3,7]] with previous 1: row 1 becomes
            // (2·3−4·1)/1 = 2 and (2·7−4·3)/1 = 2. With previous 2, row 0's last entry becomes
            // (2·3−1·2)/2 = 2. A false here stops the whole reduction and leaves M partly reduced.
            if (!integer_steps::cross_reduce(M.at(r, j), pivot, entry, M.at(col, j), previous, scratch)) return false;
        }
        // The column is zeroed only after the row's other entries; zeroing it first would turn
        // `entry` into 0 through the reference.
        M.at(r, col) = 0;
    }
    return true;
}

// The column of binary values of the Floats at `column` of each row.
std::vector<double> column_doubles(const std::vector<std::vector<zv::RuntimeValue>>& rows, std::size_t column) {
    std::vector<double> values;
    values.reserve(rows.size());
    // Each row must hold a Float at `column`; as_float is applied with no kind check.
    for (const std::vector<zv::RuntimeValue>& row : rows) values.push_back(row[column].as_float());
    return values;
}

std::vector<double> target_doubles(std::span<const zv::RuntimeValue> targets) {
    std::vector<double> y;
    y.reserve(targets.size());
    for (const zv::RuntimeValue& target : targets) y.push_back(target.as_float());
    return y;
}

// Digits of up to 62 bits: their products and short sums of them stay
// within 128 bits, and longer sums are checked.
constexpr int kWideDigitBits = 62;

}  // namespace integer_least_squares_impl

// Columns are taken left to right. The pivot is the first non-zero entry at or below the diagonal,
// the column's work is charged before it is reduced, and the new pivot becomes the exact divisor
// for the next column. A singular column or a refused charge is an error; a false from the
// reduction is returned as false.
template <class T>
zv::Result<bool> eliminate_on(BasicIntegerMatrix<T>& M, T& last_pivot, WorkCharge& charge, std::uint64_t& counted) {
    const std::size_t n = M.rows;
    T previous = 1;
    T scratch{};
    for (std::size_t col = 0; col < n; ++col) {
        std::size_t pivot = col;
        while (pivot < n && integer_steps::sign_of(M.at(pivot, col)) == 0) ++pivot;
        TRY_STATUS(ensure(pivot < n, kSingularSystemMessage));
        if (pivot != col) {
            // Entries are stored row by row, so swapping one run of `M.columns` entries exchanges
            // two whole rows.
            std::swap_ranges(M.entries.begin() + static_cast<std::ptrdiff_t>(pivot * M.columns),
                             M.entries.begin() + static_cast<std::ptrdiff_t>((pivot + 1) * M.columns),
                             M.entries.begin() + static_cast<std::ptrdiff_t>(col * M.columns));
        }
        std::size_t reduced_rows = 0;
        // Rows already zero in this column are left out of the count used for the charge.
        for (std::size_t r = 0; r < n; ++r) reduced_rows += r != col && integer_steps::sign_of(M.at(r, col)) != 0;
        const std::uint64_t work = column_work(n, col, reduced_rows);
        TRY_STATUS(charge(work));
        // The work is added before the reduction runs, so `counted` includes a column whose
        // reduction then returns false.
        counted += work;
        if (!integer_least_squares_impl::reduce_column(M, col, previous, scratch)) return false;
        previous = M.at(col, col);
    }
    // `last_pivot` is written only when every column was reduced.
    last_pivot = std::move(previous);
    return true;
}

template zv::Result<bool> eliminate_on(IntegerMatrix&, zv::BigInteger&, WorkCharge&, std::uint64_t&);
template zv::Result<bool> eliminate_on(WideMatrix&, __int128&, WorkCharge&, std::uint64_t&);

// The charge is made at once. The result is the total work counted over all columns.
zv::Result<std::uint64_t> eliminate(IntegerMatrix& M, zv::BigInteger& last_pivot) {
    WorkCharge charge = WorkCharge::immediate();
    std::uint64_t counted = 0;
    TRY(eliminate_on(M, last_pivot, charge, counted));
    return counted;
}

namespace integer_least_squares_impl {

// The design on either representation; false when words cannot hold it.
template <class T>
bool design_into(const std::vector<std::vector<zv::RuntimeValue>>& rows, std::span<const zv::RuntimeValue> targets,
                 BasicScaledDesign<T>& design) {
    const std::size_t n = rows.size();
    // `rows` must be non-empty. The first row's length fixes the width, plus column 0 for the
    // intercept, which is filled with 1.
    const std::size_t p = rows[0].size() + 1;
    design.Z = BasicIntegerMatrix<T>(n, p);
    for (std::size_t i = 0; i < n; ++i) design.Z.at(i, 0) = 1;
    ScaledList<T> scaled;
    for (std::size_t j = 1; j < p; ++j) {
        // Each column over its own power of two: the fit's values do not
        // depend on the columns' scales.
        if (!scale_list(column_doubles(rows, j - 1), scaled)) return false;
        for (std::size_t i = 0; i < n; ++i) design.Z.at(i, j) = std::move(scaled.digits[i]);
    }
    // The targets share one exponent, which is kept in `y_exponent`; the columns' exponents are
    // not kept.
    if (!scale_list(target_doubles(targets), scaled)) return false;
    design.y = std::move(scaled.digits);
    design.y_exponent = scaled.exponent;
    return true;
}

}  // namespace integer_least_squares_impl

ScaledDesign scaled_design(const std::vector<std::vector<zv::RuntimeValue>>& rows,
                           std::span<const zv::RuntimeValue> targets) {
    ScaledDesign design;
    // On BigIntegers `scale_list` always succeeds, so the false branch of `design_into` cannot
    // occur here.
    integer_least_squares_impl::design_into(rows, targets, design);
    return design;
}

std::optional<WideDesign> wide_scaled_design(const std::vector<std::vector<zv::RuntimeValue>>& rows,
                                             std::span<const zv::RuntimeValue> targets) {
    WideDesign design;
    // No design is returned when any column or the targets cannot be held in digits of
    // `kWideDigitBits` bits.
    if (!integer_least_squares_impl::design_into(rows, targets, design)) return std::nullopt;
    return design;
}

template <class T>
bool normal_equations_into(const BasicScaledDesign<T>& design, std::size_t begin, std::size_t end,
                           BasicIntegerMatrix<T>& M) {
    // This adds the rows [begin, end) into M: Zᵀ·Z in the upper triangle and Zᵀ·y in the last
    // column. The lower triangle is then copied from the upper one, so the upper triangle carries
    // the running sums from call to call.
    const std::size_t p = design.Z.columns;
    const std::size_t last = M.columns - 1;
    for (std::size_t r = begin; r < end; ++r) {
        const std::span<const T> z = design.Z.row(r);
        for (std::size_t a = 0; a < p; ++a) {
            // A zero entry adds nothing to its row of M, so all of its products are skipped.
            if (integer_steps::sign_of(z[a]) == 0) continue;
            for (std::size_t c = a; c < p; ++c) {
                if (!integer_steps::add_product(M.at(a, c), z[a], z[c])) return false;
            }
            if (!integer_steps::add_product(M.at(a, last), z[a], design.y[r])) return false;
        }
    }
    for (std::size_t a = 0; a < p; ++a) {
        for (std::size_t c = 0; c < a; ++c) M.at(a, c) = M.at(c, a);
    }
    return true;
}

template bool normal_equations_into(const ScaledDesign&, std::size_t, std::size_t, IntegerMatrix&);
template bool normal_equations_into(const WideDesign&, std::size_t, std::size_t, WideMatrix&);

// This removes the rows' contributions from both triangles and from column p, so M must already be
// complete and at least p + 1 columns wide; no mirroring is needed afterwards.
template <class T>
bool subtract_rows(const BasicScaledDesign<T>& design, std::size_t begin, std::size_t end, BasicIntegerMatrix<T>& M) {
    const std::size_t p = design.Z.columns;
    for (std::size_t r = begin; r < end; ++r) {
        const std::span<const T> z = design.Z.row(r);
        for (std::size_t a = 0; a < p; ++a) {
            if (integer_steps::sign_of(z[a]) == 0) continue;
            for (std::size_t c = 0; c < p; ++c) {
                if (!integer_steps::sub_product(M.at(a, c), z[a], z[c])) return false;
            }
            if (!integer_steps::sub_product(M.at(a, p), z[a], design.y[r])) return false;
        }
    }
    return true;
}

template bool subtract_rows(const ScaledDesign&, std::size_t, std::size_t, IntegerMatrix&);
template bool subtract_rows(const WideDesign&, std::size_t, std::size_t, WideMatrix&);

ScaledNumber scaled_number(const zv::RuntimeValue& v) {
    // A Float becomes its binary digits and an exponent; an Int or BigInt keeps exponent 0. Any
    // other kind reaches `as_int`.
    if (v.is(zv::ValueKind::Float)) {
        const double x = v.as_float();
        BinaryScaled s = binary_scaled(std::span<const double>(&x, 1));
        return {std::move(s.digits[0]), s.exponent};
    }
    if (v.is(zv::ValueKind::BigInt)) return {v.as_bigint(), 0};
    return {zv::BigInteger(static_cast<long>(v.as_int())), 0};
}

std::optional<WideNumber> wide_scaled_number(const zv::RuntimeValue& v) {
    // A BigInt gives no wide number, and neither does a Float whose digits need more than
    // `kWideDigitBits` bits.
    if (v.is(zv::ValueKind::Int)) return WideNumber{v.as_int(), 0};
    if (!v.is(zv::ValueKind::Float)) return std::nullopt;
    const double x = v.as_float();
    const std::optional<WordScaled> s = word_scaled(std::span<const double>(&x, 1), integer_least_squares_impl::kWideDigitBits);
    if (!s) return std::nullopt;
    return WideNumber{s->digits[0], s->exponent};
}

// This always returns true. The bool matches the wide overload so that `design_into` can call
// either one.
bool scale_list(std::span<const double> xs, ScaledList<zv::BigInteger>& out) {
    BinaryScaled scaled = binary_scaled(xs);
    out.digits = std::move(scaled.digits);
    out.exponent = scaled.exponent;
    return true;
}

bool scale_list(std::span<const double> xs, ScaledList<__int128>& out) {
    const std::optional<WordScaled> scaled = word_scaled(xs, integer_least_squares_impl::kWideDigitBits);
    if (!scaled) return false;
    out.digits.assign(scaled->digits.begin(), scaled->digits.end());
    out.exponent = scaled->exponent;
    return true;
}

// This always returns true, for the same reason as `scale_list` on BigIntegers.
bool scale_number(const zv::RuntimeValue& v, ScaledNumber& out) {
    out = scaled_number(v);
    return true;
}

bool scale_number(const zv::RuntimeValue& v, WideNumber& out) {
    const std::optional<WideNumber> wide = wide_scaled_number(v);
    if (!wide) return false;
    out = *wide;
    return true;
}

}  // namespace orbista::integer_least_squares
