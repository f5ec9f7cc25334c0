// Hamming loss and subset accuracy of two 0/1 indicator matrices of one
// shape, as exact fractions of integer counts.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_hamming_loss_impl {

// The same number of rows, and only then first rows of the same length; both
// matrices are rectangular, so this compares the whole shape.
Result<bool> hamming_same_shape(const RuntimeValue& a, const RuntimeValue& b) {
    // A differing row count returns false before any row is read, so the first rows are indexed
    // only once both matrices have equally many rows.
    if (!zv::values_equal(TRY(zv::value_len(a)), TRY(zv::value_len(b)))) return false;
    const RuntimeValue first_a = TRY(zv::value_getitem(a, zv::int_value(0)));
    const RuntimeValue first_b = TRY(zv::value_getitem(b, zv::int_value(0)));
    return zv::values_equal(TRY(zv::value_len(first_a)), TRY(zv::value_len(first_b)));
}

// Every entry, in row-major order, is tested before the one verdict.
Result<bool> hamming_entries_binary(const RuntimeValue& matrix) {
    // Each entry is tested for membership in this tuple of the floats 0.0 and 1.0.
    const RuntimeValue allowed = zv::tuple_value({zv::float_value(0.0), zv::float_value(1.0)});
    bool all_binary = true;
    for (const RuntimeValue& row : shortcuts::items_of(matrix)) {
        for (const RuntimeValue& v : shortcuts::items_of(row)) {
            // A failing entry only clears the flag, so the loop goes on, but an error from the
            // membership test itself still returns at once.
            if (!TRY(zv::value_contains(allowed, v))) all_binary = false;
        }
    }
    return all_binary;
}

}  // namespace ml_hamming_loss_impl

// Inputs: Y_true, Y_pred. Gives {"hamming_loss", "subset_accuracy",
// "n_mismatches"}.
Result<RuntimeValue> ml_hamming_loss(std::vector<RuntimeValue> args) {
    // Shape is checked before either matrix's entries, and Y_true's entries before Y_pred's, so
    // the first failing check decides which message is reported.
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue truth = TRY(read_matrix("Y_true", args[0], 1, 1));
    const RuntimeValue predicted = TRY(read_matrix("Y_pred", args[1], 1, 1));
    TRY_STATUS(ensure(TRY(ml_hamming_loss_impl::hamming_same_shape(truth, predicted)),
                      "Y_true and Y_pred must have the same shape"));
    TRY_STATUS(ensure(TRY(ml_hamming_loss_impl::hamming_entries_binary(truth)), "entries must be 0 or 1"));
    TRY_STATUS(ensure(TRY(ml_hamming_loss_impl::hamming_entries_binary(predicted)), "entries must be 0 or 1"));

    const auto truth_rows = shortcuts::items_of(truth);
    const auto predicted_rows = shortcuts::items_of(predicted);
    const RuntimeValue n = TRY(zv::value_len(truth));
    // The length of the first row stands for every row, since the shape check and the rectangular
    // matrices make all row lengths equal; n times this is the entry count.
    const RuntimeValue labels = TRY(zv::value_len(truth_rows[0]));

    std::vector<RuntimeValue> wrong_entries;
    std::vector<RuntimeValue> exact_rows;
    // The shared shape lets Y_true's row and column counts index Y_pred as well.
    for (std::size_t i = 0; i < truth_rows.size(); ++i) {
        const auto a = shortcuts::items_of(truth_rows[i]);
        const auto b = shortcuts::items_of(predicted_rows[i]);
        for (std::size_t j = 0; j < a.size(); ++j) {
            // A 1 is pushed per differing entry and the list is summed. For example, with Y_true
            // [[0,1],[1,1]] and Y_pred [[0,0],[1,1]], there is 1 mismatch and 1 exact row, giving
            // a loss of 1/4 and a subset accuracy of 1/2.
            if (!zv::values_equal(a[j], b[j])) wrong_entries.push_back(zv::int_value(1));
        }
    }
    for (std::size_t i = 0; i < truth_rows.size(); ++i) {
        // A row counts only when the whole row compares equal, not entry by entry.
        if (zv::values_equal(truth_rows[i], predicted_rows[i])) exact_rows.push_back(zv::int_value(1));
    }
    const RuntimeValue mismatches = TRY(zv::value_sum(zv::list_value(std::move(wrong_entries))));
    const RuntimeValue exact = TRY(zv::value_sum(zv::list_value(std::move(exact_rows))));

    // Both ratios are built as exact fractions of integer counts and are rounded only when
    // finalise_outputs finishes them.
    const RuntimeValue hamming = TRY(zv::value_fraction(mismatches, TRY(zv::value_mul(n, labels))));
    const RuntimeValue subset = TRY(zv::value_fraction(exact, n));
    return finalise_outputs(
        shortcuts::named_dict({{"hamming_loss", hamming}, {"subset_accuracy", subset}, {"n_mismatches", mismatches}}));
}

// The input names are listed in the order the computation reads args.
DispatchEntry ml_hamming_loss_entry() {
    return {.key = "ml_hamming_loss", .computation = &ml_hamming_loss, .inputs = {"Y_true", "Y_pred"}};
}

}  // namespace orbista
