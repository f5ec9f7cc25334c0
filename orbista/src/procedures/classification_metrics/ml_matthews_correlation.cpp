// The Matthews correlation coefficient of confusion counts. Its margins,
// their product and its numerator are exact integers (any size), so only the
// root and the last division are floating point.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs: TP, FP, FN, TN. Gives {"mcc": float}; rejects a confusion matrix
// with an empty row or column.
Result<RuntimeValue> ml_matthews_correlation(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& tp = args[0];
    const RuntimeValue& fp = args[1];
    const RuntimeValue& fn = args[2];
    const RuntimeValue& tn = args[3];

    TRY_STATUS(read_confusion_counts(tp, fp, fn, tn));
    const RuntimeValue predicted_positive = TRY(zv::value_add(tp, fp));
    const RuntimeValue actual_positive = TRY(zv::value_add(tp, fn));
    const RuntimeValue actual_negative = TRY(zv::value_add(tn, fp));
    const RuntimeValue predicted_negative = TRY(zv::value_add(tn, fn));
    const RuntimeValue product = TRY(zv::value_mul(
        TRY(zv::value_mul(TRY(zv::value_mul(predicted_positive, actual_positive)), actual_negative)),
        predicted_negative));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), product)),
                      "the MCC is undefined when a row or column of the confusion matrix is empty"));

    const RuntimeValue numerator = TRY(zv::value_sub(TRY(zv::value_mul(tp, tn)), TRY(zv::value_mul(fp, fn))));
    RuntimeValue mcc = zv::float_value(0.0);
    if (zv::value_truthy(numerator)) mcc = TRY(zv::value_truediv(numerator, TRY(zv::math_call("sqrt", product))));
    return finalise_outputs(shortcuts::named_dict({{"mcc", mcc}}));
}

DispatchEntry ml_matthews_correlation_entry() {
    return {.key = "ml_matthews_correlation",
            .computation = &ml_matthews_correlation,
            .inputs = {"TP", "FP", "FN", "TN"}};
}

}  // namespace orbista
