// Gaussian naive Bayes. Means and variances are exact rationals of the stored
// doubles (GMP integers over a common denominator rather than runtime
// Fractions), so that the zero-variance test is exact and a class whose values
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
#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_gaussian_naive_bayes_impl {

// The training rows (as doubles) whose label equals the class, in row order.
std::vector<const std::vector<double>*> gaussian_class_rows(const std::vector<std::vector<double>>& rows,
                                                           const std::vector<RuntimeValue>& labels,
                                                           const RuntimeValue& label) {
    std::vector<const std::vector<double>*> selected;
    for (std::size_t i = 0; i < rows.size() && i < labels.size(); ++i) {
        if (zv::values_equal(labels[i], label)) selected.push_back(&rows[i]);
    }
    return selected;
}

// The exact mean and population variance of one feature of a class, from the
// values as integers A_i over a common denominator D: mean = sum A / (n D),
// variance = (n sum A^2 - (sum A)^2) / (n^2 D^2).
struct GaussianMoments {
    zv::ExactRational mean;
    zv::ExactRational variance;
};

GaussianMoments gaussian_moments(const std::vector<zv::ExactRational>& values) {
    zv::BigInteger denominator = zv::bigint_from_i64(1);
    for (const zv::ExactRational& v : values) {
        mpz_lcm(denominator.get_mpz_t(), denominator.get_mpz_t(), v.get_den_mpz_t());
    }
    zv::BigInteger sum = zv::bigint_from_i64(0);
    zv::BigInteger square_sum = zv::bigint_from_i64(0);
    for (const zv::ExactRational& v : values) {
        const zv::BigInteger scaled = v.get_num() * (denominator / v.get_den());
        sum += scaled;
        square_sum += scaled * scaled;
    }
    const zv::BigInteger n = zv::bigint_from_i64(static_cast<std::int64_t>(values.size()));
    GaussianMoments moments;
    moments.mean = zv::rational_from_parts(sum, n * denominator);
    moments.variance = zv::rational_from_parts(zv::BigInteger(n * square_sum - sum * sum),
                                               zv::BigInteger(n * n * denominator * denominator));
    return moments;
}

// log N(x; mu, var) of one feature: (-0.5)·log(2π·vf) − float((x − mu)²) / (2·vf),
// with vf the variance as a Float and the deviation squared exactly.
Result<RuntimeValue> gaussian_log_density(double query_value, const zv::ExactRational& mean,
                                          const RuntimeValue& variance_float) {
    const RuntimeValue two = zv::int_value(2);
    const RuntimeValue two_pi = TRY(zv::value_mul(two, zv::float_value(std::numbers::pi)));
    const RuntimeValue log_scale = TRY(zv::math_call("log", TRY(zv::value_mul(two_pi, variance_float))));
    const RuntimeValue minus_half = TRY(zv::value_neg(zv::float_value(0.5)));
    const RuntimeValue normaliser = TRY(zv::value_mul(minus_half, log_scale));
    zv::ExactRational deviation = *zv::rational_from_double(query_value) - mean;
    deviation *= deviation;
    const RuntimeValue squared = zv::float_value(zv::rational_to_double(deviation));
    const RuntimeValue exponent = TRY(zv::value_truediv(squared, TRY(zv::value_mul(two, variance_float))));
    return zv::value_sub(normaliser, exponent);
}

// log prior + the sum of the feature log densities of one class.
Result<RuntimeValue> gaussian_class_score(const std::vector<const std::vector<double>*>& class_rows,
                                          std::size_t sample_count, const std::vector<double>& query) {
    const RuntimeValue class_size = zv::int_value(static_cast<std::int64_t>(class_rows.size()));
    RuntimeValue score = TRY(zv::math_call(
        "log", TRY(zv::value_truediv(class_size, zv::int_value(static_cast<std::int64_t>(sample_count))))));
    std::vector<zv::ExactRational> column(class_rows.size());
    for (std::size_t j = 0; j < query.size(); ++j) {
        for (std::size_t i = 0; i < class_rows.size(); ++i) {
            TRY_STATUS(zv::work_step());
            column[i] = *zv::rational_from_double(class_rows[i]->at(j));
        }
        const GaussianMoments moments = gaussian_moments(column);
        TRY_STATUS(ensure(sgn(moments.variance) > 0,
                          "a feature has zero variance within a class (the Gaussian likelihood is undefined)"));
        const RuntimeValue variance_float = zv::float_value(zv::rational_to_double(moments.variance));
        score = TRY(zv::value_iadd(score, TRY(gaussian_log_density(query[j], moments.mean, variance_float))));
    }
    return score;
}

// The Floats of a list read by the readers, as doubles.
std::vector<double> gaussian_doubles(const RuntimeValue& floats) {
    std::vector<double> out;
    for (const RuntimeValue& x : shortcuts::items_of(floats)) out.push_back(x.as_float());
    return out;
}

}  // namespace ml_gaussian_naive_bayes_impl

// Inputs in declared order: X, y, x. Gives {"prediction", "classes",
// "posteriors"} finished, or a rejection (the naive Bayes input checks, "a
// feature has zero variance within a class (the Gaussian likelihood is
// undefined)", the tie of the posterior step).
Result<RuntimeValue> ml_gaussian_naive_bayes(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const std::vector<RuntimeValue> read = shortcuts::items_of(TRY(naive_bayes_check(args[0], args[1], args[2])));
    std::vector<std::vector<double>> rows;
    for (const RuntimeValue& row : shortcuts::items_of(read[0])) rows.push_back(ml_gaussian_naive_bayes_impl::gaussian_doubles(row));
    const std::vector<RuntimeValue> labels = shortcuts::items_of(read[1]);
    const std::vector<double> query = ml_gaussian_naive_bayes_impl::gaussian_doubles(read[2]);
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
