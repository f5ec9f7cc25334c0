// Linear SVM decision values with given weights and bias. The decision values
// and the classes are exact, so a sample on the hyperplane is recognised as
// such; the norm, the margin width and the distances are floats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/integer_steps.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include "decision_inputs.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pymath/math_module.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using linear_support::Row;
using zv::Result;
using zv::RuntimeValue;

namespace ml_linear_svm_decision_impl {

// Each decision value w·x + b on 128-bit integers over one power of two,
// as its sign and its nearest double. nullopt when a value does not fit:
// the caller then computes on Fractions, with the same exact values.
struct WordDecisions {
    std::vector<double> values;
    std::vector<int> signs;
};

std::optional<WordDecisions> word_decisions(const linear_support::Rows& rows, const Row& weights,
                                            const RuntimeValue& b) {
    constexpr int kDigitBits = 62;
    const std::size_t d = weights.size();
    const std::optional<std::vector<double>> xs = linear_support::flat_floats(rows, d);
    if (!xs) return std::nullopt;
    std::vector<double> ws;
    shortcuts::append_floats(weights, ws);
    const std::optional<WordScaled> X = word_scaled(*xs, kDigitBits);
    const std::optional<WordScaled> W = word_scaled(ws, kDigitBits);
    const std::optional<integer_least_squares::WideNumber> bias = integer_least_squares::wide_scaled_number(b);
    if (!X || !W || !bias) return std::nullopt;
    const long e = std::min(X->exponent + W->exponent, bias->exponent);
    __int128 B = bias->digits;
    if (!integer_steps::shift_up(B, bias->exponent - e)) return std::nullopt;
    WordDecisions out;
    out.values.reserve(rows.size());
    out.signs.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
        __int128 D = 0;
        for (std::size_t j = 0; j < d; ++j) {
            if (!integer_steps::add_product(D, X->digits[i * d + j], W->digits[j])) return std::nullopt;
        }
        if (!integer_steps::shift_up(D, X->exponent + W->exponent - e) || __builtin_add_overflow(D, B, &D)) {
            return std::nullopt;
        }
        out.values.push_back(word_scaled_ratio_to_double(D, e, 1));
        out.signs.push_back(integer_steps::sign_of(D));
    }
    return out;
}

}  // namespace ml_linear_svm_decision_impl

// Inputs in declared order: w, b, X. Gives {"decision": [...], "classes":
// [...], "margin_width", "distances": [...]} finished, or a rejection (kind
// Value).
Result<RuntimeValue> ml_linear_svm_decision(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& b = args[1];
    const decision_inputs::DecisionInputs inputs = TRY(decision_inputs::read_decision_inputs(args[0], b, args[2]));
    const RuntimeValue& ws = inputs.weights;
    const RuntimeValue& Xs = inputs.rows;

    const Row weights = shortcuts::items_of(ws);
    Row squares;
    squares.reserve(weights.size());
    for (const RuntimeValue& wj : weights) squares.push_back(TRY(zv::value_mul(wj, wj)));
    // Finite weights whose squares add up beyond the double range have a
    // norm this float computation cannot give; refused rather than answered
    // with a margin of zero (or failing as a defect).
    constexpr std::string_view too_large = "w is too large: the sum of its squares leaves the range of doubles";
    const RuntimeValue sum_of_squares = TRY(linear_support::float_sum_in_range(std::move(squares), too_large));
    TRY_STATUS(ensure(zv::value_truthy(TRY(zv::math_call("isfinite", sum_of_squares))), too_large));
    const RuntimeValue norm = TRY(zv::math_call("sqrt", sum_of_squares));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), norm)), "w must not be the zero vector"));

    Row decision;
    Row classes;
    Row distances;
    const linear_support::Rows rows = linear_support::rows_of(Xs);
    if (const std::optional<ml_linear_svm_decision_impl::WordDecisions> words =
            ml_linear_svm_decision_impl::word_decisions(rows, weights, b)) {
        // The work of the same values on Fractions: per row the dot product
        // (two steps a pair) and the bias, then per row the class test.
        TRY_STATUS(zv::work_steps(static_cast<std::uint64_t>(rows.size()) * (2 * weights.size() + 2)));
        for (std::size_t i = 0; i < rows.size(); ++i) {
            decision.push_back(zv::float_value(words->values[i]));
            classes.push_back(zv::int_value(words->signs[i] > 0 ? 1 : -1));
        }
    } else {
        const Row exact_weights = TRY(shortcuts::exact_items(ws));
        const RuntimeValue exact_bias = TRY(to_fraction(b));
        for (const Row& x : rows) {
            const Row exact_x = TRY(shortcuts::exact_items(zv::list_value(x)));
            decision.push_back(TRY(zv::value_add(TRY(exact_sums::dot(exact_x, exact_weights)), exact_bias)));
        }
        for (const RuntimeValue& d : decision) {
            classes.push_back(TRY(zv::value_lt(zv::int_value(0), d)) ? zv::int_value(1) : TRY(zv::value_neg(zv::int_value(1))));
        }
    }
    const RuntimeValue margin_width = TRY(zv::value_truediv(zv::int_value(2), norm));
    for (const RuntimeValue& d : decision) {
        distances.push_back(TRY(zv::value_truediv(TRY(zv::value_abs(TRY(zv::value_float(d)))), norm)));
    }

    return finalise_outputs(shortcuts::named_dict({{"decision", zv::list_value(std::move(decision))},
                                                   {"classes", zv::list_value(std::move(classes))},
                                                   {"margin_width", margin_width},
                                                   {"distances", zv::list_value(std::move(distances))}}));
}

DispatchEntry ml_linear_svm_decision_entry() {
    return {.key = "ml_linear_svm_decision", .computation = &ml_linear_svm_decision, .inputs = {"w", "b", "X"}};
}

}  // namespace orbista
