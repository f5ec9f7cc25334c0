// Contingency tables of two labellings, the mutual information of a table and
// the entropy of a labelling, on runtime values: counts and sums stay exact
// Ints, the logarithmic terms are floats added with the exactly rounded sum.
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/bignum/bignum.hpp>
#include <zv/pymath/math_module.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace contingency_impl {

// Position of each distinct label in its sorted list. Labels are found by the
// runtime's equality; the read label vectors hold Ints only, which a hash map
// finds without comparing against every label.
class ContingencyLabelIndex {
public:
    explicit ContingencyLabelIndex(std::vector<RuntimeValue> sorted) : sorted_(std::move(sorted)) {
        all_ints_ = true;
        for (std::size_t i = 0; i < sorted_.size(); ++i) {
            if (!sorted_[i].is(zv::ValueKind::Int)) {
                all_ints_ = false;
                break;
            }
            by_int_.emplace(sorted_[i].as_int(), i);
        }
    }

    std::size_t size() const { return sorted_.size(); }

    // Every element of the labelling is among the distinct labels.
    std::size_t position(const RuntimeValue& label) const {
        if (all_ints_ && label.is(zv::ValueKind::Int)) {
            const auto found = by_int_.find(label.as_int());
            if (found != by_int_.end()) return found->second;
        }
        for (std::size_t i = 0; i < sorted_.size(); ++i)
            if (zv::values_equal(sorted_[i], label)) return i;
        return 0;
    }

private:
    std::vector<RuntimeValue> sorted_;
    bool all_ints_ = false;
    std::unordered_map<std::int64_t, std::size_t> by_int_;
};

Result<ContingencyLabelIndex> contingency_sorted_labels(const RuntimeValue& labelling) {
    const RuntimeValue distinct = TRY(zv::set_from_iterable(labelling));
    const RuntimeValue sorted = TRY(zv::value_sorted(distinct, false));
    return ContingencyLabelIndex(TRY(zv::iterate_value(sorted)));
}

}  // namespace contingency_impl

Result<ContingencyCounts> contingency_counts(const RuntimeValue& a, const RuntimeValue& b, bool counts_steps) {
    const contingency_impl::ContingencyLabelIndex classes = TRY(contingency_impl::contingency_sorted_labels(a));
    const contingency_impl::ContingencyLabelIndex clusters = TRY(contingency_impl::contingency_sorted_labels(b));
    const std::vector<RuntimeValue> first = TRY(zv::iterate_value(a));
    const std::vector<RuntimeValue> second = TRY(zv::iterate_value(b));
    ContingencyCounts table;
    table.rows = classes.size();
    table.columns = clusters.size();
    table.cells.assign(table.rows * table.columns, 0);
    table.row_sums.assign(table.rows, 0);
    table.column_sums.assign(table.columns, 0);
    const std::size_t pairs = first.size() < second.size() ? first.size() : second.size();
    for (std::size_t k = 0; k < pairs; ++k) {
        // Each increment is one runtime addition.
        if (counts_steps) TRY_STATUS(zv::work_step());
        const std::size_t i = classes.position(first[k]);
        const std::size_t j = clusters.position(second[k]);
        ++table.cells[i * table.columns + j];
        ++table.row_sums[i];
        ++table.column_sums[j];
    }
    table.n = static_cast<std::int64_t>(pairs);
    return table;
}

namespace contingency_impl {

// The counts as a runtime list of rows of Ints.
RuntimeValue contingency_rows(const ContingencyCounts& counts) {
    std::vector<RuntimeValue> rows;
    rows.reserve(counts.rows);
    for (std::size_t i = 0; i < counts.rows; ++i) {
        std::vector<RuntimeValue> row;
        row.reserve(counts.columns);
        for (std::size_t j = 0; j < counts.columns; ++j) row.push_back(zv::int_value(counts.cells[i * counts.columns + j]));
        rows.push_back(zv::list_value(std::move(row)));
    }
    return zv::list_value(std::move(rows));
}

}  // namespace contingency_impl

Result<RuntimeValue> contingency_table(const RuntimeValue& a, const RuntimeValue& b) {
    return contingency_impl::contingency_rows(TRY(contingency_counts(a, b)));
}

double whole_quotient(std::int64_t numerator, std::int64_t denominator) {
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    if (numerator <= kExact && denominator <= kExact)
        return static_cast<double>(numerator) / static_cast<double>(denominator);
    return zv::rational_to_double(zv::rational_from_ints(numerator, static_cast<std::uint64_t>(denominator)));
}

