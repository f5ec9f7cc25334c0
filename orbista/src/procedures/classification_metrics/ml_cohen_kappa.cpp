// Cohen's kappa: the observed count matrix of the two raters over the sorted
// classes, the weighted observed disagreement (an Int) and the weighted chance
// disagreement (the exact Fraction Σ w·r_i·c_j / n), so that kappa is an exact
// Fraction until the outputs are finished.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classification_metrics/per_class_scores.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/value_call.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_cohen_kappa_impl {

// k rows of k Int zeros, each row a list of its own.
RuntimeValue kappa_zero_matrix(std::size_t k) {
    std::vector<RuntimeValue> rows;
    rows.reserve(k);
    for (std::size_t i = 0; i < k; ++i) rows.push_back(zv::list_value(std::vector<RuntimeValue>(k, zv::int_value(0))));
    return zv::list_value(std::move(rows));
}

// The dict of class to its position, from enumerate(classes).
Result<RuntimeValue> kappa_class_index(const RuntimeValue& classes) {
    std::vector<std::pair<RuntimeValue, RuntimeValue>> entries;
    for (const RuntimeValue& item : shortcuts::items_of(TRY(zv::value_enumerate(classes, 0)))) {
        const auto& parts = item.tuple_cell().items;
        entries.emplace_back(parts[1], parts[0]);
    }
    return zv::dict_value(std::move(entries));
}

}  // namespace ml_cohen_kappa_impl

// Inputs: y1, y2 (labels), weights ("none", "linear" or "quadratic"). Gives
// {"kappa": float}; rejects labels that form a single class.
Result<RuntimeValue> ml_cohen_kappa(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& weights = args[2];
    const RuntimeValue y1 = TRY(read_label_vector("y1", args[0], 1));
    const RuntimeValue y2 = TRY(read_label_vector("y2", args[1], 1));
    TRY_STATUS(require_same_length(y1, y2, "y1", "y2"));

    const RuntimeValue classes = TRY(label_union(zv::tuple_value({y1, y2})));
    const RuntimeValue class_count = TRY(zv::value_len(classes));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(2), class_count)), "kappa needs at least two classes"));
    const RuntimeValue index = TRY(ml_cohen_kappa_impl::kappa_class_index(classes));
    const RuntimeValue n = TRY(zv::value_len(y1));
    const std::size_t k = shortcuts::items_of(classes).size();

    // Rows are the first rater's classes, columns the second rater's.
    const RuntimeValue observed = ml_cohen_kappa_impl::kappa_zero_matrix(k);
    const std::array<RuntimeValue, 2> columns{y1, y2};
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const auto& labels = pair.tuple_cell().items;
        const RuntimeValue row = TRY(zv::value_getitem(observed, TRY(zv::value_getitem(index, labels[0]))));
        const RuntimeValue column = TRY(zv::value_getitem(index, labels[1]));
        TRY_STATUS(zv::value_setitem(row, column, TRY(zv::value_iadd(TRY(zv::value_getitem(row, column)), zv::int_value(1)))));
    }

    // The count rows are read in place from here on (nothing changes them):
    // a thousand classes make a million cells, too many to copy twice. The
    // column sums add the rows' entries in row order, as sum() over each
    // column would.
    const std::vector<RuntimeValue> rows = shortcuts::items_of(observed);
    std::vector<RuntimeValue> row_sums;
    row_sums.reserve(k);
    std::vector<RuntimeValue> column_sums(k, zv::int_value(0));
    for (const RuntimeValue& row : rows) {
        row_sums.push_back(TRY(zv::value_sum(row, zv::int_value(0))));
        zv::ListCell& cell = row.list_cell();
        const zv::SharedBorrow reading(cell.borrow);
        for (std::size_t j = 0; j < k; ++j) column_sums[j] = TRY(zv::value_add(column_sums[j], cell.items[j]));
    }

    // Both weighted sums run over i, then j, from the Int 0 as sum() would add
    // them. The chance disagreement Σ w·(r_i·c_j / n) is taken as
    // (Σ w·r_i·c_j) / n: the same exact value from the same counted
    // multiplications and additions, but on integers, so that a thousand
    // classes do not cost a million reduced fractions.
    const RuntimeValue weight = kappa_weight(weights);
    RuntimeValue disagreement = zv::int_value(0);
    RuntimeValue weighted_margins = zv::int_value(0);
    for (std::size_t i = 0; i < k; ++i) {
        zv::ListCell& cell = rows[i].list_cell();
        const zv::SharedBorrow reading(cell.borrow);
        for (std::size_t j = 0; j < k; ++j) {
            const std::array<RuntimeValue, 2> positions{zv::int_value(static_cast<std::int64_t>(i)),
                                                        zv::int_value(static_cast<std::int64_t>(j))};
            const RuntimeValue w = TRY(zv::value_call(weight, positions));
            disagreement = TRY(zv::value_add(disagreement, TRY(zv::value_mul(w, cell.items[j]))));
            const RuntimeValue margins = TRY(zv::value_mul(row_sums[i], column_sums[j]));
            weighted_margins = TRY(zv::value_add(weighted_margins, TRY(zv::value_mul(w, margins))));
        }
    }
    const RuntimeValue chance = TRY(zv::value_fraction(weighted_margins, n));
    const RuntimeValue kappa =
        TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_truediv(TRY(zv::value_fraction(disagreement)), chance))));
    return finalise_outputs(shortcuts::named_dict({{"kappa", kappa}}));
}

DispatchEntry ml_cohen_kappa_entry() {
    return {.key = "ml_cohen_kappa", .computation = &ml_cohen_kappa, .inputs = {"y1", "y2", "weights"}};
}

}  // namespace orbista
