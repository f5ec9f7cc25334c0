// Precision/recall at k (exact counts and Fractions) and NDCG at k (doubles,
// each discounted sum exactly rounded by fsum).
#include <orbista/procedures/ranking_at_k.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// An integer value k with 1 <= k <= length, each part tested only when the
// one before held.
Result<bool> cut_off_in_range(const RuntimeValue& k, const RuntimeValue& length) {
    // Each failed part gives false rather than an error, so the caller reports one message for
    // every way k can be out of range; only an error raised by a comparison itself passes out
    // through TRY.
    if (!shortcuts::is_integer_value(k)) return false;
    if (!TRY(zv::value_le(zv::int_value(1), k))) return false;
    return TRY(zv::value_le(k, length));
}

// The first k items of a list (k already checked to lie within it).
Result<RuntimeValue> first_items(const RuntimeValue& list, const RuntimeValue& k) {
    // value_slice with no start and stop k is list[:k]; since k lies in [1, length], the slice
    // holds exactly k items, e.g. k = 3 on [1, 0, 1, 1] gives [1, 0, 1].
    return zv::value_slice(list, std::nullopt, TRY(zv::value_to_i64(k)), std::nullopt);
}

// The lower bound is the sum over the whole list, not only the first k, because every relevant
// item in the list counts toward the total: rel [1, 0, 1] with n_relevant 1 fails, since the sum 2
// exceeds it.
Result<bool> relevant_count_in_range(const RuntimeValue& n_relevant, const RuntimeValue& relevance) {
    if (!shortcuts::is_integer_value(n_relevant)) return false;
    const RuntimeValue relevant_in_list = TRY(zv::value_sum(relevance, zv::int_value(0)));
    if (!TRY(zv::value_le(relevant_in_list, n_relevant))) return false;
    return TRY(zv::value_le(zv::int_value(1), n_relevant));
}

// Rejection text used only for an Overflow error from the float power 2.0 ** grade below; other
// error kinds are returned unchanged.
constexpr std::string_view kExponentialOverflow =
    "with the exponential gain every grade must be below 1024 (2 to the power of the grade overflows)";
constexpr std::string_view kSumOverflow = "the discounted gains are too large to add up in floating point";

// Σ gain_i · discount_i over the first k gains, exactly rounded.
Result<RuntimeValue> discounted_sum(const RuntimeValue& gains, const RuntimeValue& k, const RuntimeValue& discounts) {
    // discounts holds one entry per grade and k is at most that count, so zip stops after exactly
    // k pairs (gain_i, 1/log2(i + 2)).
    const std::array<RuntimeValue, 2> columns{TRY(first_items(gains, k)), discounts};
    const RuntimeValue pairs = TRY(zv::value_zip(columns));
    std::vector<RuntimeValue> products;
    for (const RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const auto& parts = pair.tuple_cell().items;
        // Each zip element is a 2-tuple; the product goes through the runtime's multiplication, so
        // an int gain times a float discount gives a float.
        products.push_back(TRY(zv::value_mul(parts[0], parts[1])));
    }
    // fsum rounds the exact sum of the products once, so the result does not depend on the order
    // of the terms as left-to-right addition would.
    auto sum = zv::value_fsum(zv::list_value(std::move(products)));
    // Only Overflow becomes a rejection; ensure(false, ...) always fails, so TRY_STATUS returns
    // it, and any other error is returned as is on the next line.
    if (!sum && sum.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kSumOverflow));
    return sum;
}

}  // namespace

// Example: rel [1, 0, 1, 1], n_relevant 4, k 2 gives hits 1, precision_at_k 1/2, recall_at_k 1/4
// and hit_rate 1.
Result<RuntimeValue> ml_precision_recall_at_k(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& n_relevant = args[1];
    const RuntimeValue& k = args[2];

    const RuntimeValue relevance = TRY(read_relevance_vector("rel", args[0]));
    TRY_STATUS(ensure(TRY(cut_off_in_range(k, TRY(zv::value_len(relevance)))),
                      "k must be between 1 and the length of the ranked list"));
    // Summing from int 0 keeps hits an integer count; it is taken between the two checks, so a bad
    // k is reported before a bad n_relevant.
    const RuntimeValue hits = TRY(zv::value_sum(TRY(first_items(relevance, k)), zv::int_value(0)));
    TRY_STATUS(ensure(TRY(relevant_count_in_range(n_relevant, relevance)),
                      "n_relevant must be at least the number of relevant items in the list and at least 1"));

    // Both ratios are Fractions; n_relevant >= 1 was checked above, so the recall never divides by
    // zero, and hit_rate is 1 exactly when any of the first k labels is relevant.
    return finalise_outputs(shortcuts::named_dict({{"precision_at_k", TRY(zv::value_fraction(hits, k))},
                                                   {"recall_at_k", TRY(zv::value_fraction(hits, n_relevant))},
                                                   {"hits", hits},
                                                   {"hit_rate", zv::int_value(zv::value_truthy(hits) ? 1 : 0)}}));
}

