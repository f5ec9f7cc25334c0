// NDCG at k in doubles, each discounted sum exactly rounded by fsum.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "ranking_cut_off.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pymath/math_module.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_ndcg_at_k_impl {

constexpr std::string_view kExponentialOverflow =
    "with the exponential gain every grade must be below 1024 (2 to the power of the grade overflows)";

constexpr std::string_view kSumOverflow = "the discounted gains are too large to add up in floating point";

// Σ gain_i · discount_i over the first k gains, exactly rounded; each
// product counts its step as the runtime's multiplication does.
Result<double> discounted_sum(std::span<const double> gains, std::size_t k, std::span<const double> discounts,
                              std::vector<double>& products) {
    // The same buffer serves both the dcg and the idcg sums, so it is emptied first.
    products.clear();
    // The caller checked k <= the number of grades, and gains and discounts both have one entry
    // per grade, so index i is always in range.
    for (std::size_t i = 0; i < k; ++i) {
        // One work step per product, taken before it, as the runtime's multiplication counts it.
        TRY_STATUS(zv::work_step());
        products.push_back(gains[i] * discounts[i]);
    }
    auto sum = zv::fsum_doubles(products);
    // Only Overflow becomes a rejection; any other error is returned as is.
    if (!sum && sum.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kSumOverflow));
    return sum;
}

}  // namespace ml_ndcg_at_k_impl

// Inputs: rel, k, gain ("linear" or "exponential"). Gives {"dcg", "idcg",
// "ndcg"}, each a finished float.
Result<RuntimeValue> ml_ndcg_at_k(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& k = args[1];
    const RuntimeValue& gain = args[2];

    const RuntimeValue grades_list = TRY(read_number_vector("rel", args[0], 1));
    const std::vector<RuntimeValue> grades = shortcuts::items_of(grades_list);
    bool all_non_negative = true;
    for (const RuntimeValue& g : grades) {
        const bool ok = TRY(zv::value_le(zv::int_value(0), g));
        all_non_negative = all_non_negative && ok;
    }
    TRY_STATUS(ensure(all_non_negative, "relevance grades must be >= 0"));
    const RuntimeValue n = TRY(zv::value_len(grades_list));
    TRY_STATUS(ensure(TRY(ranking_cut_off::cut_off_in_range(k, n)), "k must be between 1 and the length of the list"));

    // The gains and discounts as doubles; every step the runtime would count
    // is counted in the same order.
    const bool exponential = zv::values_equal(gain, zv::str_value("exponential"));
    std::vector<double> gains;
    gains.reserve(grades.size());
    for (const RuntimeValue& g : grades) {
        if (!exponential) {
            gains.push_back(g.as_float());
            continue;
        }
        auto power = zv::value_pow(zv::float_value(2.0), g);
        if (!power && power.error().kind == zv::ErrorKind::Overflow)
            TRY_STATUS(ensure(false, ml_ndcg_at_k_impl::kExponentialOverflow));
        // The subtraction of 1 runs as a runtime operation, counting its step, before the value is
        // taken as a double.
        gains.push_back(TRY(zv::value_sub(TRY(std::move(power)), zv::int_value(1))).as_float());
    }
    std::vector<double> discounts;
    discounts.reserve(grades.size());
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const RuntimeValue log = TRY(zv::math_call("log2", zv::int_value(static_cast<std::int64_t>(i) + 2)));
        discounts.push_back(TRY(zv::value_truediv(zv::int_value(1), log)).as_float());
    }
    // k was checked to be an integer in [1, n], so the cast never sees a negative value.
    const auto cut_off = static_cast<std::size_t>(TRY(zv::value_to_i64(k)));

    std::vector<double> products;
    products.reserve(cut_off);
    const double dcg = TRY(ml_ndcg_at_k_impl::discounted_sum(gains, cut_off, discounts, products));
    // sorted(gains, reverse=True): stable, so equal gains keep their order.
    std::stable_sort(gains.begin(), gains.end(), std::greater<double>());
    const double idcg = TRY(ml_ndcg_at_k_impl::discounted_sum(gains, cut_off, discounts, products));
    // These two steps stand for the runtime's comparison 0 < idcg and its division dcg / idcg,
    // counted in that order.
    TRY_STATUS(zv::work_step());
    TRY_STATUS(ensure(0.0 < idcg, "NDCG is undefined: no relevant item"));
    TRY_STATUS(zv::work_step());
    return finalise_outputs(shortcuts::named_dict(
        {{"dcg", zv::float_value(dcg)}, {"idcg", zv::float_value(idcg)}, {"ndcg", zv::float_value(dcg / idcg)}}));
}

DispatchEntry ml_ndcg_at_k_entry() {
    return {.key = "ml_ndcg_at_k", .computation = &ml_ndcg_at_k, .inputs = {"rel", "k", "gain"}};
}

}  // namespace orbista
