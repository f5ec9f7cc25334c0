// Impurity of a decision-tree node from its class counts: the entropy in bits
// (floats), and the Gini impurity 1 − Σ (c_k / N)² and the misclassification
// error 1 − max c_k / N as exact fractions.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/pymath/math_module.hpp>

#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: counts. Gives {"entropy_bits", "gini", "misclassification"} finished, or a
// rejection.
Result<RuntimeValue> ml_impurity_from_counts(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue counts = TRY(read_label_vector("counts", args[0], 1));
    const std::vector<RuntimeValue> items = shortcuts::items_of(counts);
    const RuntimeValue zero = zv::int_value(0);
    const char* const bad_counts = "counts must be whole numbers >= 0 with a positive total";
    // Every sign first; the total only when none is negative.
    for (const RuntimeValue& c : items) TRY_STATUS(ensure(TRY(zv::value_le(zero, c)), bad_counts));
    const RuntimeValue total = TRY(zv::value_sum(counts));
    TRY_STATUS(ensure(TRY(zv::value_lt(zero, total)), bad_counts));

    const RuntimeValue two = zv::int_value(2);
    std::vector<RuntimeValue> squares;
    squares.reserve(items.size());
    for (const RuntimeValue& c : items) squares.push_back(TRY(zv::value_pow(TRY(zv::value_fraction(c, total)), two)));
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue gini = TRY(zv::value_sub(one, TRY(zv::value_sum(zv::list_value(std::move(squares))))));
    const RuntimeValue entropy_bits = TRY(zv::value_truediv(TRY(labelling_entropy(counts)),
                                                            TRY(zv::math_call("log", zv::float_value(2.0)))));
    const RuntimeValue largest = TRY(zv::value_min_max(std::vector<RuntimeValue>{counts}, true));
    const RuntimeValue misclassification = TRY(zv::value_sub(one, TRY(zv::value_fraction(largest, total))));
    return finalise_outputs(shortcuts::named_dict(
        {{"entropy_bits", entropy_bits}, {"gini", gini}, {"misclassification", misclassification}}));
}

DispatchEntry ml_impurity_from_counts_entry() {
    return {.key = "ml_impurity_from_counts", .computation = &ml_impurity_from_counts, .inputs = {"counts"}};
}

}  // namespace orbista
