// Balanced accuracy: the mean recall over the true classes with its
// chance-adjusted form, exact. With S the sum of the recalls over k classes
// the mean is S / k and the adjusted form (S/k - 1/k) / (1 - 1/k) = (S - 1) /
// (k - 1), each rounded once.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "count_fractions.hpp"
#include "label_codes.hpp"

#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred (whole-number labels of equal length). Gives
// {"balanced_accuracy", "adjusted"}; needs at least two true classes.
Result<RuntimeValue> ml_balanced_accuracy(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y_true = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue y_pred = TRY(read_label_vector("y_pred", args[1], 1));
    TRY_STATUS(require_same_length(y_true, y_pred, "y_true", "y_pred"));

    // Only the true labels make classes; a label met only among the
    // predictions just lowers the recall of the classes it was given for.
    const label_codes::LabelCodes codes = TRY(label_codes::code_by_truth(y_true, y_pred));
    const label_codes::ClassTallies tallies = label_codes::class_tallies(codes);
    const std::size_t k = codes.class_count();
    count_fractions::CountFractionSum recalls;
    std::uint64_t hits = 0;
    for (std::size_t c = 0; c < k; ++c) {
        recalls.add(tallies.hits[c], tallies.support[c]);
        hits += static_cast<std::uint64_t>(tallies.hits[c]);
    }
    // The steps of the same work on Ints and Fractions: the tallies of hits,
    // the sum of the recalls, its division and the test of k.
    TRY_STATUS(zv::work_steps(hits + k + 2));
    TRY_STATUS(ensure(2 <= k, "the adjusted balanced accuracy needs at least two true classes"));
    // The chance correction's two subtractions and division.
    TRY_STATUS(zv::work_steps(3));

    const double balanced = recalls.divided_to_double(static_cast<std::int64_t>(k));
    recalls.add(-1, 1);
    const double adjusted = recalls.divided_to_double(static_cast<std::int64_t>(k) - 1);
    return finalise_outputs(shortcuts::named_dict(
        {{"balanced_accuracy", zv::float_value(balanced)}, {"adjusted", zv::float_value(adjusted)}}));
}

DispatchEntry ml_balanced_accuracy_entry() {
    return {.key = "ml_balanced_accuracy", .computation = &ml_balanced_accuracy, .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
