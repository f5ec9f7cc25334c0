// The multi-class confusion matrix over the sorted union of classes.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "count_fractions.hpp"
#include "label_codes.hpp"
#include "multiclass_labels.hpp"

#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: y_true, y_pred (whole-number labels). Gives {"classes": ints,
// "matrix": rows of ints (row = true class), "n_correct": int, "accuracy":
// float}.
Result<RuntimeValue> ml_multiclass_confusion_matrix(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const auto [y_true, y_pred] = TRY(multiclass_labels::multiclass_read_labels(args[0], args[1]));

    const label_codes::LabelCodes codes = TRY(label_codes::code_by_union(y_true, y_pred));
    const std::vector<std::vector<std::int64_t>> counts = label_codes::confusion_counts(codes);
    const std::size_t k = codes.class_count();
    // The steps of counting on Ints: one addition per pair, one per diagonal cell.
    TRY_STATUS(zv::work_steps(codes.truth.size() + k));

    std::vector<RuntimeValue> rows;
    rows.reserve(k);
    std::int64_t n_correct = 0;
    for (std::size_t i = 0; i < k; ++i) {
        std::vector<RuntimeValue> row;
        row.reserve(k);
        for (const std::int64_t count : counts[i]) row.push_back(zv::int_value(count));
        rows.push_back(zv::list_value(std::move(row)));
        n_correct += counts[i][i];
    }
    const double accuracy = count_fractions::count_ratio_to_double(n_correct, static_cast<std::int64_t>(codes.truth.size()));
    return finalise_outputs(shortcuts::named_dict({{"classes", zv::list_value(codes.classes)},
                                                   {"matrix", zv::list_value(std::move(rows))},
                                                   {"n_correct", zv::int_value(n_correct)},
                                                   {"accuracy", zv::float_value(accuracy)}}));
}

DispatchEntry ml_multiclass_confusion_matrix_entry() {
    return {.key = "ml_multiclass_confusion_matrix",
            .computation = &ml_multiclass_confusion_matrix,
            .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
