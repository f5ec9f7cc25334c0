// Mean reciprocal rank and mean average precision over relevance rows, each
// reciprocal rank, precision and mean an exact fraction rounded only when the
// outputs are finished.
#include <orbista/procedures/ranking_mrr_map.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

constexpr std::string_view kRowName = "each row of R";

// The rows of R after read_matrix (at least one row and one column).
Result<std::vector<RuntimeValue>> relevance_rows(const RuntimeValue& R) {
    return shortcuts::items_of(TRY(read_matrix("R", R, 1, 1)));
}

// sum(values) / len(values), exact over fractions.
Result<RuntimeValue> exact_mean(std::vector<RuntimeValue> values) {
    // The count is read before `values` is moved into the list on the next line, since the move
    // leaves `values` unusable. relevance_rows ensures at least one row, so the count is never 0.
    // Example: ranks 1, 1/2 and 0 sum to 3/2, and 3/2 / 3 = 1/2.
    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(values.size()));
    return zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(values)))), count);
}

// 1 / (position of the first relevant item + 1), or 0 without one.
Result<RuntimeValue> reciprocal_rank(const RuntimeValue& flags) {
    const RuntimeValue one = zv::int_value(1);
    // A row with no 1 still yields a Fraction, so every rank is a fraction and the mean stays
    // exact.
    if (!TRY(zv::value_contains(flags, one))) return zv::value_fraction(zv::int_value(0));
    // `index` gives the zero-based position of the first 1. For flags [0, 0, 1, 1] it is 2, so the
    // rank is 1/3.
    const RuntimeValue position = TRY(zv::call_method(flags, "index", {one}));
    return zv::value_fraction(one, TRY(zv::value_add(position, one)));
}

// The mean of the precisions at the relevant positions; the row must hold one.
Result<RuntimeValue> average_precision(const RuntimeValue& flags) {
    // With 0/1 flags, this sum is the number of relevant items and becomes the divisor on the
    // final line.
    const RuntimeValue relevant = TRY(zv::value_sum(flags));
    // A row with no relevant item is rejected here, which also keeps the final division away from
    // 0.
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), relevant)),
                      "a query has no relevant item (its average precision is undefined)"));
    RuntimeValue hits = zv::int_value(0);
    RuntimeValue total = TRY(zv::value_fraction(zv::int_value(0)));
    // Enumerating from 1 makes pair[0] the one-based position k, so the precision at a relevant
    // position is hits / k.
    for (const RuntimeValue& item : shortcuts::items_of(TRY(zv::value_enumerate(flags, 1)))) {
        const auto& pair = item.tuple_cell().items;
        if (!zv::value_truthy(pair[1])) continue;
        hits = TRY(zv::value_add(hits, zv::int_value(1)));
        // Example: for flags [1, 0, 1], k=1 adds 1/1 and k=3 adds 2/3, so total is 5/3. Dividing
        // by relevant=2 gives 5/6.
        total = TRY(zv::value_add(total, TRY(zv::value_fraction(hits, pair[0]))));
    }
    return zv::value_truediv(total, relevant);
}

}  // namespace

Result<RuntimeValue> ml_mean_reciprocal_rank(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    std::vector<RuntimeValue> ranks;
    // Each row is checked when it is reached, and the first row that fails stops the whole call
    // through TRY.
    for (const RuntimeValue& row : TRY(relevance_rows(args[0]))) {
        ranks.push_back(TRY(reciprocal_rank(TRY(read_relevance_vector(kRowName, row)))));
    }
    // exact_mean takes its vector by value, so `ranks` is copied here and can still be moved into
    // the output list below.
    const RuntimeValue mrr = TRY(exact_mean(ranks));
    // The exact fractions are passed to finalise_outputs, where they are rounded as the outputs
    // are finished.
    return finalise_outputs(shortcuts::named_dict({{"reciprocal_ranks", zv::list_value(std::move(ranks))}, {"mrr", mrr}}));
}

Result<RuntimeValue> ml_mean_average_precision(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    std::vector<RuntimeValue> precisions;
    for (const RuntimeValue& row : TRY(relevance_rows(args[0]))) {
        precisions.push_back(TRY(average_precision(TRY(read_relevance_vector(kRowName, row)))));
    }
    const RuntimeValue map = TRY(exact_mean(precisions));
    return finalise_outputs(
        shortcuts::named_dict({{"average_precision", zv::list_value(std::move(precisions))}, {"map", map}}));
}

DispatchEntry ml_mean_reciprocal_rank_entry() {
    return {.key = "ml_mean_reciprocal_rank", .computation = &ml_mean_reciprocal_rank, .inputs = {"R"}};
}

DispatchEntry ml_mean_average_precision_entry() {
    return {.key = "ml_mean_average_precision", .computation = &ml_mean_average_precision, .inputs = {"R"}};
}

zv::NativeResult ml_mean_reciprocal_rank_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_mean_reciprocal_rank_entry(), std::move(first), args);
}

zv::NativeResult ml_mean_average_precision_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_mean_average_precision_entry(), std::move(first), args);
}

}  // namespace orbista
