// ROC AUC by the Mann-Whitney count: every positive score against every
// negative score, 1 for a win, 1/2 for a tie, in exact fractions. No sort and
// no curve.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <array>
#include <cstdint>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true (0/1 labels), scores. Gives {"auc", "gini", "n_pos",
// "n_neg"}; needs at least one positive and one negative.
Result<RuntimeValue> ml_roc_auc(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue labels = TRY(read_binary_labels("y_true", args[0], 1));
    const RuntimeValue scores = TRY(read_number_vector("scores", args[1], 1));
    TRY_STATUS(require_same_length(labels, scores, "y_true", "scores"));

    // The scores of each class, in input order.
    const std::array<RuntimeValue, 2> columns{labels, scores};
    std::vector<RuntimeValue> positives;
    std::vector<RuntimeValue> negatives;
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const auto& label_score = pair.tuple_cell().items;
        if (zv::values_equal(label_score[0], zv::int_value(1))) positives.push_back(label_score[1]);
        if (zv::values_equal(label_score[0], zv::int_value(0))) negatives.push_back(label_score[1]);
    }
    TRY_STATUS(ensure(!positives.empty() && !negatives.empty(),
                      "ROC AUC needs at least one positive and one negative sample"));

    // The pair count adds 1 for a win, 1/2 for a tie and 0 for a loss. Wins
    // and ties are tallied as machine integers (at most 250 x 250 pairs) and
    // each addition is still counted as one work step, so the exact total
    // wins + ties/2 and the step account are those of adding pair by pair.
    std::int64_t wins = 0;
    std::int64_t ties = 0;
    for (const RuntimeValue& p : positives) {
        for (const RuntimeValue& q : negatives) {
            if (TRY(zv::value_lt(q, p))) {
                ++wins;
            } else if (zv::values_equal(p, q)) {
                ++ties;
            }
            TRY_STATUS(zv::work_step());
        }
    }
    const RuntimeValue total = TRY(zv::value_fraction(zv::int_value(2 * wins + ties), zv::int_value(2)));

    const RuntimeValue n_pos = zv::int_value(static_cast<std::int64_t>(positives.size()));
    const RuntimeValue n_neg = zv::int_value(static_cast<std::int64_t>(negatives.size()));
    const RuntimeValue auc = TRY(zv::value_truediv(total, TRY(zv::value_mul(n_pos, n_neg))));
    const RuntimeValue gini = TRY(zv::value_sub(TRY(zv::value_mul(zv::int_value(2), auc)), zv::int_value(1)));
    return finalise_outputs(
        shortcuts::named_dict({{"auc", auc}, {"gini", gini}, {"n_pos", n_pos}, {"n_neg", n_neg}}));
}

DispatchEntry ml_roc_auc_entry() {
    return {.key = "ml_roc_auc", .computation = &ml_roc_auc, .inputs = {"y_true", "scores"}};
}

}  // namespace orbista
