// The Gini impurity decrease of a split: the parent's impurity minus the
// size-weighted impurities of the groups, all in exact fractions.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/value.hpp>
#include <zv/py/value_call.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_gini_split_impl {

// 1 − Σ (count of v / m)² over the distinct labels v of a list of m labels,
// exact: the sum is exact, so it is (m² − Σ count²) / m² whatever the order
// of the labels, counted by the runtime's equality.
Result<RuntimeValue> gini_split_impurity_of(const RuntimeValue& labels) {
    const std::vector<RuntimeValue> items = TRY(zv::iterate_value(labels));
    std::vector<std::pair<RuntimeValue, std::uint64_t>> counts;
    for (const RuntimeValue& label : items) {
        bool seen = false;
        for (auto& [value, count] : counts) {
            if (zv::values_equal(value, label)) {
                ++count;
                seen = true;
                break;
            }
        }
        if (!seen) counts.emplace_back(label, 1);
    }
    const zv::BigInteger m(static_cast<unsigned long>(items.size()));
    zv::BigInteger squares = 0;
    for (const auto& [value, count] : counts) {
        const zv::BigInteger c(static_cast<unsigned long>(count));
        squares += c * c;
    }
    return zv::fraction_value(zv::rational_from_parts(m * m - squares, m * m));
}

RuntimeValue gini_split_impurity_function() {
    return zv::function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.size() != 1) return zv::type_error("gini_impurity() takes one argument");
        return gini_split_impurity_of(args[0]);
    });
}

}  // namespace ml_gini_split_impl

// Inputs in declared order: y, g. Gives {"gini_parent", "gini_children", "gini_decrease"} finished, or a
// rejection.
Result<RuntimeValue> ml_gini_split(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_label_vector("y", args[0], 1));
    const RuntimeValue g = TRY(read_label_vector("g", args[1], 1));
    TRY_STATUS(require_same_length(y, g, "y", "g"));
    const RuntimeValue groups = TRY(zv::set_from_iterable(g));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(2), TRY(zv::value_len(groups)))),
                      "a split needs at least two groups"));

    const RuntimeValue gini_impurity = ml_gini_split_impl::gini_split_impurity_function();
    const RuntimeValue n = TRY(zv::value_len(y));
    const std::array<RuntimeValue, 1> parent{y};
    const RuntimeValue gini_parent = TRY(zv::value_call(gini_impurity, parent));

    const std::vector<RuntimeValue> labels = shortcuts::items_of(y);
    const std::vector<RuntimeValue> members_of = shortcuts::items_of(g);
    std::vector<RuntimeValue> terms;
    for (const RuntimeValue& group : TRY(zv::iterate_value(groups))) {
        const RuntimeValue weight = TRY(zv::value_fraction(TRY(zv::call_method(g, "count", {group})), n));
        std::vector<RuntimeValue> members;
        for (std::size_t i = 0; i < labels.size() && i < members_of.size(); ++i)
            if (zv::values_equal(members_of[i], group)) members.push_back(labels[i]);
        const std::array<RuntimeValue, 1> child{zv::list_value(std::move(members))};
        terms.push_back(TRY(zv::value_mul(weight, TRY(zv::value_call(gini_impurity, child)))));
    }
    const RuntimeValue gini_children = TRY(zv::value_sum(zv::list_value(std::move(terms))));
    const RuntimeValue gini_decrease = TRY(zv::value_sub(gini_parent, gini_children));
    return finalise_outputs(shortcuts::named_dict(
        {{"gini_parent", gini_parent}, {"gini_children", gini_children}, {"gini_decrease", gini_decrease}}));
}

DispatchEntry ml_gini_split_entry() {
    return {.key = "ml_gini_split", .computation = &ml_gini_split, .inputs = {"y", "g"}};
}

}  // namespace orbista