// Example with linear gain, rel [3, 2, 3, 0], k 2: dcg = 3 + 2/log2(3) ≈ 4.262, the ideal order
// [3, 3, 2, 0] gives idcg = 3 + 3/log2(3) ≈ 4.893, and ndcg ≈ 0.871.
Result<RuntimeValue> ml_ndcg_at_k(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& k = args[1];
    const RuntimeValue& gain = args[2];

    const RuntimeValue grades_list = TRY(read_number_vector("rel", args[0], 1));
    const std::vector<RuntimeValue> grades = shortcuts::items_of(grades_list);
    bool all_non_negative = true;
    // The loop keeps going after a negative grade, so every grade is compared and an error from
    // any comparison surfaces before the rejection.
    for (const RuntimeValue& g : grades) {
        const bool ok = TRY(zv::value_le(zv::int_value(0), g));
        all_non_negative = all_non_negative && ok;
    }
    TRY_STATUS(ensure(all_non_negative, "relevance grades must be >= 0"));
    const RuntimeValue n = TRY(zv::value_len(grades_list));
    TRY_STATUS(ensure(TRY(cut_off_in_range(k, n)), "k must be between 1 and the length of the list"));

    const RuntimeValue exponential = zv::str_value("exponential");
    std::vector<RuntimeValue> gains;
    gains.reserve(grades.size());
    for (const RuntimeValue& g : grades) {
        // Any gain value not equal to the string "exponential" takes the linear branch, where the
        // gain is the grade itself.
        if (!zv::values_equal(gain, exponential)) {
            gains.push_back(g);
            continue;
        }
        auto power = zv::value_pow(zv::float_value(2.0), g);
        if (!power && power.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kExponentialOverflow));
        // An error other than Overflow from the power is returned here by TRY; the gain is 2^g -
        // 1, so grade 0 gives gain 0.
        gains.push_back(TRY(zv::value_sub(TRY(std::move(power)), zv::int_value(1))));
    }
    std::vector<RuntimeValue> discounts;
    discounts.reserve(grades.size());
    for (std::size_t i = 0; i < grades.size(); ++i) {
        // Positions are counted from 1, so position 1 gets log2(2) = 1 and discount 1; discounts
        // are built for every grade, not only the first k.
        const RuntimeValue log = TRY(zv::math_call("log2", zv::int_value(static_cast<std::int64_t>(i) + 2)));
        discounts.push_back(TRY(zv::value_truediv(zv::int_value(1), log)));
    }
    const RuntimeValue gains_list = zv::list_value(std::move(gains));
    const RuntimeValue discounts_list = zv::list_value(std::move(discounts));

    const RuntimeValue dcg = TRY(discounted_sum(gains_list, k, discounts_list));
    // The ideal ranking sorts the gains, not the grades, in descending order.
    const RuntimeValue ideal = TRY(zv::value_sorted(gains_list, true));
    const RuntimeValue idcg = TRY(discounted_sum(ideal, k, discounts_list));
    // Gains are all >= 0, so idcg is 0 only when the top k ideal gains, and hence all gains, are
    // 0.
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), idcg)), "NDCG is undefined: no relevant item"));

    return finalise_outputs(
        shortcuts::named_dict({{"dcg", dcg}, {"idcg", idcg}, {"ndcg", TRY(zv::value_truediv(dcg, idcg))}}));
}

// The input names are listed in the same order as the args indices the computation reads.
DispatchEntry ml_precision_recall_at_k_entry() {
    return {.key = "ml_precision_recall_at_k",
            .computation = &ml_precision_recall_at_k,
            .inputs = {"rel", "n_relevant", "k"}};
}

DispatchEntry ml_ndcg_at_k_entry() {
    return {.key = "ml_ndcg_at_k", .computation = &ml_ndcg_at_k, .inputs = {"rel", "k", "gain"}};
}

zv::NativeResult ml_precision_recall_at_k_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_precision_recall_at_k_entry(), std::move(first), args);
}

zv::NativeResult ml_ndcg_at_k_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_ndcg_at_k_entry(), std::move(first), args);
}

}  // namespace orbista
