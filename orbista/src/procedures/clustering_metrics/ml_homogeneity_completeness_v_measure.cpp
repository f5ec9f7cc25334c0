// Homogeneity h = I / H(C), completeness c = I / H(K) and the V-measure
// (1 + beta)·h·c / (beta·h + c) of a clustering K against classes C, from the
// mutual information and the entropies of their contingency table, in nats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include "labellings.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: labels_true, labels_pred, beta. Gives {"homogeneity", "completeness", "v_measure"}
// finished, or a rejection.
Result<RuntimeValue> ml_homogeneity_completeness_v_measure(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const auto [labels_true, labels_pred] = TRY(labellings::read_labellings(args[0], args[1]));
    const RuntimeValue& beta = args[2];
    TRY_STATUS(require_finite("beta", beta));
    const RuntimeValue zero = zv::int_value(0);
    TRY_STATUS(ensure(TRY(zv::value_lt(zero, beta)), "beta must be positive"));

    // The class and cluster sizes are the table's row and column sums.
    const ContingencyCounts table = TRY(contingency_counts(labels_true, labels_pred));
    const RuntimeValue information = zv::float_value(TRY(counts_information(table)));
    const RuntimeValue h_classes = zv::float_value(TRY(sizes_entropy(table.row_sums)));
    const RuntimeValue h_clusters = zv::float_value(TRY(sizes_entropy(table.column_sums)));
    const RuntimeValue h = TRY(zv::value_truediv(information, h_classes));
    const RuntimeValue c = TRY(zv::value_truediv(information, h_clusters));

    RuntimeValue v = zv::float_value(0.0);
    // A zero mutual information (or one rounded below zero) gives v = 0.
    if (TRY(zv::value_lt(zero, TRY(zv::value_add(h, c))))) {
        const RuntimeValue numerator =
            TRY(zv::value_mul(TRY(zv::value_mul(TRY(zv::value_add(zv::int_value(1), beta)), h)), c));
        const RuntimeValue denominator = TRY(zv::value_add(TRY(zv::value_mul(beta, h)), c));
        v = TRY(zv::value_truediv(numerator, denominator));
    }
    return finalise_outputs(shortcuts::named_dict({{"homogeneity", h}, {"completeness", c}, {"v_measure", v}}));
}

DispatchEntry ml_homogeneity_completeness_v_measure_entry() {
    return {.key = "ml_homogeneity_completeness_v_measure",
            .computation = &ml_homogeneity_completeness_v_measure,
            .inputs = {"labels_true", "labels_pred", "beta"}};
}

}  // namespace orbista
