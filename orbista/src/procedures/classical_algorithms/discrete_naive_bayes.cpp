// The input checks and the posterior step the multinomial and the Bernoulli
// naive Bayes share; they differ only in their feature test and their
// per-class score.
#include "discrete_naive_bayes.hpp"

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/naive_bayes_kernels.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace orbista::discrete_naive_bayes {

using zv::Result;
using zv::RuntimeValue;

// Items 0 to 3 of the shared check's result are taken as the training rows, the labels, the query
// and the classes; each training row is unpacked into its own vector so later scores can index its
// entries directly.
Result<DiscreteNaiveBayesInputs> discrete_naive_bayes_read(const std::vector<RuntimeValue>& args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const std::vector<RuntimeValue> read = shortcuts::items_of(TRY(naive_bayes_check(args[0], args[1], args[2])));
    const RuntimeValue& alpha = args[3];
    TRY_STATUS(require_finite("alpha", alpha));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), alpha)), "alpha (additive smoothing) must be positive"));
    DiscreteNaiveBayesInputs inputs;
    for (const RuntimeValue& row : shortcuts::items_of(read[0])) inputs.rows.push_back(shortcuts::items_of(row));
    inputs.labels = shortcuts::items_of(read[1]);
    inputs.query = shortcuts::items_of(read[2]);
    inputs.classes = read[3];
    return inputs;
}

std::optional<double> discrete_naive_bayes_float_alpha(const RuntimeValue& alpha, std::size_t multiplier) {
    constexpr std::uint64_t kExactDoubleLimit = std::uint64_t{1} << 53;
    if (alpha.is(zv::ValueKind::Float)) return alpha.as_float();
    if (!alpha.is(zv::ValueKind::Int)) return std::nullopt;
    const std::int64_t value = alpha.as_int();
    // The magnitude is formed in unsigned arithmetic, so the most negative Int gives 2^63 without
    // signed overflow.
    const std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    // Example: multiplier 10 allows magnitudes below 2^53 / 10 (integer division), so alpha 3
    // gives 3.0. A multiplier of 0 always gives nullopt.
    if (multiplier == 0 || magnitude >= kExactDoubleLimit / multiplier) return std::nullopt;
    return static_cast<double>(value);
}

Result<double> discrete_naive_bayes_log(double x) {
    // Zero, negative values and NaN all fail this test and reach the math module.
    if (x > 0.0) return std::log(x);
    return TRY(zv::math_call("log", zv::float_value(x))).as_float();
}

Result<double> discrete_naive_bayes_log1p(double x) {
    // The value -1, anything below it, and NaN go to the math module.
    if (x > -1.0) return std::log1p(x);
    return TRY(zv::math_call("log1p", zv::float_value(x))).as_float();
}

Result<DiscreteClassRows> discrete_class_rows(const DiscreteNaiveBayesInputs& inputs, const RuntimeValue& label) {
    DiscreteClassRows selected;
    // Only indices present in both rows and labels are paired. Selected rows are pointers into
    // inputs, so the result must not outlive inputs.
    for (std::size_t i = 0; i < inputs.rows.size() && i < inputs.labels.size(); ++i) {
        if (zv::values_equal(inputs.labels[i], label)) selected.rows.push_back(&inputs.rows[i]);
    }
    // The prior is the class's share of all labels. For example, 3 of 12 gives 0.25, whose log is
    // about -1.386.
    const RuntimeValue share =
        TRY(zv::value_truediv(zv::int_value(static_cast<std::int64_t>(selected.rows.size())),
                              zv::int_value(static_cast<std::int64_t>(inputs.labels.size()))));
    selected.log_prior = TRY(zv::math_call("log", share));
    return selected;
}

}  // namespace orbista::discrete_naive_bayes
