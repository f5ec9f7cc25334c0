// The Gini impurity decrease of a split: the parent's impurity minus the
// size-weighted impurities of the groups, all in exact fractions (on machine
// words when every label is an Int and every step fits).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_fractions.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/value.hpp>
#include <zv/py/value_call.hpp>
#include <zv/py/work_budget.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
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

// The distinct Ints of a list with their counts, in first-seen order, and
// the sum of the counts' squares; nothing when a label is not an Int.
struct GiniCounts {
    std::vector<std::pair<std::int64_t, std::uint64_t>> counts;
    std::uint64_t squares = 0;
};

std::optional<GiniCounts> gini_split_counts(std::span<const RuntimeValue> labels) {
    GiniCounts result;
    for (const RuntimeValue& label : labels) {
        if (!label.is(zv::ValueKind::Int)) return std::nullopt;
        const std::int64_t value = label.as_int();
        bool seen = false;
        for (auto& [distinct, count] : result.counts) {
            if (distinct == value) {
                ++count;
                seen = true;
                break;
            }
        }
        if (!seen) result.counts.emplace_back(value, 1);
    }
    for (const auto& [value, count] : result.counts) result.squares += count * count;
    return result;
}

// The three exact values as word-sized fractions, when every label is an Int
// and every step fits: the parent's (m² − Σ c²)/m², each group's weight times
// its impurity as (m_g² − Σ c²)/(m m_g), their sum and the difference; the
// Fraction road gives the same values otherwise. Fewer than 2^31 labels keep
// every square within 64 bits.
std::optional<RuntimeValue> gini_split_words(std::span<const RuntimeValue> labels,
                                             std::span<const RuntimeValue> members_of) {
    const std::size_t n = labels.size();
    if (n >= (std::size_t{1} << 31) || members_of.size() != n) return std::nullopt;
    const std::optional<GiniCounts> parent_counts = gini_split_counts(labels);
    const std::optional<GiniCounts> groups = parent_counts ? gini_split_counts(members_of) : std::nullopt;
    if (!groups) return std::nullopt;
    const auto m = static_cast<std::int64_t>(n);

    WordFractions exact;
    const auto whole = [](std::uint64_t x) { return zv::SmallRational{static_cast<std::int64_t>(x), 1}; };
    const auto all_pairs = static_cast<std::uint64_t>(m * m);
    const zv::SmallRational parent = exact.div(whole(all_pairs - parent_counts->squares), whole(all_pairs));
    zv::SmallRational children{0, 1};
    std::vector<RuntimeValue> members;
    members.reserve(n);
    for (const auto& [group, size] : groups->counts) {
        members.clear();
        for (std::size_t i = 0; i < n; ++i) {
            if (members_of[i].as_int() == group) members.push_back(labels[i]);
        }
        const std::uint64_t squares = gini_split_counts(members)->squares;
        const auto members_count = static_cast<std::uint64_t>(size);
        const zv::SmallRational term = exact.div(whole(members_count * members_count - squares),
                                                 exact.mul(whole(static_cast<std::uint64_t>(m)), whole(members_count)));
        children = exact.add(children, term);
    }
    const zv::SmallRational decrease = exact.sub(parent, children);
    if (!exact.fits()) return std::nullopt;
    return shortcuts::named_dict({{"gini_parent", zv::fraction_value(parent)},
                                  {"gini_children", zv::fraction_value(children)},
                                  {"gini_decrease", zv::fraction_value(decrease)}});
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

    const std::vector<RuntimeValue> labels = shortcuts::items_of(y);
    const std::vector<RuntimeValue> members_of = shortcuts::items_of(g);
    // The runtime's steps of the Fraction road below: a product per group,
    // the sum of those products and the difference.
    if (std::optional<RuntimeValue> values = ml_gini_split_impl::gini_split_words(labels, members_of)) {
        TRY_STATUS(zv::work_steps(2 * static_cast<std::uint64_t>(TRY(zv::value_len(groups)).as_int()) + 1));
        return finalise_outputs(*values);
    }

    const RuntimeValue gini_impurity = ml_gini_split_impl::gini_split_impurity_function();
    const RuntimeValue n = TRY(zv::value_len(y));
    const std::array<RuntimeValue, 1> parent{y};
    const RuntimeValue gini_parent = TRY(zv::value_call(gini_impurity, parent));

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
