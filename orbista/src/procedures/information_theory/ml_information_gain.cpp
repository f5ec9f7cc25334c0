// Information gain of splitting class labels y by a discrete feature x (one
// branch per feature value): parent entropy, size-weighted branch entropy,
// their difference, the split information H(x) and the gain ratio. Computed
// in nats, reported in bits.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: y, x. Gives {"parent_entropy", "conditional_entropy", "information_gain", "split_info",
// "gain_ratio"} finished, or a rejection.
Result<RuntimeValue> ml_information_gain(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_label_vector("y", args[0], 1));
    const RuntimeValue x = TRY(read_label_vector("x", args[1], 1));
    TRY_STATUS(require_same_length(y, x, "y", "x"));
    const RuntimeValue n = TRY(zv::value_len(y));

    // The table of the feature values (rows, ascending) against the classes:
    // a row's positive cells are the class sizes of that branch, the column
    // sums those of y and the row sums those of x. The branches are found by
    // equality, which counts no work step.
    const ContingencyCounts table = TRY(contingency_counts(x, y, false));
    const RuntimeValue h_y = zv::float_value(TRY(sizes_entropy(table.column_sums)));
    std::vector<double> terms;
    terms.reserve(table.rows);
    std::vector<std::int64_t> branch;
    branch.reserve(table.columns);
    for (std::size_t i = 0; i < table.rows; ++i) {
        branch.clear();
        for (std::size_t j = 0; j < table.columns; ++j)
            if (const std::int64_t cell = table.cells[i * table.columns + j]; cell > 0) branch.push_back(cell);
        // The branch weight (a quotient of Ints) and its product with the
        // branch entropy.
        TRY_STATUS(zv::work_step());
        const double weight = whole_quotient(table.row_sums[i], table.n);
        const double entropy = TRY(sizes_entropy(branch));
        TRY_STATUS(zv::work_step());
        terms.push_back(weight * entropy);
    }
    const RuntimeValue h_conditional = zv::float_value(TRY(exact_sum(terms)));
    const RuntimeValue h_x = zv::float_value(TRY(sizes_entropy(table.row_sums)));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), h_x)),
                      "the gain ratio is undefined when the feature takes a single value"));

    const RuntimeValue ln2 = TRY(zv::math_call("log", zv::float_value(2.0)));
    // The gain is taken in nats, before any conversion.
    const RuntimeValue gain = TRY(zv::value_sub(h_y, h_conditional));
    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue parent_entropy = TRY(zv::value_truediv(h_y, ln2));
    RuntimeValue conditional_entropy = TRY(zv::value_truediv(h_conditional, ln2));
    RuntimeValue information_gain = TRY(zv::value_truediv(gain, ln2));
    RuntimeValue split_info = TRY(zv::value_truediv(h_x, ln2));
    RuntimeValue gain_ratio = TRY(zv::value_truediv(gain, h_x));
    return finalise_outputs(shortcuts::named_dict({
        {"parent_entropy", std::move(parent_entropy)},
        {"conditional_entropy", std::move(conditional_entropy)},
        {"information_gain", std::move(information_gain)},
        {"split_info", std::move(split_info)},
        {"gain_ratio", std::move(gain_ratio)},
    }));
}

DispatchEntry ml_information_gain_entry() {
    return {.key = "ml_information_gain", .computation = &ml_information_gain, .inputs = {"y", "x"}};
}

}  // namespace orbista
