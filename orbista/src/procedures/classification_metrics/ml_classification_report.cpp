// The classification report: the exact per-class scores from the class
// tallies and their macro-averaged F1, averaged as exact fractions so that it
// is rounded once, not computed from the rounded per-class values.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "count_fractions.hpp"
#include "label_codes.hpp"

#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred (whole-number labels of equal length). Gives
// {"classes", "precision", "recall", "f1", "support", "macro_f1"}; an
// undefined ratio counts as 0.
Result<RuntimeValue> ml_classification_report(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y_true = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue y_pred = TRY(read_label_vector("y_pred", args[1], 1));
    TRY_STATUS(require_same_length(y_true, y_pred, "y_true", "y_pred"));

    const label_codes::LabelCodes codes = TRY(label_codes::code_by_union(y_true, y_pred));
    const label_codes::ClassTallies tallies = label_codes::class_tallies(codes);
    const std::size_t k = codes.class_count();
    // The per-class scores' steps, then the sum of the F1s and the mean's division.
    TRY_STATUS(zv::work_steps(label_codes::per_class_score_steps(tallies) + k + 1));

    // F1 = 2PR / (P + R) = 2·hits / (predicted + support), 0 without hits.
    // There is at least one class, so the mean is defined; a class met only
    // among the predictions counts with F1 0.
    std::vector<RuntimeValue> precisions, recalls, f1s, supports;
    count_fractions::CountFractionSum f1_sum;
    for (std::size_t c = 0; c < k; ++c) {
        const std::int64_t hits = tallies.hits[c];
        const std::int64_t f1_denominator = hits == 0 ? 0 : tallies.predicted[c] + tallies.support[c];
        precisions.push_back(zv::float_value(count_fractions::count_ratio_or_zero(hits, tallies.predicted[c])));
        recalls.push_back(zv::float_value(count_fractions::count_ratio_or_zero(hits, tallies.support[c])));
        f1s.push_back(zv::float_value(count_fractions::count_ratio_or_zero(2 * hits, f1_denominator)));
        supports.push_back(zv::int_value(tallies.support[c]));
        if (hits != 0) f1_sum.add(2 * hits, f1_denominator);
    }
    const RuntimeValue macro_f1 = zv::float_value(f1_sum.divided_to_double(static_cast<std::int64_t>(k)));
    return finalise_outputs(shortcuts::named_dict({{"classes", zv::list_value(codes.classes)},
                                                   {"precision", zv::list_value(std::move(precisions))},
                                                   {"recall", zv::list_value(std::move(recalls))},
                                                   {"f1", zv::list_value(std::move(f1s))},
                                                   {"support", zv::list_value(std::move(supports))},
                                                   {"macro_f1", macro_f1}}));
}

DispatchEntry ml_classification_report_entry() {
    return {.key = "ml_classification_report", .computation = &ml_classification_report, .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
