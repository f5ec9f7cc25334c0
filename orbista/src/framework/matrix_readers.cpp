// The readers of matrices, confusion counts, cluster labels, distributions and
// relevance flags, built on the scalar and vector readers.
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "reader_support.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace orbista {

namespace matrix_readers_impl {

// The matrix as the general road below gives it (a new List of new Lists of
// the same Floats) when the rows are all sequences of finite Floats of one
// length; nullopt for anything else, which the general road reads and words.
std::optional<zv::RuntimeValue> float_matrix(const std::vector<zv::RuntimeValue>& row_values) {
    // An empty row list gives no width to fix, so it is left to the general road.
    if (row_values.empty()) return std::nullopt;
    std::vector<zv::RuntimeValue> matrix;
    matrix.reserve(row_values.size());
    std::size_t columns = 0;
    for (const zv::RuntimeValue& row : row_values) {
        std::optional<zv::RuntimeValue> floats = reader_support::finite_float_list(row);
        if (!floats) return std::nullopt;
        const std::size_t length = floats->list_cell().items.size();
        // The first row sets the width every later row must match; e.g. rows of lengths 2, 2, 3
        // stop at the third, while rows that are all empty pass.
        if (matrix.empty()) columns = length;
        if (length != columns) return std::nullopt;
        matrix.push_back(std::move(*floats));
    }
    return zv::list_value(std::move(matrix));
}

}  // namespace matrix_readers_impl

using reader_support::count_text;
using reader_support::has_at_least;
using reader_support::is_sequence;

// Checks the row count, then that every row is a sequence and the first row's width, then
// rectangularity, then each entry's number test, so the earliest failing check words the error;
// the result is a new List of Lists of Floats.
zv::Result<zv::RuntimeValue> read_matrix(std::string_view name, const zv::RuntimeValue& rows, std::int64_t min_rows,
                                         std::int64_t min_columns) {
    const bool enough_rows = TRY(has_at_least(rows, min_rows));
    if (!enough_rows) TRY_STATUS(ensure(false, concat_texts({name, " needs at least ", count_text(min_rows), " rows"})));
    const std::vector<zv::RuntimeValue> row_values = shortcuts::items_of(rows);

    // A row that is not a List or Tuple is reported with the columns message, since it has no
    // width to read.
    bool enough_columns = true;
    for (const zv::RuntimeValue& row : row_values) {
        if (!is_sequence(row)) {
            enough_columns = false;
            break;
        }
    }
    if (enough_columns) {
        // Only the first row is measured against min_columns; the other rows are held to its
        // length by the rectangular check below.
        const zv::RuntimeValue first = TRY(zv::value_getitem(rows, zv::int_value(0)));
        enough_columns = TRY(has_at_least(first, min_columns));
    }
    if (!enough_columns) TRY_STATUS(ensure(false, concat_texts({name, " needs at least ", count_text(min_columns), " columns"})));
    // Rows that are already equal-length sequences of finite Floats skip the remaining checks and
    // conversions, with the same result.
    if (std::optional<zv::RuntimeValue> matrix = matrix_readers_impl::float_matrix(row_values)) return std::move(*matrix);

    bool rectangular = true;
    for (const zv::RuntimeValue& row : row_values) {
        const zv::RuntimeValue first = TRY(zv::value_getitem(rows, zv::int_value(0)));
        const zv::RuntimeValue row_length = TRY(zv::value_len(row));
        const zv::RuntimeValue first_length = TRY(zv::value_len(first));
        // Lengths are compared as runtime values, and the loop stops at the first row whose length
        // differs from the first row's.
        if (!zv::values_equal(row_length, first_length)) {
            rectangular = false;
            break;
        }
    }
    if (!rectangular) TRY_STATUS(ensure(false, concat_texts({name, " must be rectangular"})));

    std::vector<std::vector<zv::RuntimeValue>> entries;
    entries.reserve(row_values.size());
    for (const zv::RuntimeValue& row : row_values) {
        entries.push_back(shortcuts::items_of(row));
        // All entries are tested before any is converted, so a Str or a NaN is reported as not
        // finite instead of reaching float().
        for (const zv::RuntimeValue& entry : entries.back()) {
            // The message is made only for an entry that fails.
            if (!TRY(reader_support::passes_number_test(entry)))
                TRY_STATUS(require_finite(concat_texts({"every entry of ", name}), entry));
        }
    }
    std::vector<zv::RuntimeValue> matrix;
    matrix.reserve(entries.size());
    for (const std::vector<zv::RuntimeValue>& row : entries) {
        std::vector<zv::RuntimeValue> floats;
        floats.reserve(row.size());
        // E.g. [[1, 2], [3, 4]] holds Ints, misses the quick road and becomes [[1.0, 2.0], [3.0,
        // 4.0]] here.
        for (const zv::RuntimeValue& entry : row) floats.push_back(TRY(zv::value_float(entry)));
        matrix.push_back(zv::list_value(std::move(floats)));
    }
    return zv::list_value(std::move(matrix));
}

