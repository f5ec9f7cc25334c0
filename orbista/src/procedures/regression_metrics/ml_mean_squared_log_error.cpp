// The mean squared logarithmic error: log1p differences squared, summed
// exactly rounded by fsum.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/regression_metrics/regression_pair.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_mean_squared_log_error_impl {

// Every true value, then every predicted one, compared 0 <= v before the
// verdict is taken.
Result<bool> all_non_negative(const regression_pair::RegressionPair& pair) {
    const RuntimeValue zero = zv::int_value(0);
    bool all = true;
    // The comparison comes before `&& all`, so every value is compared even after a false verdict.
    // An error from any comparison surfaces before the verdict is returned.
    for (const RuntimeValue& v : pair.truth) all = TRY(zv::value_le(zero, v)) && all;
    for (const RuntimeValue& v : pair.predicted) all = TRY(zv::value_le(zero, v)) && all;
    return all;
}

// (log1p(a) - log1p(b)) ** 2.
Result<RuntimeValue> squared_log_difference(const RuntimeValue& a, const RuntimeValue& b) {
    // Both logs go through the runtime's math module. The non-negative check beforehand keeps
    // every argument of log1p at 0 or above.
    const RuntimeValue difference = TRY(zv::value_sub(TRY(zv::math_call("log1p", a)), TRY(zv::math_call("log1p", b))));
    return zv::value_pow(difference, zv::int_value(2));
}

}  // namespace ml_mean_squared_log_error_impl

// args: y_true, y_pred. Gives the dict {"msle", "rmsle"}; every value must be
// >= 0.
Result<RuntimeValue> ml_mean_squared_log_error(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const regression_pair::RegressionPair pair = TRY(regression_pair::read_pair(args[0], args[1]));
    // This check runs before any term is built, so a negative value is rejected before any log1p
    // call.
    TRY_STATUS(ensure(TRY(ml_mean_squared_log_error_impl::all_non_negative(pair)),
                      "the squared log error needs non-negative values"));

    std::vector<RuntimeValue> terms;
    terms.reserve(pair.truth.size());
    for (std::size_t i = 0; i < pair.truth.size(); ++i) {
        terms.push_back(TRY(ml_mean_squared_log_error_impl::squared_log_difference(pair.truth[i], pair.predicted[i])));
    }
    // The count is taken before `terms` is moved into the list that fsum receives.
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(terms.size()));
    // fsum rounds the exact sum of the float terms once, and only then is it divided by n.
    // Example: terms 0.25 and 0.75 give 1.0, then 0.5.
    const RuntimeValue msle = TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(terms)))), n));
    // As a mean of squares, msle is never negative, so its square root is always defined.
    const RuntimeValue rmsle = TRY(zv::math_call("sqrt", msle));
    return finalise_outputs(shortcuts::named_dict({{"msle", msle}, {"rmsle", rmsle}}));
}

DispatchEntry ml_mean_squared_log_error_entry() {
    // The input names follow the order of args: y_true first, then y_pred.
    return {.key = "ml_mean_squared_log_error",
            .computation = &ml_mean_squared_log_error,
            .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
