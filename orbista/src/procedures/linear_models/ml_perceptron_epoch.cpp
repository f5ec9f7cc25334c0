// One perceptron epoch in exact rational arithmetic: the sign of y·f decides
// an update, and deciding it on rounded floats could count a mistake that the
// stated numbers do not make (or miss one they do).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include "two_class_labels.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace orbista {

using linear_support::Row;
using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: X, y, w, b, lr. Gives {"w_new": [...], "b_new",
// "n_updates": Int} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_perceptron_epoch(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue Xs = TRY(read_matrix("X", args[0], 1, 1));
    const RuntimeValue ys = TRY(read_label_vector("y", args[1], 1));
    TRY_STATUS(
        ensure(zv::values_equal(TRY(zv::value_len(ys)), TRY(zv::value_len(Xs))), "y needs one label per row of X"));
    TRY_STATUS(
        ensure(TRY(two_class_labels::both_classes_occur(ys, zv::tuple_value({zv::int_value(-1), zv::int_value(1)}))),
               "labels must be -1 and +1, both present"));
    const RuntimeValue w_read = TRY(read_number_vector("w", args[2], 1));
    Row ws = TRY(shortcuts::exact_items(w_read));
    const RuntimeValue first_row = TRY(zv::value_getitem(Xs, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(first_row)), linear_support::size_value(ws.size())),
                      "w needs one weight per column of X"));
    TRY_STATUS(require_finite("b", args[3]));
    TRY_STATUS(require_finite("lr", args[4]));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), args[4])), "the learning rate must be positive"));

    RuntimeValue b = TRY(to_fraction(args[3]));
    const RuntimeValue lr = TRY(to_fraction(args[4]));
    RuntimeValue n_updates = zv::int_value(0);
    const Row labels = shortcuts::items_of(ys);
    const linear_support::Rows rows = linear_support::rows_of(Xs);
    const std::size_t samples = std::min(rows.size(), labels.size());
    for (std::size_t i = 0; i < samples; ++i) {
        const Row& x = rows[i];
        const RuntimeValue& label = labels[i];
        const std::size_t terms = std::min(ws.size(), x.size());
        Row exact_x;
        exact_x.reserve(terms);
        for (std::size_t j = 0; j < terms; ++j) exact_x.push_back(TRY(to_fraction(x[j])));
        const RuntimeValue f = TRY(zv::value_add(TRY(exact_sums::dot(ws, exact_x)), b));
        if (!TRY(zv::value_le(TRY(zv::value_mul(label, f)), zv::int_value(0)))) continue;

        const RuntimeValue rate_label = TRY(zv::value_mul(lr, label));
        Row updated;
        updated.reserve(terms);
        for (std::size_t j = 0; j < terms; ++j) {
            updated.push_back(TRY(zv::value_add(ws[j], TRY(zv::value_mul(rate_label, exact_x[j])))));
        }
        ws = std::move(updated);
        b = TRY(zv::value_iadd(b, rate_label));
        n_updates = TRY(zv::value_iadd(n_updates, zv::int_value(1)));
    }

    return finalise_outputs(
        shortcuts::named_dict({{"w_new", zv::list_value(std::move(ws))}, {"b_new", b}, {"n_updates", n_updates}}));
}

DispatchEntry ml_perceptron_epoch_entry() {
    return {.key = "ml_perceptron_epoch", .computation = &ml_perceptron_epoch, .inputs = {"X", "y", "w", "b", "lr"}};
}

}  // namespace orbista
