// The mutual information of two label sequences from their contingency
// table, with their entropies, in nats or a chosen unit.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/arith.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: x, y, unit. Gives {"mutual_information", "H_x", "H_y", "H_x_given_y"} finished, or a
// rejection.
Result<RuntimeValue> ml_mutual_information_labels(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue x = TRY(read_label_vector("x", args[0], 1));
    const RuntimeValue y = TRY(read_label_vector("y", args[1], 1));
    TRY_STATUS(require_same_length(x, y, "x", "y"));

    // The sizes of the labels of x and y are the table's row and column sums.
    const ContingencyCounts table = TRY(contingency_counts(x, y));
    const RuntimeValue divisor = TRY(log_in_unit(args[2]));
    const RuntimeValue h_x = zv::float_value(TRY(sizes_entropy(table.row_sums)));
    const RuntimeValue h_y = zv::float_value(TRY(sizes_entropy(table.column_sums)));
    const RuntimeValue information = zv::float_value(TRY(counts_information(table)));
    // The conditional entropy is the difference in nats, then converted.
    const RuntimeValue h_x_given_y = TRY(zv::value_sub(h_x, information));
    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue mutual = TRY(zv::value_truediv(information, divisor));
    RuntimeValue entropy_x = TRY(zv::value_truediv(h_x, divisor));
    RuntimeValue entropy_y = TRY(zv::value_truediv(h_y, divisor));
    RuntimeValue x_given_y = TRY(zv::value_truediv(h_x_given_y, divisor));
    return finalise_outputs(shortcuts::named_dict({
        {"mutual_information", std::move(mutual)},
        {"H_x", std::move(entropy_x)},
        {"H_y", std::move(entropy_y)},
        {"H_x_given_y", std::move(x_given_y)},
    }));
}

DispatchEntry ml_mutual_information_labels_entry() {
    return {.key = "ml_mutual_information_labels",
            .computation = &ml_mutual_information_labels,
            .inputs = {"x", "y", "unit"}};
}

}  // namespace orbista
