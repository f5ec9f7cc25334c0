// Balanced class weights n / (K n_c) over the classes of a label list in
// ascending order, exact.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "balanced_classes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/call_method.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Input: y (whole-number labels). Gives {"classes": ascending Ints,
// "weights": n / (K n_c) per class}.
Result<RuntimeValue> ml_balanced_class_weights(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue y = TRY(read_label_vector("y", args[0], 1));
    const RuntimeValue classes = TRY(balanced_classes::balanced_sorted_classes(y));
    const RuntimeValue n = TRY(zv::value_len(y));
    const RuntimeValue k = TRY(zv::value_len(classes));
    std::vector<RuntimeValue> weights;
    // Every class occurs in y, so n_c >= 1.
    for (const RuntimeValue& c : shortcuts::items_of(classes)) {
        const RuntimeValue members = TRY(zv::call_method(y, "count", {c}));
        weights.push_back(TRY(zv::value_fraction(n, TRY(zv::value_mul(k, members)))));
    }
    return finalise_outputs(shortcuts::named_dict({{"classes", classes}, {"weights", zv::list_value(std::move(weights))}}));
}

DispatchEntry ml_balanced_class_weights_entry() {
    return {.key = "ml_balanced_class_weights", .computation = &ml_balanced_class_weights, .inputs = {"y"}};
}

}  // namespace orbista
