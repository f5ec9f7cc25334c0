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
#include <zv/py/sort.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_ndcg_at_k_impl {

constexpr std::string_view kExponentialOverflow =
    "with the exponential gain every grade must be below 1024 (2 to the power of the grade overflows)";

constexpr std::string_view kSumOverflow = "the discounted gains are too large to add up in floating point";

// Σ gain_i · discount_i over the first k gains, exactly rounded.
Result<RuntimeValue> discounted_sum(const RuntimeValue& gains, const RuntimeValue& k, const RuntimeValue& discounts) {
    const std::array<RuntimeValue, 2> columns{TRY(ranking_cut_off::first_items(gains, k)), discounts};
    const RuntimeValue pairs = TRY(zv::value_zip(columns));
    std::vector<RuntimeValue> products;
    for (const RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const auto& parts = pair.tuple_cell().items;
        products.push_back(TRY(zv::value_mul(parts[0], parts[1])));
    }
    auto sum = zv::value_fsum(zv::list_value(std::move(products)));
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

    const RuntimeValue exponential = zv::str_value("exponential");
    std::vector<RuntimeValue> gains;
    gains.reserve(grades.size());
    for (const RuntimeValue& g : grades) {
        if (!zv::values_equal(gain, exponential)) {
            gains.push_back(g);
            continue;
        }
        auto power = zv::value_pow(zv::float_value(2.0), g);
        if (!power && power.error().kind == zv::ErrorKind::Overflow)
            TRY_STATUS(ensure(false, ml_ndcg_at_k_impl::kExponentialOverflow));
        gains.push_back(TRY(zv::value_sub(TRY(std::move(power)), zv::int_value(1))));
    }
    std::vector<RuntimeValue> discounts;
    discounts.reserve(grades.size());
    for (std::size_t i = 0; i < grades.size(); ++i) {
        const RuntimeValue log = TRY(zv::math_call("log2", zv::int_value(static_cast<std::int64_t>(i) + 2)));
        discounts.push_back(TRY(zv::value_truediv(zv::int_value(1), log)));
    }
    const RuntimeValue gains_list = zv::list_value(std::move(gains));
    const RuntimeValue discounts_list = zv::list_value(std::move(discounts));

    const RuntimeValue dcg = TRY(ml_ndcg_at_k_impl::discounted_sum(gains_list, k, discounts_list));
    const RuntimeValue ideal = TRY(zv::value_sorted(gains_list, true));
    const RuntimeValue idcg = TRY(ml_ndcg_at_k_impl::discounted_sum(ideal, k, discounts_list));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), idcg)), "NDCG is undefined: no relevant item"));

    return finalise_outputs(
        shortcuts::named_dict({{"dcg", dcg}, {"idcg", idcg}, {"ndcg", TRY(zv::value_truediv(dcg, idcg))}}));
}

DispatchEntry ml_ndcg_at_k_entry() {
    return {.key = "ml_ndcg_at_k", .computation = &ml_ndcg_at_k, .inputs = {"rel", "k", "gain"}};
}

}  // namespace orbista
