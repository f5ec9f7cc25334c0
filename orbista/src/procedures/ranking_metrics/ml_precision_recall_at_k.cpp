// Precision and recall at k: exact counts and Fractions of the first k
// relevance labels.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "ranking_cut_off.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_precision_recall_at_k_impl {

Result<bool> relevant_count_in_range(const RuntimeValue& n_relevant, const RuntimeValue& relevance) {
    if (!zv::is_int_like(n_relevant)) return false;
    const RuntimeValue relevant_in_list = TRY(zv::value_sum(relevance, zv::int_value(0)));
    if (!TRY(zv::value_le(relevant_in_list, n_relevant))) return false;
    return TRY(zv::value_le(zv::int_value(1), n_relevant));
}

}  // namespace ml_precision_recall_at_k_impl

// Inputs: rel, n_relevant, k. Gives {"precision_at_k": float, "recall_at_k":
// float, "hits": int, "hit_rate": int}.
Result<RuntimeValue> ml_precision_recall_at_k(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& n_relevant = args[1];
    const RuntimeValue& k = args[2];

    const RuntimeValue relevance = TRY(read_relevance_vector("rel", args[0]));
    TRY_STATUS(ensure(TRY(ranking_cut_off::cut_off_in_range(k, TRY(zv::value_len(relevance)))),
                      "k must be between 1 and the length of the ranked list"));
    const RuntimeValue hits = TRY(zv::value_sum(TRY(ranking_cut_off::first_items(relevance, k)), zv::int_value(0)));
    TRY_STATUS(ensure(TRY(ml_precision_recall_at_k_impl::relevant_count_in_range(n_relevant, relevance)),
                      "n_relevant must be at least the number of relevant items in the list and at least 1"));

    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue precision = TRY(zv::value_fraction(hits, k));
    RuntimeValue recall = TRY(zv::value_fraction(hits, n_relevant));
    return finalise_outputs(shortcuts::named_dict({{"precision_at_k", std::move(precision)},
                                                   {"recall_at_k", std::move(recall)},
                                                   {"hits", hits},
                                                   {"hit_rate", zv::int_value(zv::value_truthy(hits) ? 1 : 0)}}));
}

DispatchEntry ml_precision_recall_at_k_entry() {
    return {.key = "ml_precision_recall_at_k",
            .computation = &ml_precision_recall_at_k,
            .inputs = {"rel", "n_relevant", "k"}};
}

}  // namespace orbista
