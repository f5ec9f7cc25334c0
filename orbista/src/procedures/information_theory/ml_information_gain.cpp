// Information gain of splitting class labels y by a discrete feature x (one
// branch per feature value): parent entropy, size-weighted branch entropy,
// their difference, the split information H(x) and the gain ratio. Computed
// in nats, reported in bits.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: y, x. Gives {"parent_entropy", "conditional_entropy", "information_gain", "split_info",
// "gain_ratio"} finished, or a rejection.
Result<RuntimeValue> ml_information_gain(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_label_vector("y", args[0], 1));
    const RuntimeValue x = TRY(read_label_vector("x", args[1], 1));
    TRY_STATUS(require_same_length(y, x, "y", "x"));
    const RuntimeValue n = TRY(zv::value_len(y));

    const RuntimeValue h_y = TRY(labelling_entropy(TRY(first_appearance_counts(y))));
    const std::vector<RuntimeValue> labels = shortcuts::items_of(y);
    const std::vector<RuntimeValue> values = shortcuts::items_of(x);
    const std::vector<RuntimeValue> branches =
        shortcuts::items_of(TRY(zv::value_sorted(TRY(zv::set_from_iterable(x)), false)));
    std::vector<RuntimeValue> terms;
    terms.reserve(branches.size());
    for (const RuntimeValue& value : branches) {
        std::vector<RuntimeValue> branch;
        for (std::size_t k = 0; k < labels.size() && k < values.size(); ++k)
            if (zv::values_equal(values[k], value)) branch.push_back(labels[k]);
        const RuntimeValue weight =
            TRY(zv::value_truediv(zv::int_value(static_cast<std::int64_t>(branch.size())), n));
        const RuntimeValue entropy = TRY(labelling_entropy(TRY(first_appearance_counts(zv::list_value(branch)))));
        terms.push_back(TRY(zv::value_mul(weight, entropy)));
    }
    const RuntimeValue h_conditional = TRY(zv::value_fsum(zv::list_value(std::move(terms))));
    const RuntimeValue h_x = TRY(labelling_entropy(TRY(first_appearance_counts(x))));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), h_x)),
                      "the gain ratio is undefined when the feature takes a single value"));

    const RuntimeValue ln2 = TRY(zv::math_call("log", zv::float_value(2.0)));
    // The gain is taken in nats, before any conversion.
    const RuntimeValue gain = TRY(zv::value_sub(h_y, h_conditional));
    return finalise_outputs(shortcuts::named_dict({
        {"parent_entropy", TRY(zv::value_truediv(h_y, ln2))},
        {"conditional_entropy", TRY(zv::value_truediv(h_conditional, ln2))},
        {"information_gain", TRY(zv::value_truediv(gain, ln2))},
        {"split_info", TRY(zv::value_truediv(h_x, ln2))},
        {"gain_ratio", TRY(zv::value_truediv(gain, h_x))},
    }));
}

DispatchEntry ml_information_gain_entry() {
    return {.key = "ml_information_gain", .computation = &ml_information_gain, .inputs = {"y", "x"}};
}

}  // namespace orbista
