// Mean reciprocal rank over relevance rows: each reciprocal rank and the
// mean an exact fraction, rounded only when the outputs are finished.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "relevance_matrix.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/subscript.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_mean_reciprocal_rank_impl {

// 1 / (position of the first relevant item + 1), or 0 without one.
Result<RuntimeValue> reciprocal_rank(const RuntimeValue& flags) {
    const RuntimeValue one = zv::int_value(1);
    if (!TRY(zv::value_contains(flags, one))) return zv::value_fraction(zv::int_value(0));
    const RuntimeValue position = TRY(zv::call_method(flags, "index", {one}));
    return zv::value_fraction(one, TRY(zv::value_add(position, one)));
}

}  // namespace ml_mean_reciprocal_rank_impl

// args: R, one row of 0/1 relevance flags per query, in rank order.
// Gives the dict {"reciprocal_ranks", "mrr"}; a row without a hit counts 0.
Result<RuntimeValue> ml_mean_reciprocal_rank(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    std::vector<RuntimeValue> ranks;
    for (const RuntimeValue& row : TRY(relevance_matrix::relevance_rows(args[0]))) {
        ranks.push_back(TRY(ml_mean_reciprocal_rank_impl::reciprocal_rank(
            TRY(read_relevance_vector(relevance_matrix::kRowName, row)))));
    }
    const RuntimeValue mrr = TRY(relevance_matrix::exact_mean(ranks));
    return finalise_outputs(shortcuts::named_dict({{"reciprocal_ranks", zv::list_value(std::move(ranks))}, {"mrr", mrr}}));
}

DispatchEntry ml_mean_reciprocal_rank_entry() {
    return {.key = "ml_mean_reciprocal_rank", .computation = &ml_mean_reciprocal_rank, .inputs = {"R"}};
}

}  // namespace orbista
