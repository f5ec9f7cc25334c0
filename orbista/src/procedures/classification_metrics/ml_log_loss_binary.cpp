// Binary cross-entropy of predicted probabilities: every sample contributes
// the natural logarithm of the probability given to its true class, the
// terms are added with the exactly rounded fsum, and nothing is clipped, so a
// probability that would make a term infinite is refused instead.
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
#include <zv/pymath/math_module.hpp>

#include <array>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true (0/1 labels), p (probabilities of class 1, 0 < p < 1).
// Gives {"log_loss", "log_loss_bits"}.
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
    const RuntimeValue loss = TRY(mean_log_loss::log_loss_mean(std::move(terms), TRY(zv::value_len(labels))));
    const RuntimeValue bits = TRY(zv::value_truediv(loss, TRY(zv::math_call("log", zv::float_value(2.0)))));
    return finalise_outputs(shortcuts::named_dict({{"log_loss", loss}, {"log_loss_bits", bits}}));
}

DispatchEntry ml_log_loss_binary_entry() {
    return {.key = "ml_log_loss_binary", .computation = &ml_log_loss_binary, .inputs = {"y_true", "p"}};
}

}  // namespace orbista
