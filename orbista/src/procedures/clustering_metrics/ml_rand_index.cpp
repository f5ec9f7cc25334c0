// Rand, adjusted Rand and Fowlkes-Mallows indices from the four pair counts of
// two labellings: the first two as exact fractions, the last from one square
// root.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/pair_counts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/pymath/math_module.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: labels_true, labels_pred. Gives {"rand_index", "adjusted_rand_index", "fowlkes_mallows"}
// finished, or a rejection.
Result<RuntimeValue> ml_rand_index(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue labels_true = TRY(read_label_vector("labels_true", args[0], 2));
    const RuntimeValue labels_pred = TRY(read_label_vector("labels_pred", args[1], 2));
    TRY_STATUS(require_same_length(labels_true, labels_pred, "labels_true", "labels_pred"));

    // The four counts come back as one tuple, read here in the order s, a, b, t; the formulas
    // below treat t as the number of pairs and s as the pairs together in both labellings.
    const RuntimeValue counts = TRY(pair_counts(labels_true, labels_pred));
    const RuntimeValue& s = counts.tuple_cell().items[0];
    const RuntimeValue& a = counts.tuple_cell().items[1];
    const RuntimeValue& b = counts.tuple_cell().items[2];
    const RuntimeValue& t = counts.tuple_cell().items[3];
    const RuntimeValue zero = zv::int_value(0);

    // Pairs together in both plus pairs apart in both.
    const RuntimeValue agreeing = TRY(zv::value_sub(
        TRY(zv::value_sub(TRY(zv::value_add(t, TRY(zv::value_mul(zv::int_value(2), s)))), a)), b));
    // Worked numbers: with t = 6, s = 1, a = 2, b = 3, the agreeing pairs are 6 + 2 − 2 − 3 = 3,
    // so the Rand index is 3/6 = 1/2.
    const RuntimeValue rand_index = TRY(zv::value_fraction(agreeing, t));
    const RuntimeValue expected = TRY(zv::value_fraction(TRY(zv::value_mul(a, b)), t));
    const RuntimeValue max_index = TRY(zv::value_fraction(TRY(zv::value_add(a, b)), zv::int_value(2)));
    // Equal expected and maximum index would make the adjusted Rand denominator zero, so this
    // check has to come before the division below.
    TRY_STATUS(ensure(!zv::values_equal(expected, max_index),
                      "the adjusted Rand index is undefined (both labellings trivial)"));
    // Both a and b must be positive, so that the square root of a·b below is never zero; b is
    // compared only when a passes.
    bool pairs_inside = TRY(zv::value_lt(zero, a));
    if (pairs_inside) pairs_inside = TRY(zv::value_lt(zero, b));
    TRY_STATUS(ensure(pairs_inside,
                      "the Fowlkes-Mallows index needs at least one pair inside a cluster in each labelling"));

    // Adjusted Rand = (s − a·b/t) / ((a + b)/2 − a·b/t); with the numbers above, expected = 1 and
    // maximum = 5/2, giving (1 − 1)/(3/2) = 0.
    const RuntimeValue adjusted = TRY(zv::value_truediv(TRY(zv::value_sub(s, expected)),
                                                        TRY(zv::value_sub(max_index, expected))));
    const RuntimeValue fowlkes_mallows =
        TRY(zv::value_truediv(s, TRY(zv::math_call("sqrt", TRY(zv::value_mul(a, b))))));
    return finalise_outputs(shortcuts::named_dict({{"rand_index", rand_index},
                                                   {"adjusted_rand_index", adjusted},
                                                   {"fowlkes_mallows", fowlkes_mallows}}));
}

// Registers the procedure under its key, with inputs taken in the declared order labels_true,
// labels_pred.
DispatchEntry ml_rand_index_entry() {
    return {.key = "ml_rand_index", .computation = &ml_rand_index, .inputs = {"labels_true", "labels_pred"}};
}

}  // namespace orbista
