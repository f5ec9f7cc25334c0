// The multi-class confusion matrix over the sorted union of classes.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classification_metrics/per_class_scores.hpp>

#include "classification_counting.hpp"
#include "multiclass_labels.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred (whole-number labels). Gives {"classes": ints,
// "matrix": rows of ints (row = true class), "n_correct": int, "accuracy":
// float}.
Result<RuntimeValue> ml_multiclass_confusion_matrix(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [y_true, y_pred] = TRY(multiclass_labels::multiclass_read_labels(args[0], args[1]));

    const RuntimeValue classes = TRY(label_union(zv::tuple_value({y_true, y_pred})));
    std::vector<std::pair<RuntimeValue, RuntimeValue>> positions;
    for (const RuntimeValue& item : shortcuts::items_of(TRY(zv::value_enumerate(classes, 0)))) {
        const auto& parts = item.tuple_cell().items;
        positions.emplace_back(parts[1], parts[0]);
    }
    const RuntimeValue index = zv::dict_value(std::move(positions));
    const std::size_t k = shortcuts::items_of(classes).size();

    std::vector<RuntimeValue> rows;
    rows.reserve(k);
    for (std::size_t i = 0; i < k; ++i) rows.push_back(zv::list_value(std::vector<RuntimeValue>(k, zv::int_value(0))));
    const RuntimeValue matrix = zv::list_value(std::move(rows));
    const std::array<RuntimeValue, 2> columns{y_true, y_pred};
    for (const RuntimeValue& pair : shortcuts::items_of(TRY(zv::value_zip(columns)))) {
        const auto& labels = pair.tuple_cell().items;
        const RuntimeValue row = TRY(zv::value_getitem(matrix, TRY(zv::value_getitem(index, labels[0]))));
        const RuntimeValue column = TRY(zv::value_getitem(index, labels[1]));
        TRY_STATUS(zv::value_setitem(row, column, TRY(zv::value_iadd(TRY(zv::value_getitem(row, column)), zv::int_value(1)))));
    }

    std::vector<RuntimeValue> diagonal;
    diagonal.reserve(k);
    for (std::size_t i = 0; i < k; ++i) {
        const RuntimeValue position = zv::int_value(static_cast<std::int64_t>(i));
        diagonal.push_back(TRY(zv::value_getitem(TRY(zv::value_getitem(matrix, position)), position)));
    }
    const RuntimeValue n_correct = TRY(zv::value_sum(zv::list_value(std::move(diagonal)), zv::int_value(0)));
    const RuntimeValue accuracy = TRY(zv::value_fraction(n_correct, TRY(zv::value_len(y_true))));

    return finalise_outputs(shortcuts::named_dict(
        {{"classes", classes}, {"matrix", matrix}, {"n_correct", n_correct}, {"accuracy", accuracy}}));
}

DispatchEntry ml_multiclass_confusion_matrix_entry() {
    return {.key = "ml_multiclass_confusion_matrix",
            .computation = &ml_multiclass_confusion_matrix,
            .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
