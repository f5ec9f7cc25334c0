// The Brier score in exact arithmetic: each probability enters as the
// Fraction equal to its double, so the squares, their sum and the mean are
// exact and only the finished output is rounded.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "probability_range.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>

#include <array>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true (0/1 labels), p (probabilities in [0, 1]). Gives {"brier"}.
Result<RuntimeValue> ml_brier_score(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue labels = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue probabilities = TRY(read_number_vector("p", args[1], 1));
    TRY_STATUS(require_same_length(labels, probabilities, "y_true", "p"));

    // Every probability is compared before the one test.
    bool all_in_range = true;
    for (const RuntimeValue& v : shortcuts::items_of(probabilities)) {
        if (!TRY(probability_range::in_closed_unit_interval(v))) all_in_range = false;
    }
    TRY_STATUS(ensure(all_in_range, "every probability must lie between 0 and 1"));

    std::vector<RuntimeValue> squares;
    const RuntimeValue two = zv::int_value(2);
    const std::array<RuntimeValue, 2> columns{labels, probabilities};
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const RuntimeValue& y = pair.tuple_cell().items[0];
        const RuntimeValue exact_p = TRY(to_fraction(pair.tuple_cell().items[1]));
        squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(exact_p, y)), two)));
    }
    const RuntimeValue sum = TRY(zv::value_sum(zv::list_value(std::move(squares))));
    const RuntimeValue brier = TRY(zv::value_truediv(sum, TRY(zv::value_len(labels))));
    return finalise_outputs(shortcuts::named_dict({{"brier", brier}}));
}

DispatchEntry ml_brier_score_entry() {
    return {.key = "ml_brier_score", .computation = &ml_brier_score, .inputs = {"y_true", "p"}};
}

}  // namespace orbista
