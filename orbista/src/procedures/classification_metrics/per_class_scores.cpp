// The multi-class kernels: the sorted union of labels, the exact per-class
// precision, recall, F1 and support, and the weight function of Cohen's kappa.
#include <orbista/procedures/classification_metrics/per_class_scores.hpp>

#include "classification_counting.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace per_class_scores_impl {

// Fraction(numerator, denominator), or Fraction(0) for a zero denominator:
// an undefined per-class ratio counts as 0.
Result<RuntimeValue> per_class_ratio(const RuntimeValue& numerator, const RuntimeValue& denominator) {
    if (!zv::value_truthy(denominator)) return zv::value_fraction(zv::int_value(0));
    return zv::value_fraction(numerator, denominator);
}

// 2·P·R / (P + R) in this order, or Fraction(0) when P + R is 0.
Result<RuntimeValue> per_class_f1(const RuntimeValue& precision, const RuntimeValue& recall) {
    const RuntimeValue sum = TRY(zv::value_add(precision, recall));
    if (!zv::value_truthy(sum)) return zv::value_fraction(zv::int_value(0));
    const RuntimeValue product = TRY(zv::value_mul(TRY(zv::value_mul(zv::int_value(2), precision)), recall));
    return zv::value_truediv(product, sum);
}

std::size_t per_class_matches(std::span<const RuntimeValue> labels, const RuntimeValue& label) {
    std::size_t hits = 0;
    for (const RuntimeValue& x : labels) {
        if (zv::values_equal(x, label)) ++hits;
    }
    return hits;
}

}  // namespace per_class_scores_impl

Result<RuntimeValue> label_union(const RuntimeValue& sequences) {
    const RuntimeValue empty = TRY(zv::set_from_iterable(zv::list_value({})));
    std::vector<RuntimeValue> sets;
    for (const RuntimeValue& sequence : TRY(zv::iterate_value(sequences))) {
        sets.push_back(TRY(zv::set_from_iterable(sequence)));
    }
    const RuntimeValue all = TRY(zv::call_method(empty, "union", zv::MethodArgs(sets)));
    return zv::value_sorted(all, false);
}

Result<RuntimeValue> per_class_scores(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
    const RuntimeValue classes = TRY(label_union(zv::tuple_value({y_true, y_pred})));
    const std::vector<RuntimeValue> truth = TRY(zv::iterate_value(y_true));
    const std::vector<RuntimeValue> predicted = TRY(zv::iterate_value(y_pred));
    const std::array<RuntimeValue, 2> columns{y_true, y_pred};
    const std::vector<RuntimeValue> pairs = TRY(zv::iterate_value(TRY(zv::value_zip(columns))));

    std::vector<RuntimeValue> precisions, recalls, f1s, supports;
    for (const RuntimeValue& c : TRY(zv::iterate_value(classes))) {
        std::size_t both = 0;
        for (const RuntimeValue& pair : pairs) {
            const auto& labels = pair.tuple_cell().items;
            if (zv::values_equal(labels[0], c) && zv::values_equal(labels[1], c)) ++both;
        }
        const RuntimeValue tp = TRY(classification_counting::tally(both));
        const RuntimeValue predicted_count =
            TRY(classification_counting::tally(per_class_scores_impl::per_class_matches(predicted, c)));
        const RuntimeValue support =
            TRY(classification_counting::tally(per_class_scores_impl::per_class_matches(truth, c)));

        const RuntimeValue precision = TRY(per_class_scores_impl::per_class_ratio(tp, predicted_count));
        const RuntimeValue recall = TRY(per_class_scores_impl::per_class_ratio(tp, support));
        f1s.push_back(TRY(per_class_scores_impl::per_class_f1(precision, recall)));
        precisions.push_back(precision);
        recalls.push_back(recall);
        supports.push_back(support);
    }
    return zv::tuple_value({classes, zv::list_value(std::move(precisions)), zv::list_value(std::move(recalls)),
                            zv::list_value(std::move(f1s)), zv::list_value(std::move(supports))});
}

RuntimeValue kappa_weight(const RuntimeValue& weights) {
    // The texts compared against are made once, not on each of the k² calls.
    return zv::function_value([weights, none = zv::str_value("none"), linear = zv::str_value("linear")](
                                  std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.size() < 2) return zv::type_error("kappa_weight() takes two class positions");
        const RuntimeValue& i = args[0];
        const RuntimeValue& j = args[1];
        if (zv::values_equal(weights, none)) return zv::int_value(zv::values_equal(i, j) ? 0 : 1);
        const RuntimeValue difference = TRY(zv::value_sub(i, j));
        if (zv::values_equal(weights, linear)) return zv::value_abs(difference);
        return zv::value_pow(difference, zv::int_value(2));
    });
}

}  // namespace orbista
