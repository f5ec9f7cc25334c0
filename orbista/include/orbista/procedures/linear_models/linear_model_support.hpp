// Shortcuts shared by the linear-model and model-selection computations:
// sums over C++ vectors of runtime values, matrix rows as vectors, and the
// exact conversions they repeat. Nothing here checks inputs or makes
// messages; every runtime error passes up unchanged.
#pragma once

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista::linear_support {

using Row = std::vector<zv::RuntimeValue>;
using Rows = std::vector<Row>;

// math.fsum(terms): the exactly rounded float sum.
inline zv::Result<zv::RuntimeValue> float_sum(std::vector<zv::RuntimeValue> terms) {
    return zv::value_fsum(zv::list_value(std::move(terms)));
}

// float_sum for terms that finite inputs may push beyond the double range:
// the runtime's fsum then fails (Overflow when the partial sums overflow,
// Value when infinities of both signs meet), and the caller's rejection
// `message` names the cause instead. Other errors pass up unchanged.
inline zv::Result<zv::RuntimeValue> float_sum_in_range(std::vector<zv::RuntimeValue> terms,
                                                       std::string_view message) {
    zv::Result<zv::RuntimeValue> sum = float_sum(std::move(terms));
    if (!sum && (sum.error().kind == zv::ErrorKind::Overflow || sum.error().kind == zv::ErrorKind::Value)) {
        return zv::value_error(std::string(message));
    }
    return sum;
}

// The rows of a List of row Lists (or Tuples), each as a snapshot of its
// elements.
inline Rows rows_of(const zv::RuntimeValue& matrix) {
    Rows rows;
    for (const zv::RuntimeValue& row : shortcuts::items_of(matrix)) rows.push_back(shortcuts::items_of(row));
    return rows;
}

// The rows' entries as doubles, row after row (every entry a Float); nullopt
// when a row does not hold exactly `width` entries.
inline std::optional<std::vector<double>> flat_floats(const Rows& rows, std::size_t width) {
    std::vector<double> xs;
    xs.reserve(rows.size() * width);
    for (const Row& row : rows) {
        if (row.size() != width) return std::nullopt;
        shortcuts::append_floats(row, xs);
    }
    return xs;
}

// The exact mean of each of the first `width` columns, sum(column) / count,
// column by column.
inline zv::Result<Row> column_means(const Rows& rows, std::size_t width, const zv::RuntimeValue& count) {
    Row means;
    means.reserve(width);
    for (std::size_t j = 0; j < width; ++j) {
        means.push_back(TRY(zv::value_truediv(TRY(exact_sums::total(shortcuts::column_of(rows, j))), count)));
    }
    return means;
}

// Each row less the means, entry by entry over its first `width` entries.
inline zv::Result<Rows> centred_rows(const Rows& rows, const Row& means, std::size_t width) {
    Rows centred_rows;
    centred_rows.reserve(rows.size());
    for (const Row& row : rows) {
        Row centred;
        centred.reserve(width);
        for (std::size_t j = 0; j < width; ++j) centred.push_back(TRY(zv::value_sub(row[j], means[j])));
        centred_rows.push_back(std::move(centred));
    }
    return centred_rows;
}

// to_fraction(v), a Fraction sharing itself rather than a copy (the runtime's
// Fraction() of a Fraction is an equal new one; nothing here changes it).
inline zv::Result<zv::RuntimeValue> exact_value(const zv::RuntimeValue& v) {
    if (v.is(zv::ValueKind::Fraction)) return v;
    return to_fraction(v);
}

// Every entry turned into the Fraction of its exact value, row by row.
inline zv::Result<Rows> exact_rows(const Rows& rows) {
    Rows exact;
    exact.reserve(rows.size());
    for (const Row& row : rows) {
        Row converted;
        converted.reserve(row.size());
        for (const zv::RuntimeValue& entry : row) converted.push_back(TRY(exact_value(entry)));
        exact.push_back(std::move(converted));
    }
    return exact;
}

// The largest feature matrices the fits take. No Part bounds the columns of
// X, and the cost of an exact fit grows with about the fifth power of the
// columns (d³ eliminations on numbers whose length grows with d), that of
// the logistic fit (up to 200 Newton steps) with n·d² exactly rounded sums
// per step, whose terms spread widely on separable data; each bound
// keeps the slowest request on 500 rows of full-precision values within
// about a second. The lasso's exact phase is bounded like the ridge's; its
// descent gets fewer sweeps when X is large (see its source).
inline constexpr std::size_t kRidgeMaxColumns = 40;
inline constexpr std::size_t kLoocvMaxColumns = 10;
inline constexpr std::size_t kKfoldCvMaxColumns = 8;
inline constexpr std::size_t kLogisticFitMaxColumns = 8;
inline constexpr std::size_t kLassoMaxColumns = 40;

// "X must have at most {limit} columns" unless X has at most that many.
inline zv::Status require_columns_at_most(std::size_t columns, std::size_t limit) {
    return ensure(columns <= limit, "X must have at most " + std::to_string(limit) + " columns");
}

// Rows back into a List of row Lists.
inline zv::RuntimeValue matrix_value(const Rows& rows) {
    std::vector<zv::RuntimeValue> lists;
    lists.reserve(rows.size());
    for (const Row& row : rows) lists.push_back(zv::list_value(row));
    return zv::list_value(std::move(lists));
}

// The Int of a size, for the runtime's arithmetic.
inline zv::RuntimeValue size_value(std::size_t n) { return zv::int_value(static_cast<std::int64_t>(n)); }

}  // namespace orbista::linear_support
