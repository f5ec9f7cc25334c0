// The mean squared logarithmic error (log1p differences squared, summed
// exactly rounded by fsum) and the mean absolute percentage error (exact
// fractions of the doubles, rounded once at the end).
#include <orbista/procedures/log_and_percentage_errors.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// Parallel snapshots that the loops below index in step, truth[i] with predicted[i].
struct RegressionPair {
    std::vector<RuntimeValue> truth;
    std::vector<RuntimeValue> predicted;
};

// read_regression_pair with at least one value, as two snapshots of doubles.
Result<RegressionPair> read_pair(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
    const RuntimeValue pair = TRY(read_regression_pair(y_true, y_pred, 1));
    // Element 0 of the pair that read_regression_pair returns becomes the truth, and element 1 the
    // predictions.
    return RegressionPair{shortcuts::items_of(TRY(zv::value_getitem(pair, zv::int_value(0)))),
                          shortcuts::items_of(TRY(zv::value_getitem(pair, zv::int_value(1))))};
}

// Every true value, then every predicted one, compared 0 <= v before the
// verdict is taken.
Result<bool> all_non_negative(const RegressionPair& pair) {
    const RuntimeValue zero = zv::int_value(0);
    bool all = true;
    // The comparison is made before `&& all`, so a false never skips the remaining values; the
    // first comparison that errors ends the scan.
    for (const RuntimeValue& v : pair.truth) all = TRY(zv::value_le(zero, v)) && all;
    for (const RuntimeValue& v : pair.predicted) all = TRY(zv::value_le(zero, v)) && all;
    return all;
}

// (log1p(a) - log1p(b)) ** 2.
Result<RuntimeValue> squared_log_difference(const RuntimeValue& a, const RuntimeValue& b) {
    // With a = 3 and b = 1 the difference is ln 4 − ln 2 = ln 2, and its square is about 0.4805.
    const RuntimeValue difference = TRY(zv::value_sub(TRY(zv::math_call("log1p", a)), TRY(zv::math_call("log1p", b))));
    return zv::value_pow(difference, zv::int_value(2));
}

// |F(a) - F(b)| / |F(a)| on the exact values of the doubles.
Result<RuntimeValue> relative_absolute_error(const RuntimeValue& a, const RuntimeValue& b) {
    // The difference of the Fractions is exact: a = 4.0 and b = 3.0 give |4 − 3| = 1, and dividing
    // by |4| gives exactly 1/4.
    const RuntimeValue error = TRY(zv::value_abs(TRY(zv::value_sub(TRY(to_fraction(a)), TRY(to_fraction(b))))));
    // The caller refuses any true value equal to 0 before this runs, so this Fraction division
    // never has a zero divisor.
    return zv::value_truediv(error, TRY(zv::value_abs(TRY(to_fraction(a)))));
}

}  // namespace

// Reads and checks both vectors first, then forms one term per pair, averages them with fsum, and
// takes the square root of that mean as rmsle.
Result<RuntimeValue> ml_mean_squared_log_error(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RegressionPair pair = TRY(read_pair(args[0], args[1]));
    // The check covers every value before any log1p is taken, so a refusal comes before any
    // per-pair arithmetic.
    TRY_STATUS(ensure(TRY(all_non_negative(pair)), "the squared log error needs non-negative values"));

    std::vector<RuntimeValue> terms;
    terms.reserve(pair.truth.size());
    for (std::size_t i = 0; i < pair.truth.size(); ++i) {
        terms.push_back(TRY(squared_log_difference(pair.truth[i], pair.predicted[i])));
    }
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(terms.size()));
    // Terms [0.25, 0.75] with n = 2 give msle 0.5 and rmsle sqrt(0.5), about 0.7071.
    const RuntimeValue msle = TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(terms)))), n));
    const RuntimeValue rmsle = TRY(zv::math_call("sqrt", msle));
    return finalise_outputs(shortcuts::named_dict({{"msle", msle}, {"rmsle", rmsle}}));
}

// Same shape as the squared log error, but its terms are exact Fractions, and the refusal is of a
// zero true value.
Result<RuntimeValue> ml_mape(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RegressionPair pair = TRY(read_pair(args[0], args[1]));
    const RuntimeValue zero = zv::int_value(0);
    bool any_zero = false;
    // Every true value is compared with the integer 0; one match is enough to refuse the input.
    for (const RuntimeValue& v : pair.truth) any_zero = zv::values_equal(v, zero) || any_zero;
    TRY_STATUS(ensure(!any_zero, "MAPE is undefined when a true value is 0"));

    std::vector<RuntimeValue> terms;
    terms.reserve(pair.truth.size());
    for (std::size_t i = 0; i < pair.truth.size(); ++i) {
        terms.push_back(TRY(relative_absolute_error(pair.truth[i], pair.predicted[i])));
    }
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(terms.size()));
    // value_sum keeps the Fraction sum and its division by n exact; errors 1/4 and 1/2 with n = 2
    // give a mape of 3/8 and a mape_percent of 75/2.
    const RuntimeValue mape = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(terms)))), n));
    const RuntimeValue mape_percent = TRY(zv::value_mul(zv::int_value(100), mape));
    return finalise_outputs(shortcuts::named_dict({{"mape", mape}, {"mape_percent", mape_percent}}));
}

// Binds the procedure key to its computation and names its inputs in argument order.
DispatchEntry ml_mean_squared_log_error_entry() {
    return {.key = "ml_mean_squared_log_error",
            .computation = &ml_mean_squared_log_error,
            .inputs = {"y_true", "y_pred"}};
}

DispatchEntry ml_mape_entry() {
    return {.key = "ml_mape", .computation = &ml_mape, .inputs = {"y_true", "y_pred"}};
}

// Hands this procedure's entry, the already evaluated first result and the argument map to
// run_checked.
zv::NativeResult ml_mean_squared_log_error_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_mean_squared_log_error_entry(), std::move(first), args);
}

// Same as the wrapper above, for the MAPE entry.
zv::NativeResult ml_mape_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_mape_entry(), std::move(first), args);
}

}  // namespace orbista
