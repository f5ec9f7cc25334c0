// Mean average precision over relevance rows: each precision, average and
// the mean an exact fraction, rounded only when the outputs are finished.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "relevance_matrix.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_mean_average_precision_impl {

// The mean of the precisions at the relevant positions; the row must hold one.
Result<RuntimeValue> average_precision(const RuntimeValue& flags) {
    const RuntimeValue relevant = TRY(zv::value_sum(flags));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), relevant)),
                      "a query has no relevant item (its average precision is undefined)"));
    RuntimeValue hits = zv::int_value(0);
    RuntimeValue total = TRY(zv::value_fraction(zv::int_value(0)));
    for (const RuntimeValue& item : shortcuts::items_of(TRY(zv::value_enumerate(flags, 1)))) {
        const auto& pair = item.tuple_cell().items;
        if (!zv::value_truthy(pair[1])) continue;
        hits = TRY(zv::value_add(hits, zv::int_value(1)));
        total = TRY(zv::value_add(total, TRY(zv::value_fraction(hits, pair[0]))));
    }
    return zv::value_truediv(total, relevant);
}

}  // namespace ml_mean_average_precision_impl

// Gives the dict {"average_precision", "map"}; every row needs a hit.
Result<RuntimeValue> ml_mean_average_precision(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    std::vector<RuntimeValue> precisions;
    for (const RuntimeValue& row : TRY(relevance_matrix::relevance_rows(args[0]))) {
        precisions.push_back(TRY(ml_mean_average_precision_impl::average_precision(
            TRY(read_relevance_vector(relevance_matrix::kRowName, row)))));
    }
    const RuntimeValue map = TRY(relevance_matrix::exact_mean(precisions));
    return finalise_outputs(
        shortcuts::named_dict({{"average_precision", zv::list_value(std::move(precisions))}, {"map", map}}));
}

DispatchEntry ml_mean_average_precision_entry() {
    return {.key = "ml_mean_average_precision", .computation = &ml_mean_average_precision, .inputs = {"R"}};
}

}  // namespace orbista
