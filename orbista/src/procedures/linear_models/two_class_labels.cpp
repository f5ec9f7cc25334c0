// The label test of the linear classifiers that learn from two classes.
#include "two_class_labels.hpp"

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

namespace orbista::two_class_labels {

using zv::Result;
using zv::RuntimeValue;

// Gives false rather than an error when a label lies outside `allowed`; errors from a membership
// test or from building the set pass up through TRY.
Result<bool> both_classes_occur(const RuntimeValue& labels, const RuntimeValue& allowed) {
    bool all_allowed = true;
    for (const RuntimeValue& label : shortcuts::items_of(labels)) {
        // TRY comes before the `&&`, so every label is tested even after a miss, and a later test
        // that fails still surfaces as an error.
        const bool member = TRY(zv::value_contains(allowed, label));
        all_allowed = all_allowed && member;
    }
    if (!all_allowed) return false;
    const RuntimeValue distinct = TRY(zv::set_from_iterable(labels));
    // Once every label is allowed, exactly two distinct labels means both classes occur; labels
    // [0, 0] with allowed {0, 1} give a set of size 1, so false.
    return zv::values_equal(TRY(zv::value_len(distinct)), zv::int_value(2));
}

}  // namespace orbista::two_class_labels
