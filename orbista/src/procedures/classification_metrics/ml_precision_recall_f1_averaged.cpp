// Precision, recall and F1 averaged over the classes from the exact
// per-class fractions of the class tallies, so that each output is rounded
// once.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "count_fractions.hpp"
#include "label_codes.hpp"
#include "multiclass_labels.hpp"

#include <zv/py/compare.hpp>
#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred (whole-number labels), average ("macro",
// "weighted" or "micro"). Gives {"precision", "recall", "f1"}, each a float;
// an undefined per-class ratio counts as 0.
Result<RuntimeValue> ml_precision_recall_f1_averaged(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& average = args[2];
    const auto [y_true, y_pred] = TRY(multiclass_labels::multiclass_read_labels(args[0], args[1]));

    const label_codes::LabelCodes codes = TRY(label_codes::code_by_union(y_true, y_pred));
    const label_codes::ClassTallies tallies = label_codes::class_tallies(codes);
    const std::size_t k = codes.class_count();
    const auto n = static_cast<std::int64_t>(codes.truth.size());
    std::int64_t agreements = 0;
    for (const std::int64_t hits : tallies.hits) agreements += hits;

    // Per class P = hits / predicted, R = hits / support and F1 = 2·hits /
    // (predicted + support), each 0 when undefined. The steps counted are
    // those of the same work on Fractions after the per-class scores: per
    // average a sum over the classes and its division, weighted also the
    // products and the sum of the supports, micro the tally of agreements.
    count_fractions::CountFractionSum precision, recall, f1;
    std::uint64_t steps = label_codes::per_class_score_steps(tallies);
    std::int64_t divisor = 1;
    if (zv::values_equal(average, zv::str_value("macro"))) {
        // Every class counts equally, also one that only y_pred holds.
        steps += 3 * (k + 1);
        divisor = static_cast<std::int64_t>(k);
        for (std::size_t c = 0; c < k; ++c) {
            const std::int64_t hits = tallies.hits[c];
            if (hits == 0) continue;
            precision.add(hits, tallies.predicted[c]);
            recall.add(hits, tallies.support[c]);
            f1.add(2 * hits, tallies.predicted[c] + tallies.support[c]);
        }
    } else if (zv::values_equal(average, zv::str_value("weighted"))) {
        // Weighted by support, the recalls sum to the hits.
        steps += k + 3 * (2 * k + 1);
        divisor = n;
        for (std::size_t c = 0; c < k; ++c) {
            const std::int64_t hits = tallies.hits[c];
            if (hits == 0) continue;
            precision.add(hits * tallies.support[c], tallies.predicted[c]);
            recall.add(hits, 1);
            f1.add(2 * hits * tallies.support[c], tallies.predicted[c] + tallies.support[c]);
        }
    } else {
        // Pooled counts: precision, recall and F1 all equal the accuracy.
        steps += static_cast<std::uint64_t>(agreements);
        divisor = n;
        precision.add(agreements, 1);
        recall = precision;
        f1 = precision;
    }
    TRY_STATUS(zv::work_steps(steps));
    return finalise_outputs(shortcuts::named_dict({{"precision", zv::float_value(precision.divided_to_double(divisor))},
                                                   {"recall", zv::float_value(recall.divided_to_double(divisor))},
                                                   {"f1", zv::float_value(f1.divided_to_double(divisor))}}));
}

DispatchEntry ml_precision_recall_f1_averaged_entry() {
    return {.key = "ml_precision_recall_f1_averaged",
            .computation = &ml_precision_recall_f1_averaged,
            .inputs = {"y_true", "y_pred", "average"}};
}

}  // namespace orbista
