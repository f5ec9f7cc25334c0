// Pair counting over the contingency table of two labellings: a pair of
// samples is "together" in a labelling when both carry the same label, so the
// pairs together in both are the pairs inside one cell, those together in one
// labelling the pairs inside one row (or column) total.
#include <orbista/procedures/clustering_metrics/pair_counts.hpp>

#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/value_call.hpp>
#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace pair_counts_impl {

// x·(x − 1) // 2 as a runtime function: exact for Ints of any size.
RuntimeValue pair_counts_choose_two() {
    return zv::function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.size() != 1) return zv::type_error("choose_two() takes one argument");
        const RuntimeValue& x = args[0];
        const RuntimeValue less_one = TRY(zv::value_sub(x, zv::int_value(1)));
        const RuntimeValue product = TRY(zv::value_mul(x, less_one));
        return zv::value_floordiv(product, zv::int_value(2));
    });
}

Result<RuntimeValue> pair_counts_apply(const RuntimeValue& fn, const RuntimeValue& x) {
    return zv::value_call(fn, std::span<const RuntimeValue>(&x, 1));
}

// x·(x − 1) // 2 of a count below 2^31.
std::int64_t pair_counts_pairs_of(std::int64_t x) { return x * (x - 1) / 2; }

// The four counts from machine counts of fewer than 2^31 samples, so that
// every product and sum fits in 64 bits. The runtime would count a step for
// each subtraction and product of x·(x − 1) // 2 and for each addition of
// its sums, all after the counting and with nothing between them that can
// fail: 2 for each of the R·C cells, R row totals, C column totals and n;
// R·C for the sum of the cells' pairs, C for each row total, R for the sum
// of the rows' pairs, R for each column total and C for the sum of the
// columns' pairs.
Result<RuntimeValue> pair_counts_of_counts(const ContingencyCounts& counts, std::int64_t n) {
    const auto rows = static_cast<std::uint64_t>(counts.rows);
    const auto columns = static_cast<std::uint64_t>(counts.columns);
    TRY_STATUS(zv::work_steps(5 * rows * columns + 3 * rows + 3 * columns + 2));
    std::int64_t together_both = 0;
    for (const std::int64_t cell : counts.cells) together_both += pair_counts_pairs_of(cell);
    std::int64_t together_first = 0;
    for (const std::int64_t total : counts.row_sums) together_first += pair_counts_pairs_of(total);
    std::int64_t together_second = 0;
    for (const std::int64_t total : counts.column_sums) together_second += pair_counts_pairs_of(total);
    return zv::tuple_value({zv::int_value(together_both), zv::int_value(together_first), zv::int_value(together_second),
                            zv::int_value(pair_counts_pairs_of(n))});
}

}  // namespace pair_counts_impl

Result<RuntimeValue> pair_counts(const RuntimeValue& first, const RuntimeValue& second) {
    // Lists of labels, as the readers give them, of fewer than 2^31 labels.
    if (first.is(zv::ValueKind::List) && second.is(zv::ValueKind::List)) {
        const std::size_t count = first.list_cell().items.size();
        if (count >= 1 && count < (std::size_t{1} << 31) && second.list_cell().items.size() == count) {
            const ContingencyCounts counts = TRY(contingency_counts(first, second));
            return pair_counts_impl::pair_counts_of_counts(counts, static_cast<std::int64_t>(count));
        }
    }
    const RuntimeValue table = TRY(contingency_table(first, second));
    const RuntimeValue n = TRY(zv::value_len(first));
    const RuntimeValue choose_two = pair_counts_impl::pair_counts_choose_two();
    const std::vector<RuntimeValue> rows = TRY(zv::iterate_value(table));

    // Pairs inside one cell: together in both labellings.
    std::vector<RuntimeValue> cell_pairs;
    for (const RuntimeValue& row : rows) {
        const std::vector<RuntimeValue> cells = TRY(zv::iterate_value(row));
        for (const RuntimeValue& cell : cells)
            cell_pairs.push_back(TRY(pair_counts_impl::pair_counts_apply(choose_two, cell)));
    }
    const RuntimeValue together_both = TRY(zv::value_sum(zv::list_value(std::move(cell_pairs))));

    // Pairs inside one row total: together in the first labelling.
    std::vector<RuntimeValue> row_pairs;
    for (const RuntimeValue& row : rows) {
        row_pairs.push_back(TRY(pair_counts_impl::pair_counts_apply(choose_two, TRY(zv::value_sum(row)))));
    }
    const RuntimeValue together_first = TRY(zv::value_sum(zv::list_value(std::move(row_pairs))));

    // Pairs inside one column total: together in the second labelling. The
    // column count comes from the first row (an empty table fails here).
    const std::int64_t columns = TRY(zv::value_to_i64(TRY(zv::value_len(TRY(zv::value_getitem(table, zv::int_value(0)))))));
    std::vector<RuntimeValue> column_pairs;
    for (std::int64_t j = 0; j < columns; ++j) {
        const std::int64_t row_count = TRY(zv::value_to_i64(TRY(zv::value_len(table))));
        std::vector<RuntimeValue> column;
        column.reserve(static_cast<std::size_t>(row_count));
        for (std::int64_t i = 0; i < row_count; ++i) {
            const RuntimeValue row = TRY(zv::value_getitem(table, zv::int_value(i)));
            column.push_back(TRY(zv::value_getitem(row, zv::int_value(j))));
        }
        const RuntimeValue total = TRY(zv::value_sum(zv::list_value(std::move(column))));
        column_pairs.push_back(TRY(pair_counts_impl::pair_counts_apply(choose_two, total)));
    }
    const RuntimeValue together_second = TRY(zv::value_sum(zv::list_value(std::move(column_pairs))));

    const RuntimeValue all_pairs = TRY(pair_counts_impl::pair_counts_apply(choose_two, n));
    return zv::tuple_value({together_both, together_first, together_second, all_pairs});
}

}  // namespace orbista
