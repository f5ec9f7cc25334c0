// The F-beta score of confusion counts, exact throughout.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/pyfrac/fraction.hpp>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_fbeta_score_impl {

// 0 < TP + FP and then 0 < TP + FN: both ratios of the F-beta score defined.
Result<bool> fbeta_ratios_defined(const RuntimeValue& tp, const RuntimeValue& fp, const RuntimeValue& fn) {
    const RuntimeValue zero = zv::int_value(0);
    if (!TRY(zv::value_lt(zero, TRY(zv::value_add(tp, fp))))) return false;
    return zv::value_lt(zero, TRY(zv::value_add(tp, fn)));
}

}  // namespace ml_fbeta_score_impl

// Inputs: TP, FP, FN, beta. Gives {"precision", "recall", "fbeta"}, each a
// float.
Result<RuntimeValue> ml_fbeta_score(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& tp = args[0];
    const RuntimeValue& fp = args[1];
    const RuntimeValue& fn = args[2];
    const RuntimeValue& beta = args[3];

    // This score has no true negatives: 0 stands in their place.
    TRY_STATUS(read_confusion_counts(tp, fp, fn, zv::int_value(0)));
    TRY_STATUS(require_finite("beta", beta));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), beta)), "beta must be positive"));
    TRY_STATUS(ensure(TRY(ml_fbeta_score_impl::fbeta_ratios_defined(tp, fp, fn)),
                      "precision or recall is undefined (no predicted or no actual positives)"));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), tp)),
                      "precision and recall are both 0: the F-beta score is undefined (0/0)"));

    // beta at the exact value of its double, so extreme weights cannot overflow.
    const RuntimeValue b2 = TRY(zv::value_pow(TRY(to_fraction(beta)), zv::int_value(2)));
    const RuntimeValue precision = TRY(zv::value_fraction(tp, TRY(zv::value_add(tp, fp))));
    const RuntimeValue recall = TRY(zv::value_fraction(tp, TRY(zv::value_add(tp, fn))));
    const RuntimeValue numerator =
        TRY(zv::value_mul(TRY(zv::value_mul(TRY(zv::value_add(zv::int_value(1), b2)), precision)), recall));
    const RuntimeValue denominator = TRY(zv::value_add(TRY(zv::value_mul(b2, precision)), recall));
    // Computed before the dict: a failure inside its entry list would leave
    // the finished entries behind.
    const RuntimeValue fbeta = TRY(zv::value_truediv(numerator, denominator));
    return finalise_outputs(shortcuts::named_dict({{"precision", precision}, {"recall", recall}, {"fbeta", fbeta}}));
}

DispatchEntry ml_fbeta_score_entry() {
    return {.key = "ml_fbeta_score", .computation = &ml_fbeta_score, .inputs = {"TP", "FP", "FN", "beta"}};
}

}  // namespace orbista
