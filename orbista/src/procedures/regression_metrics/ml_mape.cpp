// The mean absolute percentage error on exact fractions of the doubles,
// rounded once at the end.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/regression_metrics/regression_pair.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_mape_impl {

// |F(a) - F(b)| / |F(a)| on the exact values of the doubles.
Result<RuntimeValue> relative_absolute_error(const RuntimeValue& a, const RuntimeValue& b) {
    const RuntimeValue error = TRY(zv::value_abs(TRY(zv::value_sub(TRY(to_fraction(a)), TRY(to_fraction(b))))));
    return zv::value_truediv(error, TRY(zv::value_abs(TRY(to_fraction(a)))));
}

}  // namespace ml_mape_impl

// args: y_true, y_pred. Gives the dict {"mape", "mape_percent"}; no true value
// may be 0.
Result<RuntimeValue> ml_mape(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const regression_pair::RegressionPair pair = TRY(regression_pair::read_pair(args[0], args[1]));
    const RuntimeValue zero = zv::int_value(0);
    bool any_zero = false;
    for (const RuntimeValue& v : pair.truth) any_zero = zv::values_equal(v, zero) || any_zero;
    TRY_STATUS(ensure(!any_zero, "MAPE is undefined when a true value is 0"));

    std::vector<RuntimeValue> terms;
    terms.reserve(pair.truth.size());
    for (std::size_t i = 0; i < pair.truth.size(); ++i) {
        terms.push_back(TRY(ml_mape_impl::relative_absolute_error(pair.truth[i], pair.predicted[i])));
    }
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(terms.size()));
    const RuntimeValue mape = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(terms)))), n));
    const RuntimeValue mape_percent = TRY(zv::value_mul(zv::int_value(100), mape));
    return finalise_outputs(shortcuts::named_dict({{"mape", mape}, {"mape_percent", mape_percent}}));
}

DispatchEntry ml_mape_entry() {
    return {.key = "ml_mape", .computation = &ml_mape, .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
