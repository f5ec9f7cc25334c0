// Top-k accuracy: the rank of the true class is the number of classes scored
// strictly higher, and a sample is a hit when that rank is below k. A tie in
// a row would make the top k ambiguous, so it is refused, sample by sample,
// before the sample is counted.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "probability_range.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_top_k_accuracy_impl {

// 1 <= k, and only then k < K.
Result<bool> top_k_cut_in_range(const RuntimeValue& k, const RuntimeValue& classes) {
    if (!TRY(zv::value_le(zv::int_value(1), k))) return false;
    return zv::value_lt(k, classes);
}

// The doubles of a row of Floats (as the matrix reader gives them) into
// `scores`, reused from row to row; false for any other entry.
bool top_k_row_scores(const RuntimeValue& row, std::vector<double>& scores) {
    scores.clear();
    zv::ListCell& cell = row.list_cell();
    const zv::SharedBorrow reading(cell.borrow);
    for (const RuntimeValue& v : cell.items) {
        if (!v.is(zv::ValueKind::Float)) return false;
        scores.push_back(v.as_float());
    }
    return true;
}

// Whether the row holds as many distinct values as entries. The runtime
// equality of Floats is that of their doubles (0.0 and -0.0 are one value),
// so sorting the doubles and comparing neighbours decides it in K log K
// steps where building a set takes K².
bool top_k_row_distinct(std::vector<double>& sorted_scores, const RuntimeValue& classes) {
    std::sort(sorted_scores.begin(), sorted_scores.end());
    if (std::adjacent_find(sorted_scores.begin(), sorted_scores.end()) != sorted_scores.end()) return false;
    return zv::values_equal(zv::int_value(static_cast<std::int64_t>(sorted_scores.size())), classes);
}

}  // namespace ml_top_k_accuracy_impl

// Inputs: y_true (column indices), S (one row of K >= 3 scores per sample),
// k (1 <= k < K). Gives {"top_k_accuracy", "n_hits"}.
Result<RuntimeValue> ml_top_k_accuracy(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue labels = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue rows = TRY(read_matrix("S", args[1], 1, 3));
    const RuntimeValue& k = args[2];
    TRY_STATUS(require_same_length(labels, rows, "y_true", "the rows of S"));

    const RuntimeValue classes = TRY(zv::value_len(TRY(zv::value_getitem(rows, zv::int_value(0)))));
    TRY_STATUS(ensure(TRY(ml_top_k_accuracy_impl::top_k_cut_in_range(k, classes)),
                      "k must be at least 1 and less than the number of classes"));

    RuntimeValue hits = zv::int_value(0);
    const std::vector<RuntimeValue> label_items = shortcuts::items_of(labels);
    const std::vector<RuntimeValue> row_items = shortcuts::items_of(rows);
    std::vector<double> scores;
    std::vector<double> sorted_scores;
    for (std::size_t i = 0; i < label_items.size() && i < row_items.size(); ++i) {
        const RuntimeValue& t = label_items[i];
        TRY_STATUS(ensure(TRY(probability_range::is_column_index(t, classes)),
                          "every label must be a column index of S (0 to K-1)"));
        if (!ml_top_k_accuracy_impl::top_k_row_scores(row_items[i], scores)) {
            return zv::type_error("top-k accuracy takes rows of Floats");
        }
        sorted_scores = scores;
        TRY_STATUS(ensure(ml_top_k_accuracy_impl::top_k_row_distinct(sorted_scores, classes),
                          "scores within a row must be distinct (a tie makes the top k ambiguous)"));
        // The rank counts the entries above the true class's own, with the
        // steps of one comparison and one addition per entry.
        const double own = scores[static_cast<std::size_t>(t.as_int())];
        std::int64_t rank = 0;
        for (const double v : scores) rank += own < v ? 1 : 0;
        TRY_STATUS(zv::work_steps(2 * static_cast<std::uint64_t>(scores.size())));
        hits = TRY(zv::value_add(hits, zv::bool_value(TRY(zv::value_lt(zv::int_value(rank), k)))));
    }

    const RuntimeValue accuracy = TRY(zv::value_fraction(hits, TRY(zv::value_len(labels))));
    return finalise_outputs(shortcuts::named_dict({{"top_k_accuracy", accuracy}, {"n_hits", hits}}));
}

DispatchEntry ml_top_k_accuracy_entry() {
    return {.key = "ml_top_k_accuracy", .computation = &ml_top_k_accuracy, .inputs = {"y_true", "S", "k"}};
}

}  // namespace orbista
