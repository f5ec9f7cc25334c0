// Mean average precision over relevance rows: each average precision and the
// mean the exact value of its Fractions rounded once, through the ratio means
// (the Fractions themselves, added one by one, would cost the square of the
// row length).
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/ranking_metrics/ratio_means.hpp>

#include "relevance_matrix.hpp"

#include <zv/py/value.hpp>
#include <zv/py/work_budget.hpp>

#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_mean_average_precision_impl {

// The precisions hits/k at the relevant positions k (counted from 1) over
// their number: the row's average precision; the row must hold a hit. The
// work is counted as the Fraction steps count it: sum(row) and the test
// 0 < n before the check, then per hit the count and the sum, then the
// division.
Result<ratio_means::RatioMean> average_precision(const RuntimeValue& flags) {
    ratio_means::RatioMean precisions;
    const std::uint64_t length = shortcuts::read_items(flags, [&](const std::vector<RuntimeValue>& items) {
        std::uint64_t position = 0;
        for (const RuntimeValue& flag : items) {
            ++position;
            if (zv::value_truthy(flag)) precisions.terms.push_back({precisions.terms.size() + 1, position});
        }
        return position;
    });
    TRY_STATUS(zv::work_steps(length + 1));
    TRY_STATUS(ensure(!precisions.terms.empty(), "a query has no relevant item (its average precision is undefined)"));
    TRY_STATUS(zv::work_steps(2 * precisions.terms.size() + 1));
    precisions.count = precisions.terms.size();
    return precisions;
}

}  // namespace ml_mean_average_precision_impl

// args: R, one row of 0/1 relevance flags per query, in rank order.
// Gives the dict {"average_precision", "map"}; every row needs a hit.
Result<RuntimeValue> ml_mean_average_precision(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    std::vector<ratio_means::RatioMean> rows;
    std::vector<RuntimeValue> precisions;
    for (const RuntimeValue& row : TRY(relevance_matrix::relevance_rows(args[0]))) {
        rows.push_back(TRY(ml_mean_average_precision_impl::average_precision(
            TRY(read_relevance_vector(relevance_matrix::kRowName, row)))));
        precisions.push_back(zv::float_value(ratio_means::rounded_mean(rows.back())));
    }
    TRY_STATUS(relevance_matrix::count_mean_steps(rows.size()));
    const RuntimeValue map = zv::float_value(ratio_means::rounded_mean_of_means(rows));
    return finalise_outputs(
        shortcuts::named_dict({{"average_precision", zv::list_value(std::move(precisions))}, {"map", map}}));
}

DispatchEntry ml_mean_average_precision_entry() {
    return {.key = "ml_mean_average_precision", .computation = &ml_mean_average_precision, .inputs = {"R"}};
}

}  // namespace orbista