// Reads X as a matrix of at least one row and one column, then the labels as whole numbers, so X's
// errors come first; both are returned as a Tuple once there is exactly one label per row.
zv::Result<zv::RuntimeValue> read_cluster_labels(const zv::RuntimeValue& x, const zv::RuntimeValue& labels) {
    zv::RuntimeValue matrix = TRY(read_matrix("X", x, 1, 1));
    zv::RuntimeValue label_list = TRY(read_label_vector("labels", labels, 1));
    const zv::RuntimeValue label_count = TRY(zv::value_len(label_list));
    const zv::RuntimeValue row_count = TRY(zv::value_len(matrix));
    TRY_STATUS(ensure(zv::values_equal(label_count, row_count), "labels needs one label per row of X"));
    return zv::tuple_value({std::move(matrix), std::move(label_list)});
}

// Checks TP, FP, FN and TN in that order and reports only the first that is not an int-like value
// of at least 0; values that pass are left unconverted.
zv::Status read_confusion_counts(const zv::RuntimeValue& tp, const zv::RuntimeValue& fp, const zv::RuntimeValue& fn,
                                 const zv::RuntimeValue& tn) {
    const std::pair<std::string_view, const zv::RuntimeValue*> counts[] = {
        {"TP", &tp}, {"FP", &fp}, {"FN", &fn}, {"TN", &tn}};
    for (const auto& [name, value] : counts) {
        bool passes = zv::is_int_like(*value);
        // The comparison runs only on int-like values, so 0 <= value is never asked of other
        // kinds.
        if (passes) passes = TRY(zv::value_le(zv::int_value(0), *value));
        if (!passes) TRY_STATUS(ensure(false, concat_texts({name, " must be a whole number >= 0"})));
    }
    return {};
}

// Returns the List of at least two Floats that read_number_vector gives, once every entry exceeds
// 0 and the entries sum to 1 within 1e-9.
zv::Result<zv::RuntimeValue> read_distribution(std::string_view name, const zv::RuntimeValue& values) {
    zv::RuntimeValue p = TRY(read_number_vector(name, values, 2));
    // Every probability is compared before the verdict (each comparison counts
    // a work step), so a zero early in the list still costs the whole pass.
    bool all_positive = true;
    for (const zv::RuntimeValue& probability : shortcuts::items_of(p)) {
        const bool positive = TRY(zv::value_lt(zv::int_value(0), probability));
        all_positive = all_positive && positive;
    }
    if (!all_positive) TRY_STATUS(ensure(false, concat_texts({"every probability in ", name, " must be positive"})));
    const std::string sum_message = concat_texts({name, " must sum to 1"});
    auto total = zv::value_fsum(p);
    // Probabilities whose partial sums leave the double range cannot sum to 1:
    // that is the same rejection, not a defect of the procedure.
    if (!total && total.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, sum_message));
    }
    // Any other failure of the sum is passed on unchanged.
    const zv::RuntimeValue sum = TRY(std::move(total));
    const zv::RuntimeValue gap = TRY(zv::value_sub(sum, zv::int_value(1)));
    const zv::RuntimeValue distance = TRY(zv::value_abs(gap));
    // E.g. [0.5, 0.5] sums to 1.0 and passes; [0.3, 0.3] leaves a distance of 0.4 and is rejected
    // with the sum message.
    const bool close = TRY(zv::value_le(distance, zv::float_value(1e-9)));
    TRY_STATUS(ensure(close, sum_message));
    return p;
}

// Reads the flags as at least one whole-number label and accepts them only when each is a member
// of the Tuple (0, 1).
zv::Result<zv::RuntimeValue> read_relevance_vector(std::string_view name, const zv::RuntimeValue& values) {
    zv::RuntimeValue flags = TRY(read_label_vector(name, values, 1));
    const zv::RuntimeValue binary = zv::tuple_value({zv::int_value(0), zv::int_value(1)});
    bool all_binary = true;
    for (const zv::RuntimeValue& flag : shortcuts::items_of(flags)) {
        const bool member = TRY(zv::value_contains(binary, flag));
        // The first flag outside the Tuple, e.g. 2 or -1, ends the scan.
        if (!member) {
            all_binary = false;
            break;
        }
    }
    if (!all_binary) TRY_STATUS(ensure(false, concat_texts({"every relevance in ", name, " must be 0 or 1"})));
    return flags;
}

}  // namespace orbista
