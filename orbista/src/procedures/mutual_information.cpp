// Mutual information of two labellings from their contingency table: the
// normalised mutual information of two clusterings and the mutual information
// of two label sequences with their entropies, in nats or a chosen unit.
#include <orbista/procedures/mutual_information.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/contingency.hpp>
#include <orbista/procedures/information_units.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// All four normalisers are computed before method is looked up, so an error in any of them is
// returned whatever the method is, and a method outside these four keys fails at the lookup. For
// example, h_a = 1 and h_b = 4 give arithmetic 2.5, geometric 2, min 1 and max 4.
Result<RuntimeValue> entropy_normaliser(const RuntimeValue& method, const RuntimeValue& h_a, const RuntimeValue& h_b) {
    const std::array<RuntimeValue, 2> both{h_a, h_b};
    const RuntimeValue normalisers = shortcuts::named_dict({
        {"arithmetic", TRY(zv::value_truediv(TRY(zv::value_add(h_a, h_b)), zv::int_value(2)))},
        {"geometric", TRY(zv::math_call("sqrt", TRY(zv::value_mul(h_a, h_b))))},
        {"min", TRY(zv::value_min_max(both, false))},
        {"max", TRY(zv::value_min_max(both, true))},
    });
    return zv::value_getitem(normalisers, method);
}

// After the reads, the length check and the two-cluster check, the contingency table gives the
// mutual information, each labelling's counts give its entropy, and nmi is that information
// divided by the normaliser chosen from those entropies.
Result<RuntimeValue> ml_normalized_mutual_information(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue labels_true = TRY(read_label_vector("labels_true", args[0], 1));
    const RuntimeValue labels_pred = TRY(read_label_vector("labels_pred", args[1], 1));
    TRY_STATUS(require_same_length(labels_true, labels_pred, "labels_true", "labels_pred"));
    TRY_STATUS(require_two_clusters(labels_true, labels_pred));

    // n is passed to table_information together with the table.
    const RuntimeValue n = TRY(zv::value_len(labels_true));
    const RuntimeValue table = TRY(contingency_table(labels_true, labels_pred));
    const RuntimeValue information = TRY(table_information(table, n));
    const RuntimeValue h_true = TRY(labelling_entropy(TRY(first_appearance_counts(labels_true))));
    const RuntimeValue h_pred = TRY(labelling_entropy(TRY(first_appearance_counts(labels_pred))));
    const RuntimeValue normaliser = TRY(entropy_normaliser(args[2], h_true, h_pred));
    // The raw mutual information is returned beside nmi without being divided by the normaliser.
    const RuntimeValue nmi = TRY(zv::value_truediv(information, normaliser));
    return finalise_outputs(shortcuts::named_dict({{"nmi", nmi}, {"mutual_information", information}}));
}

// Unlike the normalised variant, this one has no two-cluster check, and the unit input only sets
// the divisor applied at the end.
Result<RuntimeValue> ml_mutual_information_labels(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue x = TRY(read_label_vector("x", args[0], 1));
    const RuntimeValue y = TRY(read_label_vector("y", args[1], 1));
    TRY_STATUS(require_same_length(x, y, "x", "y"));

    const RuntimeValue n = TRY(zv::value_len(x));
    const RuntimeValue table = TRY(contingency_table(x, y));
    // Every quantity stays in nats until the return, where each is divided by this one divisor, so
    // all outputs share a unit.
    const RuntimeValue divisor = TRY(log_in_unit(args[2]));
    const RuntimeValue h_x = TRY(labelling_entropy(TRY(first_appearance_counts(x))));
    const RuntimeValue h_y = TRY(labelling_entropy(TRY(first_appearance_counts(y))));
    const RuntimeValue information = TRY(table_information(table, n));
    // The conditional entropy is the difference in nats, then converted.
    const RuntimeValue h_x_given_y = TRY(zv::value_sub(h_x, information));
    // For example, H_x = 1 and an information of 0.4 give H_x_given_y = 0.6 in nats before the
    // division.
    return finalise_outputs(shortcuts::named_dict({
        {"mutual_information", TRY(zv::value_truediv(information, divisor))},
        {"H_x", TRY(zv::value_truediv(h_x, divisor))},
        {"H_y", TRY(zv::value_truediv(h_y, divisor))},
        {"H_x_given_y", TRY(zv::value_truediv(h_x_given_y, divisor))},
    }));
}

// The input names follow the order in which the function reads args.
DispatchEntry ml_normalized_mutual_information_entry() {
    return {.key = "ml_normalized_mutual_information",
            .computation = &ml_normalized_mutual_information,
            .inputs = {"labels_true", "labels_pred", "method"}};
}

// Passes the first result and the arguments to run_checked with this procedure's entry.
zv::NativeResult ml_normalized_mutual_information_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_normalized_mutual_information_entry(), std::move(first), args);
}

// The third input is the unit, which is read by log_in_unit.
DispatchEntry ml_mutual_information_labels_entry() {
    return {.key = "ml_mutual_information_labels",
            .computation = &ml_mutual_information_labels,
            .inputs = {"x", "y", "unit"}};
}

// Built the same way as the normalised variant's wrapper, using the labels entry.
zv::NativeResult ml_mutual_information_labels_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_mutual_information_labels_entry(), std::move(first), args);
}

}  // namespace orbista
