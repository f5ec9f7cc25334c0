// Mean reciprocal rank over relevance rows: each reciprocal rank an exact
// Fraction, the mean the exact value of their sum over the rows rounded once,
// through the ratio means.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/ranking_metrics/ratio_means.hpp>

#include "relevance_matrix.hpp"

#include <zv/py/compare.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_mean_reciprocal_rank_impl {

// The rank (position counted from 1) of the first relevant item, if any.
std::optional<std::uint64_t> first_relevant_rank(const RuntimeValue& flags) {
    return shortcuts::read_items(flags, [](const std::vector<RuntimeValue>& items) -> std::optional<std::uint64_t> {
        for (std::uint64_t i = 0; i < items.size(); ++i)
            if (zv::values_equal(items[i], zv::int_value(1))) return i + 1;
        return std::nullopt;
    });
}

}  // namespace ml_mean_reciprocal_rank_impl

// args: R, one row of 0/1 relevance flags per query, in rank order.
// Gives the dict {"reciprocal_ranks", "mrr"}; a row without a hit counts 0.
Result<RuntimeValue> ml_mean_reciprocal_rank(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    std::vector<RuntimeValue> ranks;
    ratio_means::RatioMean reciprocals;
    for (const RuntimeValue& row : TRY(relevance_matrix::relevance_rows(args[0]))) {
        const RuntimeValue flags = TRY(read_relevance_vector(relevance_matrix::kRowName, row));
        const std::optional<std::uint64_t> rank = ml_mean_reciprocal_rank_impl::first_relevant_rank(flags);
        if (!rank) {
            ranks.push_back(TRY(zv::value_fraction(zv::int_value(0))));
            continue;
        }
        TRY_STATUS(zv::work_step());  // the rank is the position + 1
        ranks.push_back(TRY(zv::value_fraction(zv::int_value(1), zv::int_value(static_cast<std::int64_t>(*rank)))));
        reciprocals.terms.push_back({1, *rank});
    }
    reciprocals.count = ranks.size();
    TRY_STATUS(relevance_matrix::count_mean_steps(ranks.size()));
    const RuntimeValue mrr = zv::float_value(ratio_means::rounded_mean(reciprocals));
    return finalise_outputs(shortcuts::named_dict({{"reciprocal_ranks", zv::list_value(std::move(ranks))}, {"mrr", mrr}}));
}

DispatchEntry ml_mean_reciprocal_rank_entry() {
    return {.key = "ml_mean_reciprocal_rank", .computation = &ml_mean_reciprocal_rank, .inputs = {"R"}};
}

}  // namespace orbista
