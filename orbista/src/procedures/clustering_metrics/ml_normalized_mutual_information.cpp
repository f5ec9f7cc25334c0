// The normalised mutual information of two clusterings from their
// contingency table.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include "entropy_normaliser.hpp"
#include "labellings.hpp"

#include <zv/py/arith.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: labels_true, labels_pred, method. Gives {"nmi", "mutual_information"} finished, or a
// rejection.
Result<RuntimeValue> ml_normalized_mutual_information(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const auto [labels_true, labels_pred] = TRY(labellings::read_labellings(args[0], args[1]));

    // The class and cluster sizes are the table's row and column sums.
    const ContingencyCounts table = TRY(contingency_counts(labels_true, labels_pred));
    const RuntimeValue information = zv::float_value(TRY(counts_information(table)));
    const RuntimeValue h_true = zv::float_value(TRY(sizes_entropy(table.row_sums)));
    const RuntimeValue h_pred = zv::float_value(TRY(sizes_entropy(table.column_sums)));
    const RuntimeValue normaliser = TRY(entropy_normaliser(args[2], h_true, h_pred));
    const RuntimeValue nmi = TRY(zv::value_truediv(information, normaliser));
    return finalise_outputs(shortcuts::named_dict({{"nmi", nmi}, {"mutual_information", information}}));
}

DispatchEntry ml_normalized_mutual_information_entry() {
    return {.key = "ml_normalized_mutual_information",
            .computation = &ml_normalized_mutual_information,
            .inputs = {"labels_true", "labels_pred", "method"}};
}

}  // namespace orbista
