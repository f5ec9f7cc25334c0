// The multi-class hinge loss. Every score is taken at the exact rational
// value of its double, so the margins and the mean are exact until the
// outputs are finished.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "margin_terms.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true (column indices), D (one row per sample, K >= 3 columns).
// Gives {"crammer_singer", "weston_watkins"}.
Result<RuntimeValue> ml_multiclass_hinge_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue X = TRY(read_matrix("D", args[1], 1, 3));
    TRY_STATUS(require_same_length(y, X, "y_true", "the rows of D"));
    const std::vector<RuntimeValue> labels = shortcuts::items_of(y);
    const std::vector<RuntimeValue> rows = shortcuts::items_of(X);
    const RuntimeValue K = TRY(zv::value_len(rows.front()));

    const RuntimeValue one = zv::int_value(1);
    std::vector<RuntimeValue> cs;
    std::vector<RuntimeValue> ww;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const RuntimeValue& label = labels[i];
        bool in_range = TRY(zv::value_le(zv::int_value(0), label));
        if (in_range) in_range = TRY(zv::value_lt(label, K));
        TRY_STATUS(ensure(in_range, "every label must be a column index of D (0 to K-1)"));

        const std::vector<RuntimeValue> row = shortcuts::items_of(rows[i]);
        const RuntimeValue c = TRY(to_fraction(TRY(zv::value_getitem(rows[i], label))));
        std::vector<RuntimeValue> others;
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (zv::values_equal(zv::int_value(static_cast<std::int64_t>(j)), label)) continue;
            others.push_back(TRY(to_fraction(row[j])));
        }
        // Crammer-Singer: the hinge against the best wrong class.
        const RuntimeValue others_list = zv::list_value(others);
        const std::array<RuntimeValue, 1> others_argument{others_list};
        const RuntimeValue best_other = TRY(zv::value_min_max(others_argument, true));
        cs.push_back(TRY(margin_terms::margin_clipped(TRY(zv::value_add(TRY(zv::value_sub(one, c)), best_other)))));
        // Weston-Watkins: the hinges against every wrong class, summed and
        // divided by K (not K − 1).
        std::vector<RuntimeValue> hinges;
        for (const RuntimeValue& o : others) {
            hinges.push_back(TRY(margin_terms::margin_clipped(TRY(zv::value_add(TRY(zv::value_sub(one, c)), o)))));
        }
        ww.push_back(TRY(margin_terms::margin_mean(std::move(hinges), K)));
    }
    const RuntimeValue n = TRY(zv::value_len(y));
    const RuntimeValue crammer_singer = TRY(margin_terms::margin_mean(std::move(cs), n));
    const RuntimeValue weston_watkins = TRY(margin_terms::margin_mean(std::move(ww), n));
    return finalise_outputs(
        shortcuts::named_dict({{"crammer_singer", crammer_singer}, {"weston_watkins", weston_watkins}}));
}

DispatchEntry ml_multiclass_hinge_loss_entry() {
    return {.key = "ml_multiclass_hinge_loss", .computation = &ml_multiclass_hinge_loss, .inputs = {"y_true", "D"}};
}

}  // namespace orbista
