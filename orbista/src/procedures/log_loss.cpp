// Cross-entropy of predicted probabilities: every sample contributes the
// natural logarithm of the probability given to its true class, the terms
// are added with the exactly rounded fsum, and nothing is clipped, so a
// probability that would make a term infinite is refused instead.
#include <orbista/procedures/log_loss.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "probability_range.hpp"
#include "value_shortcuts.hpp"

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

namespace {

// -fsum(terms) / n, in nats.
Result<RuntimeValue> log_loss_mean(std::vector<RuntimeValue> terms, const RuntimeValue& n) {
    const RuntimeValue sum = TRY(zv::value_fsum(zv::list_value(std::move(terms))));
    return zv::value_truediv(TRY(zv::value_neg(sum)), n);
}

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

}  // namespace

Result<RuntimeValue> ml_log_loss_binary(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue labels = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue probabilities = TRY(read_number_vector("p", args[1], 1));
    TRY_STATUS(require_same_length(labels, probabilities, "y_true", "p"));
    for (const RuntimeValue& v : shortcuts::items_of(probabilities)) {
        TRY_STATUS(ensure(TRY(probability_range::in_open_unit_interval(v)),
                          "every probability must lie strictly between 0 and 1"));
    }

    // ln p for a positive, ln(1 - p) = log1p(-p) for a negative: accurate
    // also for p close to 0.
    std::vector<RuntimeValue> terms;
    const std::array<RuntimeValue, 2> columns{labels, probabilities};
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const RuntimeValue& label = pair.tuple_cell().items[0];
        const RuntimeValue& p = pair.tuple_cell().items[1];
        if (zv::values_equal(label, zv::int_value(1))) {
            terms.push_back(TRY(zv::math_call("log", p)));
        } else {
            terms.push_back(TRY(zv::math_call("log1p", TRY(zv::value_neg(p)))));
        }
    }
    const RuntimeValue loss = TRY(log_loss_mean(std::move(terms), TRY(zv::value_len(labels))));
    const RuntimeValue bits = TRY(zv::value_truediv(loss, TRY(zv::math_call("log", zv::float_value(2.0)))));
    return finalise_outputs(shortcuts::named_dict({{"log_loss", loss}, {"log_loss_bits", bits}}));
}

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
        TRY_STATUS(log_loss_check_row(t, row, classes));
        terms.push_back(TRY(zv::math_call("log", TRY(zv::value_getitem(row, t)))));
    }
    const RuntimeValue loss = TRY(log_loss_mean(std::move(terms), TRY(zv::value_len(labels))));

    // A loss beyond ln(DBL_MAX) (a true-class probability near 1e-309) has a
    // perplexity no double holds; that is a property of the input, so it is
    // refused like any other, not left to surface as a defect.
    Result<RuntimeValue> perplexity = zv::math_call("exp", loss);
    if (!perplexity && perplexity.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, "perplexity is too large to represent"));
    }
    return finalise_outputs(shortcuts::named_dict({{"log_loss", loss}, {"perplexity", TRY(std::move(perplexity))}}));
}

DispatchEntry ml_log_loss_binary_entry() {
    return {.key = "ml_log_loss_binary", .computation = &ml_log_loss_binary, .inputs = {"y_true", "p"}};
}

DispatchEntry ml_log_loss_multiclass_entry() {
    return {.key = "ml_log_loss_multiclass", .computation = &ml_log_loss_multiclass, .inputs = {"y_true", "P"}};
}

zv::NativeResult ml_log_loss_binary_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_log_loss_binary_entry(), std::move(first), args);
}

zv::NativeResult ml_log_loss_multiclass_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_log_loss_multiclass_entry(), std::move(first), args);
}

}  // namespace orbista
