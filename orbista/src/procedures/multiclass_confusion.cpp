// The multi-class confusion matrix over the sorted union of classes, and
// precision, recall and F1 averaged over the classes from the exact per-class
// fractions, so that each output is rounded once.
#include <orbista/procedures/multiclass_confusion.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/per_class_scores.hpp>

#include "classification_counting.hpp"
#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// Both label lists read as Ints, then compared in length.
Result<std::pair<RuntimeValue, RuntimeValue>> multiclass_read_labels(const RuntimeValue& y_true,
                                                                     const RuntimeValue& y_pred) {
    // Both lists are read before the length test, so a bad y_pred is reported ahead of a length
    // mismatch.
    RuntimeValue truth = TRY(read_label_vector("y_true", y_true, 1));
    RuntimeValue predicted = TRY(read_label_vector("y_pred", y_pred, 1));
    TRY_STATUS(require_same_length(truth, predicted, "y_true", "y_pred"));
    return std::pair{std::move(truth), std::move(predicted)};
}

// sum(values) / divisor, exact for Fractions and Ints.
Result<RuntimeValue> multiclass_mean(const RuntimeValue& values, const RuntimeValue& divisor) {
    // The sum starts from Int 0, so an empty list gives 0 / divisor; any failure of the division
    // is returned unchanged.
    return zv::value_truediv(TRY(zv::value_sum(values, zv::int_value(0))), divisor);
}

// sum(value_i · weight_i) / total.
Result<RuntimeValue> multiclass_weighted_mean(const RuntimeValue& values, const std::vector<RuntimeValue>& weights,
                                              const RuntimeValue& total) {
    // Values and weights are paired by position and the loop stops at the shorter list, so surplus
    // items on either side are dropped. For example, values [1/2, 1], weights [2, 3] and total 5
    // give (1 + 3) / 5 = 4/5.
    const std::vector<RuntimeValue> items = shortcuts::items_of(values);
    std::vector<RuntimeValue> products;
    products.reserve(items.size());
    for (std::size_t i = 0; i < items.size() && i < weights.size(); ++i) {
        products.push_back(TRY(zv::value_mul(items[i], weights[i])));
    }
    return multiclass_mean(zv::list_value(std::move(products)), total);
}

}  // namespace

// Maps each class to a position, counts each (true, predicted) pair into a k×k table with truth as
// the row and prediction as the column, then derives n_correct from the diagonal and accuracy from
// n_correct and the sample count.
Result<RuntimeValue> ml_multiclass_confusion_matrix(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [y_true, y_pred] = TRY(multiclass_read_labels(args[0], args[1]));

    // The union is taken over both lists together, so a class seen only in y_pred still gets a row
    // and a column.
    const RuntimeValue classes = TRY(label_union(zv::tuple_value({y_true, y_pred})));
    std::vector<std::pair<RuntimeValue, RuntimeValue>> positions;
    // enumerate yields (position, label) tuples, and swapping them gives the label-to-position
    // dict. For example, classes [2, 5, 9] give {2: 0, 5: 1, 9: 2}.
    for (const RuntimeValue& item : shortcuts::items_of(TRY(zv::value_enumerate(classes, 0)))) {
        const auto& parts = item.tuple_cell().items;
        positions.emplace_back(parts[1], parts[0]);
    }
    const RuntimeValue index = zv::dict_value(std::move(positions));
    const std::size_t k = shortcuts::items_of(classes).size();

    std::vector<RuntimeValue> rows;
    rows.reserve(k);
    // Each row is built as its own list because the count loop writes through the row fetched from
    // matrix.
    for (std::size_t i = 0; i < k; ++i) rows.push_back(zv::list_value(std::vector<RuntimeValue>(k, zv::int_value(0))));
    const RuntimeValue matrix = zv::list_value(std::move(rows));
    const std::array<RuntimeValue, 2> columns{y_true, y_pred};
    // With the index above, a pair of true 5 and predicted 9 adds 1 to matrix[1][2].
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const auto& labels = pair.tuple_cell().items;
        const RuntimeValue row = TRY(zv::value_getitem(matrix, TRY(zv::value_getitem(index, labels[0]))));
        const RuntimeValue column = TRY(zv::value_getitem(index, labels[1]));
        TRY_STATUS(zv::value_setitem(row, column, TRY(zv::value_iadd(TRY(zv::value_getitem(row, column)), zv::int_value(1)))));
    }

    // The diagonal cells hold the samples whose prediction equals their truth.
    std::vector<RuntimeValue> diagonal;
    diagonal.reserve(k);
    for (std::size_t i = 0; i < k; ++i) {
        const RuntimeValue position = zv::int_value(static_cast<std::int64_t>(i));
        diagonal.push_back(TRY(zv::value_getitem(TRY(zv::value_getitem(matrix, position)), position)));
    }
    const RuntimeValue n_correct = TRY(zv::value_sum(zv::list_value(std::move(diagonal)), zv::int_value(0)));
    // value_fraction keeps the ratio exact, so 3 correct out of 4 gives 3/4.
    const RuntimeValue accuracy = TRY(zv::value_fraction(n_correct, TRY(zv::value_len(y_true))));

    return finalise_outputs(shortcuts::named_dict(
        {{"classes", classes}, {"matrix", matrix}, {"n_correct", n_correct}, {"accuracy", accuracy}}));
}

