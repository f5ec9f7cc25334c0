// Precision, recall and F1 averaged over the classes from the exact
// per-class fractions, so that each output is rounded once.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classification_metrics/per_class_scores.hpp>

#include "classification_counting.hpp"
#include "multiclass_labels.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <array>
#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_precision_recall_f1_averaged_impl {

// sum(values) / divisor, exact for Fractions and Ints.
Result<RuntimeValue> multiclass_mean(const RuntimeValue& values, const RuntimeValue& divisor) {
    return zv::value_truediv(TRY(zv::value_sum(values, zv::int_value(0))), divisor);
}

// sum(value_i · weight_i) / total.
Result<RuntimeValue> multiclass_weighted_mean(const RuntimeValue& values, const std::vector<RuntimeValue>& weights,
                                              const RuntimeValue& total) {
    const std::vector<RuntimeValue> items = shortcuts::items_of(values);
    std::vector<RuntimeValue> products;
    products.reserve(items.size());
    for (std::size_t i = 0; i < items.size() && i < weights.size(); ++i) {
        products.push_back(TRY(zv::value_mul(items[i], weights[i])));
    }
    return multiclass_mean(zv::list_value(std::move(products)), total);
}

}  // namespace ml_precision_recall_f1_averaged_impl

// Inputs: y_true, y_pred (whole-number labels), average ("macro",
// "weighted" or "micro"). Gives {"precision", "recall", "f1"}, each a float;
// an undefined per-class ratio counts as 0.
Result<RuntimeValue> ml_precision_recall_f1_averaged(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& average = args[2];
    const auto [y_true, y_pred] = TRY(multiclass_labels::multiclass_read_labels(args[0], args[1]));

    const auto scores = TRY(classification_counting::unpack_exactly(TRY(per_class_scores(y_true, y_pred)), 5));
    const RuntimeValue& classes = scores[0];
    const RuntimeValue& precisions = scores[1];
    const RuntimeValue& recalls = scores[2];
    const RuntimeValue& f1s = scores[3];
    const RuntimeValue& supports = scores[4];

    RuntimeValue precision, recall, f1;
    if (zv::values_equal(average, zv::str_value("macro"))) {
        // Every class counts equally, also one that only y_pred holds.
        const RuntimeValue k = TRY(zv::value_len(classes));
        precision = TRY(ml_precision_recall_f1_averaged_impl::multiclass_mean(precisions, k));
        recall = TRY(ml_precision_recall_f1_averaged_impl::multiclass_mean(recalls, k));
        f1 = TRY(ml_precision_recall_f1_averaged_impl::multiclass_mean(f1s, k));
    } else if (zv::values_equal(average, zv::str_value("weighted"))) {
        const std::vector<RuntimeValue> weights = shortcuts::items_of(supports);
        const RuntimeValue n = TRY(zv::value_sum(supports, zv::int_value(0)));
        precision = TRY(ml_precision_recall_f1_averaged_impl::multiclass_weighted_mean(precisions, weights, n));
        recall = TRY(ml_precision_recall_f1_averaged_impl::multiclass_weighted_mean(recalls, weights, n));
        f1 = TRY(ml_precision_recall_f1_averaged_impl::multiclass_weighted_mean(f1s, weights, n));
    } else {
        // Pooled counts: precision, recall and F1 all equal the accuracy.
        std::size_t agreements = 0;
        const std::array<RuntimeValue, 2> columns{y_true, y_pred};
        for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
            const auto& labels = pair.tuple_cell().items;
            if (zv::values_equal(labels[0], labels[1])) ++agreements;
        }
        const RuntimeValue correct = TRY(classification_counting::tally(agreements));
        precision = TRY(zv::value_fraction(correct, TRY(zv::value_len(y_true))));
        recall = precision;
        f1 = precision;
    }
    return finalise_outputs(shortcuts::named_dict({{"precision", precision}, {"recall", recall}, {"f1", f1}}));
}

DispatchEntry ml_precision_recall_f1_averaged_entry() {
    return {.key = "ml_precision_recall_f1_averaged",
            .computation = &ml_precision_recall_f1_averaged,
            .inputs = {"y_true", "y_pred", "average"}};
}

}  // namespace orbista
