// The multi-class kernels: the sorted union of labels, the exact per-class
// precision, recall, F1 and support, and the weight function of Cohen's kappa.
#include <orbista/procedures/classification_metrics/per_class_scores.hpp>

#include "label_codes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace per_class_scores_impl {

// Fraction(numerator, denominator), or Fraction(0) for a zero denominator:
// an undefined per-class ratio counts as 0.
Result<RuntimeValue> per_class_ratio(std::int64_t numerator, std::int64_t denominator) {
    // An undefined ratio counts as 0: a class that is never predicted gets precision Fraction(0)
    // rather than failing on a zero denominator.
    if (denominator == 0) return zv::value_fraction(zv::int_value(0));
    return zv::value_fraction(zv::int_value(numerator), zv::int_value(denominator));
}

}  // namespace per_class_scores_impl

// Each sequence becomes a set, all sets are joined by one set union, and the result is sorted
// ascending into a list of distinct labels.
Result<RuntimeValue> label_union(const RuntimeValue& sequences) {
    // An empty set is the receiver of union, so zero sequences still give an empty list.
    const RuntimeValue empty = TRY(zv::set_from_iterable(zv::list_value({})));
    std::vector<RuntimeValue> sets;
    for (const RuntimeValue& sequence : TRY(zv::iterate_value(sequences))) {
        sets.push_back(TRY(zv::set_from_iterable(sequence)));
    }
    const RuntimeValue all = TRY(zv::call_method(empty, "union", zv::MethodArgs(sets)));
    return zv::value_sorted(all, false);
}

Result<RuntimeValue> per_class_scores(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
    const label_codes::LabelCodes codes = TRY(label_codes::code_by_union(y_true, y_pred));
    const label_codes::ClassTallies tallies = label_codes::class_tallies(codes);
    // The whole per-class work is charged up front, so an exhausted budget fails before any list
    // is built.
    TRY_STATUS(zv::work_steps(label_codes::per_class_score_steps(tallies)));

    // F1 = 2PR / (P + R) = 2·hits / (predicted + support), 0 without hits.
    std::vector<RuntimeValue> precisions, recalls, f1s, supports;
    for (std::size_t c = 0; c < codes.class_count(); ++c) {
        const std::int64_t hits = tallies.hits[c];
        precisions.push_back(TRY(per_class_scores_impl::per_class_ratio(hits, tallies.predicted[c])));
        recalls.push_back(TRY(per_class_scores_impl::per_class_ratio(hits, tallies.support[c])));
        // Worked example: hits 2, predicted 3, support 4 gives P 2/3, R 1/2 and F1 4/(3+4) = 4/7,
        // the same as 2PR/(P+R). With no hits the denominator is forced to 0, so F1 is
        // Fraction(0).
        f1s.push_back(TRY(per_class_scores_impl::per_class_ratio(
            2 * hits, hits == 0 ? 0 : tallies.predicted[c] + tallies.support[c])));
        supports.push_back(zv::int_value(tallies.support[c]));
    }
    // The five lists are parallel, each indexed by class position in the sorted classes: classes,
    // precisions, recalls, F1s, supports.
    return zv::tuple_value({zv::list_value(codes.classes), zv::list_value(std::move(precisions)),
                            zv::list_value(std::move(recalls)), zv::list_value(std::move(f1s)),
                            zv::list_value(std::move(supports))});
}

// Gives a callable on two class positions. With "none" it is 0 on the diagonal and 1 elsewhere;
// with "linear" it is |i−j|; any other text gives (i−j)². For i=3, j=1 that is 1, 2 and 4.
RuntimeValue kappa_weight(const RuntimeValue& weights) {
    // The texts compared against are made once, not on each of the k² calls.
    return zv::function_value([weights, none = zv::str_value("none"), linear = zv::str_value("linear")](
                                  std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        // Arguments after the second are ignored.
        if (args.size() < 2) return zv::type_error("kappa_weight() takes two class positions");
        const RuntimeValue& i = args[0];
        const RuntimeValue& j = args[1];
        if (zv::values_equal(weights, none)) return zv::int_value(zv::values_equal(i, j) ? 0 : 1);
        // The subtraction comes after the "none" test, so that mode only needs equality between
        // positions.
        const RuntimeValue difference = TRY(zv::value_sub(i, j));
        if (zv::values_equal(weights, linear)) return zv::value_abs(difference);
        return zv::value_pow(difference, zv::int_value(2));
    });
}

}  // namespace orbista