// The third input picks the averaging: the exact string "macro", the exact string "weighted", or,
// for any other value, counts pooled over all samples.
Result<RuntimeValue> ml_precision_recall_f1_averaged(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& average = args[2];
    const auto [y_true, y_pred] = TRY(multiclass_read_labels(args[0], args[1]));

    // per_class_scores must unpack into exactly five parts: classes, precisions, recalls, F1s and
    // supports, in that order.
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
        // For example, precisions [1, 1/2] over k = 2 classes give 3/4.
        precision = TRY(multiclass_mean(precisions, k));
        recall = TRY(multiclass_mean(recalls, k));
        f1 = TRY(multiclass_mean(f1s, k));
    } else if (zv::values_equal(average, zv::str_value("weighted"))) {
        const std::vector<RuntimeValue> weights = shortcuts::items_of(supports);
        // The divisor is the total support, not the number of classes. For example, precisions [1,
        // 1/2] with supports [1, 3] give (1 + 3/2) / 4 = 5/8.
        const RuntimeValue n = TRY(zv::value_sum(supports, zv::int_value(0)));
        precision = TRY(multiclass_weighted_mean(precisions, weights, n));
        recall = TRY(multiclass_weighted_mean(recalls, weights, n));
        f1 = TRY(multiclass_weighted_mean(f1s, weights, n));
    } else {
        // Pooled counts: precision, recall and F1 all equal the accuracy.
        std::size_t agreements = 0;
        const std::array<RuntimeValue, 2> columns{y_true, y_pred};
        for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
            const auto& labels = pair.tuple_cell().items;
            if (zv::values_equal(labels[0], labels[1])) ++agreements;
        }
        // tally turns the native agreement count into a runtime value for the exact division; for
        // example, 3 agreements out of 5 samples give 3/5 for all three scores.
        const RuntimeValue correct = TRY(classification_counting::tally(agreements));
        precision = TRY(zv::value_fraction(correct, TRY(zv::value_len(y_true))));
        recall = precision;
        f1 = precision;
    }
    return finalise_outputs(shortcuts::named_dict({{"precision", precision}, {"recall", recall}, {"f1", f1}}));
}

// The input names follow the order in which the function reads args.
DispatchEntry ml_multiclass_confusion_matrix_entry() {
    return {.key = "ml_multiclass_confusion_matrix",
            .computation = &ml_multiclass_confusion_matrix,
            .inputs = {"y_true", "y_pred"}};
}

DispatchEntry ml_precision_recall_f1_averaged_entry() {
    return {.key = "ml_precision_recall_f1_averaged",
            .computation = &ml_precision_recall_f1_averaged,
            .inputs = {"y_true", "y_pred", "average"}};
}

// The first result and the arguments go to run_checked together with this procedure's entry.
zv::NativeResult ml_multiclass_confusion_matrix_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_multiclass_confusion_matrix_entry(), std::move(first), args);
}

// Built the same way as the confusion-matrix wrapper, using the averaged-scores entry.
zv::NativeResult ml_precision_recall_f1_averaged_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_precision_recall_f1_averaged_entry(), std::move(first), args);
}

}  // namespace orbista
