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
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <algorithm>
#include <array>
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

// Whether the row holds as many distinct values as entries. The matrix
// reader gives rows of Floats, whose runtime equality is that of their
// doubles (0.0 and -0.0 are one value), so sorting the doubles and comparing
// neighbours decides it in K log K steps where building a set takes K².
Result<bool> top_k_row_distinct(const RuntimeValue& row, const RuntimeValue& classes) {
    std::vector<double> scores;
    for (const RuntimeValue& v : shortcuts::items_of(row)) scores.push_back(TRY(zv::value_to_float(v)));
    std::sort(scores.begin(), scores.end());
    if (std::adjacent_find(scores.begin(), scores.end()) != scores.end()) return false;
    return zv::values_equal(zv::int_value(static_cast<std::int64_t>(scores.size())), classes);
}

// The number of entries of the row scored strictly above the true class.
Result<RuntimeValue> top_k_rank(const RuntimeValue& row, const RuntimeValue& t) {
    const RuntimeValue own = TRY(zv::value_getitem(row, t));
    std::vector<RuntimeValue> higher;
    for (const RuntimeValue& v : shortcuts::items_of(row)) {
        higher.push_back(zv::int_value(TRY(zv::value_lt(own, v)) ? 1 : 0));
    }
    return zv::value_sum(zv::list_value(std::move(higher)));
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
    const std::array<RuntimeValue, 2> columns{labels, rows};
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const RuntimeValue& t = pair.tuple_cell().items[0];
        const RuntimeValue& row = pair.tuple_cell().items[1];
        TRY_STATUS(ensure(TRY(probability_range::is_column_index(t, classes)),
                          "every label must be a column index of S (0 to K-1)"));
        TRY_STATUS(ensure(TRY(ml_top_k_accuracy_impl::top_k_row_distinct(row, classes)),
                          "scores within a row must be distinct (a tie makes the top k ambiguous)"));
        const RuntimeValue rank = TRY(ml_top_k_accuracy_impl::top_k_rank(row, t));
        hits = TRY(zv::value_add(hits, zv::bool_value(TRY(zv::value_lt(rank, k)))));
    }

    const RuntimeValue accuracy = TRY(zv::value_fraction(hits, TRY(zv::value_len(labels))));
    return finalise_outputs(shortcuts::named_dict({{"top_k_accuracy", accuracy}, {"n_hits", hits}}));
}

DispatchEntry ml_top_k_accuracy_entry() {
    return {.key = "ml_top_k_accuracy", .computation = &ml_top_k_accuracy, .inputs = {"y_true", "S", "k"}};
}

}  // namespace orbista
