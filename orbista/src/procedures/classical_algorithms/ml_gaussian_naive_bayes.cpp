// Gaussian naive Bayes. Means and variances are exact Fractions of the stored
// doubles, so that the zero-variance test is exact and a class whose values
// only look equal in decimal is not mistaken for a constant one; the log
// densities are then formed in floats, one term per feature added to the log
// prior in feature order.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/naive_bayes_kernels.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <numbers>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_gaussian_naive_bayes_impl {

// The training rows whose label equals the class, in row order.
std::vector<std::vector<RuntimeValue>> gaussian_class_rows(const std::vector<RuntimeValue>& rows,
                                                           const std::vector<RuntimeValue>& labels,
                                                           const RuntimeValue& label) {
    std::vector<std::vector<RuntimeValue>> selected;
    for (std::size_t i = 0; i < rows.size() && i < labels.size(); ++i) {
        if (zv::values_equal(labels[i], label)) selected.push_back(shortcuts::items_of(rows[i]));
    }
    return selected;
}

// log N(x; mu, var) of one feature: (-0.5)·log(2π·vf) − float((x − mu)²) / (2·vf),
// with vf the variance as a Float and the deviation squared exactly.
Result<RuntimeValue> gaussian_log_density(const RuntimeValue& query_value, const RuntimeValue& mean,
                                          const RuntimeValue& variance_float) {
    const RuntimeValue two = zv::int_value(2);
    const RuntimeValue two_pi = TRY(zv::value_mul(two, zv::float_value(std::numbers::pi)));
    const RuntimeValue log_scale = TRY(zv::math_call("log", TRY(zv::value_mul(two_pi, variance_float))));
    const RuntimeValue minus_half = TRY(zv::value_neg(zv::float_value(0.5)));
    const RuntimeValue normaliser = TRY(zv::value_mul(minus_half, log_scale));
    const RuntimeValue deviation = TRY(zv::value_sub(TRY(to_fraction(query_value)), mean));
    const RuntimeValue squared = TRY(zv::value_float(TRY(zv::value_pow(deviation, two))));
    const RuntimeValue exponent = TRY(zv::value_truediv(squared, TRY(zv::value_mul(two, variance_float))));
    return zv::value_sub(normaliser, exponent);
}

// log prior + the sum of the feature log densities of one class.
Result<RuntimeValue> gaussian_class_score(const std::vector<std::vector<RuntimeValue>>& class_rows,
                                          std::size_t sample_count, const std::vector<RuntimeValue>& query) {
    const RuntimeValue class_size = zv::int_value(static_cast<std::int64_t>(class_rows.size()));
    RuntimeValue score = TRY(zv::math_call(
        "log", TRY(zv::value_truediv(class_size, zv::int_value(static_cast<std::int64_t>(sample_count))))));
    const RuntimeValue two = zv::int_value(2);
    for (std::size_t j = 0; j < query.size(); ++j) {
        std::vector<RuntimeValue> column;
        column.reserve(class_rows.size());
        for (const std::vector<RuntimeValue>& row : class_rows) column.push_back(TRY(to_fraction(row.at(j))));
        const RuntimeValue mean = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(column))), class_size));
        std::vector<RuntimeValue> squares;
        squares.reserve(column.size());
        for (const RuntimeValue& v : column) squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(v, mean)), two)));
        const RuntimeValue variance =
            TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(squares)))), class_size));
        TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), variance)),
                          "a feature has zero variance within a class (the Gaussian likelihood is undefined)"));
        const RuntimeValue variance_float = TRY(zv::value_float(variance));
        score = TRY(zv::value_iadd(score, TRY(gaussian_log_density(query[j], mean, variance_float))));
    }
    return score;
}

}  // namespace ml_gaussian_naive_bayes_impl

// Inputs in declared order: X, y, x. Gives {"prediction", "classes",
// "posteriors"} finished, or a rejection (the naive Bayes input checks, "a
// feature has zero variance within a class (the Gaussian likelihood is
// undefined)", the tie of the posterior step).
Result<RuntimeValue> ml_gaussian_naive_bayes(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const std::vector<RuntimeValue> read = shortcuts::items_of(TRY(naive_bayes_check(args[0], args[1], args[2])));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(read[0]);
    const std::vector<RuntimeValue> labels = shortcuts::items_of(read[1]);
    const std::vector<RuntimeValue> query = shortcuts::items_of(read[2]);
    const RuntimeValue& classes = read[3];

    const RuntimeValue scores = zv::list_value({});
    for (const RuntimeValue& label : shortcuts::items_of(classes)) {
        const RuntimeValue score = TRY(ml_gaussian_naive_bayes_impl::gaussian_class_score(
            ml_gaussian_naive_bayes_impl::gaussian_class_rows(rows, labels, label), labels.size(), query));
        TRY(zv::call_method(scores, "append", {score}));
    }
    return naive_bayes_posterior(classes, scores);
}

DispatchEntry ml_gaussian_naive_bayes_entry() {
    return {.key = "ml_gaussian_naive_bayes", .computation = &ml_gaussian_naive_bayes, .inputs = {"X", "y", "x"}};
}

}  // namespace orbista
