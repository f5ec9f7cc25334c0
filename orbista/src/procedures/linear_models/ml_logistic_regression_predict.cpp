// Logistic regression prediction from given weights. The class follows the
// sign of the logit, not the probability, so a logit of exactly 0 (and a NaN)
// gives class 0. Products and sums beyond the double range are not refused
// here: an infinite logit is no answer the checked run lets through, and the
// runtime's own errors of the exactly rounded sum pass up as they are.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "decision_inputs.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace orbista {

using linear_support::Row;
using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: w, b, X. Gives {"probabilities": [...], "classes":
// [...], "logits": [...]} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_logistic_regression_predict(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& b = args[1];
    const decision_inputs::DecisionInputs inputs = TRY(decision_inputs::read_decision_inputs(args[0], b, args[2]));
    const RuntimeValue& ws = inputs.weights;
    const RuntimeValue& Xs = inputs.rows;

    const Row weights = shortcuts::items_of(ws);
    Row logits;
    Row probabilities;
    Row classes;
    for (const Row& x : linear_support::rows_of(Xs)) {
        const std::size_t terms = std::min(x.size(), weights.size());
        Row products;
        products.reserve(terms);
        for (std::size_t j = 0; j < terms; ++j) products.push_back(TRY(zv::value_mul(x[j], weights[j])));
        const RuntimeValue sum = TRY(linear_support::float_sum(std::move(products)));
        const RuntimeValue z = TRY(zv::value_add(sum, b));
        probabilities.push_back(TRY(sigmoid(z)));
        classes.push_back(zv::int_value(TRY(zv::value_lt(zv::int_value(0), z)) ? 1 : 0));
        logits.push_back(z);
    }

    return finalise_outputs(shortcuts::named_dict({{"probabilities", zv::list_value(std::move(probabilities))},
                                                   {"classes", zv::list_value(std::move(classes))},
                                                   {"logits", zv::list_value(std::move(logits))}}));
}

DispatchEntry ml_logistic_regression_predict_entry() {
    return {.key = "ml_logistic_regression_predict",
            .computation = &ml_logistic_regression_predict,
            .inputs = {"w", "b", "X"}};
}

}  // namespace orbista
