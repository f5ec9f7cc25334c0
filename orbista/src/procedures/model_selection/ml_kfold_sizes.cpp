// k-fold fold sizes: n = k·q + r gives r folds of q + 1 samples followed by
// k − r folds of q, consecutive and unshuffled, the layout that the k-fold
// cross-validation uses.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>

#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_kfold_sizes_impl {

// Both lists hold one entry per fold; beyond this many folds they are not
// built (no answer could show them anyway).
constexpr std::int64_t kKfoldMaxFolds = 100000;

// Both integers, 2 <= k and k <= n, each test only when the ones before held.
Result<bool> kfold_counts_valid(const RuntimeValue& n, const RuntimeValue& k) {
    if (!zv::is_int_like(n) || !zv::is_int_like(k)) return false;
    if (!TRY(zv::value_le(zv::int_value(2), k))) return false;
    return TRY(zv::value_le(k, n));
}

}  // namespace ml_kfold_sizes_impl

// Inputs in declared order: n, k. Gives {"test_sizes": [...], "train_sizes":
// [...], "first_test_fold": [first, last]} finished, or a rejection (kind
// Value).
Result<RuntimeValue> ml_kfold_sizes(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& n = args[0];
    const RuntimeValue& k = args[1];
    TRY_STATUS(ensure(TRY(ml_kfold_sizes_impl::kfold_counts_valid(n, k)), "k must be at least 2 and at most n"));
    TRY_STATUS(
        ensure(TRY(zv::value_le(k, zv::int_value(ml_kfold_sizes_impl::kKfoldMaxFolds))), "k must be at most 100000"));

    const RuntimeValue q = TRY(zv::value_floordiv(n, k));
    const RuntimeValue r = TRY(zv::value_mod(n, k));
    const RuntimeValue larger = TRY(zv::value_add(q, zv::int_value(1)));
    const std::int64_t folds = TRY(zv::value_to_i64(TRY(zv::value_int(k))));
    std::vector<RuntimeValue> test_sizes;
    std::vector<RuntimeValue> train_sizes;
    test_sizes.reserve(static_cast<std::size_t>(folds));
    train_sizes.reserve(static_cast<std::size_t>(folds));
    for (std::int64_t i = 0; i < folds; ++i) {
        test_sizes.push_back(TRY(zv::value_lt(zv::int_value(i), r)) ? larger : q);
    }
    for (const RuntimeValue& s : test_sizes) train_sizes.push_back(TRY(zv::value_sub(n, s)));
    const RuntimeValue last_index = TRY(zv::value_sub(test_sizes.front(), zv::int_value(1)));
    const RuntimeValue first_test_fold = zv::list_value({zv::int_value(0), last_index});

    return finalise_outputs(shortcuts::named_dict({{"test_sizes", zv::list_value(std::move(test_sizes))},
                                                   {"train_sizes", zv::list_value(std::move(train_sizes))},
                                                   {"first_test_fold", first_test_fold}}));
}

DispatchEntry ml_kfold_sizes_entry() {
    return {.key = "ml_kfold_sizes", .computation = &ml_kfold_sizes, .inputs = {"n", "k"}};
}

}  // namespace orbista
