// Multi-class cross-entropy of predicted probability rows: every sample
// contributes the natural logarithm of the probability its row gives to its
// true class, the terms are added with the exactly rounded fsum, and nothing
// is clipped, so a probability that would make a term infinite is refused
// instead.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "mean_log_loss.hpp"
#include "probability_range.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_log_loss_multiclass_impl {

// The checks of one row of P, in order: the label, the entries, the sum, the
// true-class probability.
zv::Status log_loss_check_row(const RuntimeValue& t, const RuntimeValue& row, const RuntimeValue& classes) {
    TRY_STATUS(ensure(TRY(probability_range::is_column_index(t, classes)),
                      "every label must be a column index of P (0 to K-1)"));
    bool all_in_range = true;
    for (const RuntimeValue& v : shortcuts::items_of(row)) {
        if (!TRY(probability_range::in_closed_unit_interval(v))) all_in_range = false;
    }
    TRY_STATUS(ensure(all_in_range, "probabilities must lie between 0 and 1"));
    const RuntimeValue miss = TRY(zv::value_abs(TRY(zv::value_sub(TRY(zv::value_fsum(row)), zv::int_value(1)))));
    TRY_STATUS(ensure(TRY(zv::value_le(miss, zv::float_value(1e-9))), "every row of P must sum to 1"));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), TRY(zv::value_getitem(row, t)))),
                      "the probability of the true class must be positive"));
    return {};
}

}  // namespace ml_log_loss_multiclass_impl

// Inputs: y_true (column indices), P (one probability row per sample, each
// summing to 1). Gives {"log_loss", "perplexity"}.
Result<RuntimeValue> ml_log_loss_multiclass(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue labels = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue rows = TRY(read_matrix("P", args[1], 1, 2));
    TRY_STATUS(require_same_length(labels, rows, "y_true", "the rows of P"));

    const RuntimeValue classes = TRY(zv::value_len(TRY(zv::value_getitem(rows, zv::int_value(0)))));
    std::vector<RuntimeValue> terms;
    const std::array<RuntimeValue, 2> columns{labels, rows};
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const RuntimeValue& t = pair.tuple_cell().items[0];
        const RuntimeValue& row = pair.tuple_cell().items[1];
        TRY_STATUS(ml_log_loss_multiclass_impl::log_loss_check_row(t, row, classes));
        terms.push_back(TRY(zv::math_call("log", TRY(zv::value_getitem(row, t)))));
    }
    const RuntimeValue loss = TRY(mean_log_loss::log_loss_mean(std::move(terms), TRY(zv::value_len(labels))));

    // A loss beyond ln(DBL_MAX) (a true-class probability near 1e-309) has a
    // perplexity no double holds; that is a property of the input, so it is
    // refused like any other, not left to surface as a defect.
    Result<RuntimeValue> perplexity = zv::math_call("exp", loss);
    if (!perplexity && perplexity.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, "perplexity is too large to represent"));
    }
    // Unwrapped before the dict: a failure inside its entry list would leave
    // the finished entries behind.
    const RuntimeValue perplexity_value = TRY(std::move(perplexity));
    return finalise_outputs(shortcuts::named_dict({{"log_loss", loss}, {"perplexity", perplexity_value}}));
}

DispatchEntry ml_log_loss_multiclass_entry() {
    return {.key = "ml_log_loss_multiclass", .computation = &ml_log_loss_multiclass, .inputs = {"y_true", "P"}};
}

}  // namespace orbista