Result<double> counts_information(const ContingencyCounts& table) {
    // Products of counts beyond 64 bits take the runtime's exact Ints.
    if (table.n >= (std::int64_t{1} << 31)) {
        return TRY(table_information(contingency_impl::contingency_rows(table), zv::int_value(table.n))).as_float();
    }
    // The runtime sums of the rows and of the columns (one addition per
    // cell each), and one comparison per cell.
    const std::uint64_t cell_count = static_cast<std::uint64_t>(table.rows) * table.columns;
    TRY_STATUS(zv::work_steps(3 * cell_count));
    const std::int64_t n = table.n;
    std::vector<double> terms;
    terms.reserve(table.cells.size());
    for (std::size_t i = 0; i < table.rows; ++i) {
        for (std::size_t j = 0; j < table.columns; ++j) {
            const std::int64_t cell = table.cells[i * table.columns + j];
            if (cell <= 0) continue;
            // Two quotients, two products and the product of the term.
            TRY_STATUS(zv::work_steps(5));
            const double q = whole_quotient(cell, n);
            const double u = whole_quotient(n * cell, table.row_sums[i] * table.column_sums[j]);
            // u > 0 is finite: math.log of it is the C logarithm.
            terms.push_back(q * std::log(u));
        }
    }
    return exact_sum(terms);
}

Result<double> sizes_entropy(std::span<const std::int64_t> sizes) {
    std::int64_t total = 0;
    for (const std::int64_t size : sizes) total += size;
    // The runtime sum of the sizes and one comparison per size.
    TRY_STATUS(zv::work_steps(2 * static_cast<std::uint64_t>(sizes.size())));
    std::vector<double> terms;
    terms.reserve(sizes.size());
    for (const std::int64_t size : sizes) {
        if (size <= 0) continue;
        // The share, its comparison with 0 and the product with its logarithm.
        TRY_STATUS(zv::work_steps(3));
        const double share = whole_quotient(size, total);
        terms.push_back(share * std::log(share));
    }
    return -TRY(exact_sum(terms));
}

Result<RuntimeValue> table_information(const RuntimeValue& table, const RuntimeValue& n) {
    const std::vector<RuntimeValue> rows = TRY(zv::iterate_value(table));
    std::vector<std::vector<RuntimeValue>> cells;
    cells.reserve(rows.size());
    std::vector<RuntimeValue> row_sums;
    row_sums.reserve(rows.size());
    for (const RuntimeValue& row : rows) {
        cells.push_back(TRY(zv::iterate_value(row)));
        row_sums.push_back(TRY(zv::value_sum(row)));
    }
    // The number of columns comes from the first row; no row is an Index error.
    const RuntimeValue first_row = TRY(zv::value_getitem(table, zv::int_value(0)));
    const std::int64_t columns = TRY(zv::value_to_i64(TRY(zv::value_len(first_row))));
    std::vector<RuntimeValue> column_sums;
    column_sums.reserve(static_cast<std::size_t>(columns));
    for (std::int64_t j = 0; j < columns; ++j) {
        std::vector<RuntimeValue> column;
        column.reserve(cells.size());
        for (const auto& row : cells) {
            if (static_cast<std::size_t>(j) >= row.size()) return zv::index_error();
            column.push_back(row[static_cast<std::size_t>(j)]);
        }
        column_sums.push_back(TRY(zv::value_sum(zv::list_value(std::move(column)))));
    }
    const RuntimeValue zero = zv::int_value(0);
    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        for (std::size_t j = 0; j < static_cast<std::size_t>(columns) && j < cells[i].size(); ++j) {
            const RuntimeValue& cell = cells[i][j];
            if (!TRY(zv::value_lt(zero, cell))) continue;
            const RuntimeValue q = TRY(zv::value_truediv(cell, n));
            const RuntimeValue r = TRY(zv::value_mul(n, cell));
            const RuntimeValue s = TRY(zv::value_mul(row_sums[i], column_sums[j]));
            const RuntimeValue u = TRY(zv::value_truediv(r, s));
            const RuntimeValue l = TRY(zv::math_call("log", u));
            terms.push_back(TRY(zv::value_mul(q, l)));
        }
    }
    return zv::value_fsum(zv::list_value(std::move(terms)));
}

Result<RuntimeValue> labelling_entropy(const RuntimeValue& counts) {
    const RuntimeValue total = TRY(zv::value_sum(counts));
    const std::vector<RuntimeValue> sizes = TRY(zv::iterate_value(counts));
    const RuntimeValue zero = zv::int_value(0);
    std::vector<RuntimeValue> shares;
    shares.reserve(sizes.size());
    for (const RuntimeValue& size : sizes) {
        if (!TRY(zv::value_lt(zero, size))) continue;
        shares.push_back(TRY(zv::value_truediv(size, total)));
    }
    return distribution_entropy(zv::list_value(std::move(shares)));
}

Result<RuntimeValue> first_appearance_counts(const RuntimeValue& labels) {
    const std::vector<RuntimeValue> distinct = TRY(zv::iterate_value(TRY(zv::set_from_iterable(labels))));
    std::vector<RuntimeValue> counts;
    counts.reserve(distinct.size());
    for (const RuntimeValue& label : distinct) counts.push_back(TRY(zv::call_method(labels, "count", {label})));
    return zv::list_value(std::move(counts));
}

}  // namespace orbista
