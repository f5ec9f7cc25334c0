// Balanced accuracy: the mean recall over the true classes, in ascending
// order, with its chance-adjusted form; exact.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "balanced_classes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <array>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_balanced_accuracy_impl {

// The number of positions whose true and predicted labels both equal c.
Result<RuntimeValue> balanced_true_positives(const RuntimeValue& pairs, const RuntimeValue& c) {
    std::vector<RuntimeValue> ones;
    for (const RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const auto& tp = pair.tuple_cell().items;
        if (zv::values_equal(tp[0], c) && zv::values_equal(tp[1], c)) ones.push_back(zv::int_value(1));
    }
    return zv::value_sum(zv::list_value(std::move(ones)));
}

}  // namespace ml_balanced_accuracy_impl

// Inputs: y_true, y_pred (whole-number labels of equal length). Gives
// {"balanced_accuracy", "adjusted"}; needs at least two true classes.
Result<RuntimeValue> ml_balanced_accuracy(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y_true = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue y_pred = TRY(read_label_vector("y_pred", args[1], 1));
    TRY_STATUS(require_same_length(y_true, y_pred, "y_true", "y_pred"));

    // Only the true labels make classes; a label met only among the
    // predictions just lowers the recall of the classes it was given for.
    const RuntimeValue classes = TRY(balanced_classes::balanced_sorted_classes(y_true));
    const std::array<RuntimeValue, 2> columns{y_true, y_pred};
    const RuntimeValue pairs = TRY(zv::value_zip(columns));
    std::vector<RuntimeValue> recalls;
    for (const RuntimeValue& c : shortcuts::items_of(classes)) {
        const RuntimeValue tp = TRY(ml_balanced_accuracy_impl::balanced_true_positives(pairs, c));
        recalls.push_back(TRY(zv::value_fraction(tp, TRY(zv::call_method(y_true, "count", {c})))));
    }
    const RuntimeValue k = TRY(zv::value_len(classes));
    const RuntimeValue balanced = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(recalls)))), k));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(2), k)),
                      "the adjusted balanced accuracy needs at least two true classes"));

    const RuntimeValue chance = TRY(zv::value_fraction(zv::int_value(1), k));
    const RuntimeValue adjusted = TRY(zv::value_truediv(TRY(zv::value_sub(balanced, chance)),
                                                        TRY(zv::value_sub(zv::int_value(1), chance))));
    return finalise_outputs(shortcuts::named_dict({{"balanced_accuracy", balanced}, {"adjusted", adjusted}}));
}

DispatchEntry ml_balanced_accuracy_entry() {
    return {.key = "ml_balanced_accuracy", .computation = &ml_balanced_accuracy, .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
