// The input checks and the posterior step shared by the three naive Bayes
// capabilities. The posteriors are exp((s_i - m) - log T) rather than e_i / T,
// and the winner is chosen on the scores, so that a class far behind underflows
// quietly to 0 while the tie test looks only at the winner's neighbourhood.
#include <orbista/procedures/classical_algorithms/naive_bayes_kernels.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <cmath>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace naive_bayes_kernels_impl {

// Scores of extreme inputs (a variance or a squared deviation beyond the
// double range) can be NaN or all -inf; normalising them would give NaN
// posteriors and a tie test that counts no winner, so they are refused with
// their cause instead.
Result<bool> naive_bayes_scores_usable(const std::vector<RuntimeValue>& scores, const RuntimeValue& greatest) {
    for (const RuntimeValue& score : scores) {
        if (std::isnan(TRY(zv::value_to_float(score)))) return false;
    }
    return std::isfinite(TRY(zv::value_to_float(greatest)));
}

}  // namespace naive_bayes_kernels_impl

Result<RuntimeValue> naive_bayes_check(const RuntimeValue& X, const RuntimeValue& y, const RuntimeValue& x) {
    RuntimeValue matrix = TRY(read_matrix("X", X, 1, 1));
    RuntimeValue labels = TRY(read_label_vector("y", y, 1));
    RuntimeValue query = TRY(read_number_vector("x", x, 1));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(labels)), TRY(zv::value_len(matrix))),
                      "y needs one label per row of X"));
    const RuntimeValue first_row = TRY(zv::value_getitem(matrix, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(query)), TRY(zv::value_len(first_row))),
                      "x needs one value per column of X"));
    RuntimeValue classes = TRY(zv::value_sorted(TRY(zv::set_from_iterable(labels)), false));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(2), TRY(zv::value_len(classes)))),
                      "naive Bayes needs at least two classes"));
    return zv::tuple_value({std::move(matrix), std::move(labels), std::move(query), std::move(classes)});
}

Result<RuntimeValue> naive_bayes_posterior(const RuntimeValue& classes, const RuntimeValue& scores) {
    const std::vector<RuntimeValue> score_items = shortcuts::items_of(scores);
    const RuntimeValue greatest = TRY(zv::value_min_max(std::span<const RuntimeValue>(&scores, 1), true));
    TRY_STATUS(ensure(TRY(naive_bayes_kernels_impl::naive_bayes_scores_usable(score_items, greatest)),
                      "the class scores are not finite numbers (the inputs are too large in magnitude)"));

    std::vector<RuntimeValue> shifted;
    std::vector<RuntimeValue> exponentials;
    shifted.reserve(score_items.size());
    exponentials.reserve(score_items.size());
    for (const RuntimeValue& score : score_items) {
        shifted.push_back(TRY(zv::value_sub(score, greatest)));
        exponentials.push_back(TRY(zv::math_call("exp", shifted.back())));
    }
    const RuntimeValue total = TRY(zv::value_fsum(zv::list_value(std::move(exponentials))));
    const RuntimeValue log_total = TRY(zv::math_call("log", total));
    std::vector<RuntimeValue> posteriors;
    posteriors.reserve(score_items.size());
    for (const RuntimeValue& difference : shifted) {
        posteriors.push_back(TRY(zv::math_call("exp", TRY(zv::value_sub(difference, log_total)))));
    }

    const RuntimeValue score_of = zv::function_value([scores](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.empty()) return zv::type_error("the score key takes a class position");
        return zv::value_getitem(scores, args[0]);
    });
    const RuntimeValue positions = zv::list_value(range_list(1, 0, static_cast<std::int64_t>(score_items.size())));
    const RuntimeValue best = TRY(zv::value_max_by_key(positions, score_of));
    const std::size_t best_index = static_cast<std::size_t>(best.as_int());

    const RuntimeValue tolerance_factor = TRY(zv::value_sub(zv::int_value(1), zv::float_value(1e-9)));
    const RuntimeValue threshold = TRY(zv::value_mul(posteriors[best_index], tolerance_factor));
    std::vector<RuntimeValue> close_ones;
    for (const RuntimeValue& posterior : posteriors) {
        if (TRY(zv::value_le(threshold, posterior))) close_ones.push_back(zv::int_value(1));
    }
    const RuntimeValue close_count = TRY(zv::value_sum(zv::list_value(std::move(close_ones))));
    TRY_STATUS(ensure(zv::values_equal(close_count, zv::int_value(1)),
                      "two classes are tied (equal posteriors to within rounding)"));

    return finalise_outputs(shortcuts::named_dict({{"prediction", TRY(zv::value_getitem(classes, best))},
                                                   {"classes", classes},
                                                   {"posteriors", zv::list_value(std::move(posteriors))}}));
}

}  // namespace orbista
