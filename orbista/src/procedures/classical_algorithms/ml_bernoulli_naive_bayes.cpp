// Bernoulli naive Bayes with additive smoothing: per-feature presence is
// smoothed over the class's rows, and log p or log(1 - p) is added to the
// running score feature by feature.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/rejection.hpp>

#include "discrete_naive_bayes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_bernoulli_naive_bayes_impl {

// log prior, then for each feature + log p (present) or + log1p(-p) (absent),
// p = (N_j + alpha) / (n_c + 2·alpha).
// The score below on doubles, for an alpha whose runtime arithmetic is that
// of its double (the flags and the query are Floats).
Result<double> bernoulli_float_score(const discrete_naive_bayes::DiscreteClassRows& class_rows,
                                     const std::vector<RuntimeValue>& query, double alpha) {
    // The denominator is n_c + 2·alpha, with n_c the number of class rows; with 3 rows and alpha 1
    // it is 5.
    const double denominator = static_cast<double>(class_rows.rows.size()) + 2.0 * alpha;
    double score = class_rows.log_prior.as_float();
    for (std::size_t j = 0; j < query.size(); ++j) {
        double present = 0.0;
        // This sums the class rows' entries in column j, which the check in
        // ml_bernoulli_naive_bayes holds to 0 and 1, so N_j counts the rows where feature j is
        // present.
        for (const std::vector<RuntimeValue>* row : class_rows.rows) present += row->at(j).as_float();
        const double p = (present + alpha) / denominator;
        // A query flag of 1.0 adds log p, and any other flag adds log1p(-p) = log(1 - p); with N_j
        // = 2 and the numbers above, p = 0.6, so the step adds log 0.6 or log 0.4.
        score += query[j].as_float() == 1.0 ? TRY(discrete_naive_bayes::discrete_naive_bayes_log(p))
                                            : TRY(discrete_naive_bayes::discrete_naive_bayes_log1p(-p));
    }
    return score;
}

// An alpha that discrete_naive_bayes_float_alpha turns into a double takes the double path; any
// other alpha goes through the runtime's own add, multiply, sum and division.
Result<RuntimeValue> bernoulli_class_score(const discrete_naive_bayes::DiscreteClassRows& class_rows,
                                           const std::vector<RuntimeValue>& query, const RuntimeValue& alpha) {
    if (const std::optional<double> float_alpha = discrete_naive_bayes::discrete_naive_bayes_float_alpha(alpha, 2)) {
        return zv::float_value(TRY(bernoulli_float_score(class_rows, query, *float_alpha)));
    }
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue denominator =
        TRY(zv::value_add(zv::int_value(static_cast<std::int64_t>(class_rows.rows.size())),
                          TRY(zv::value_mul(zv::int_value(2), alpha))));
    RuntimeValue score = class_rows.log_prior;
    for (std::size_t j = 0; j < query.size(); ++j) {
        std::vector<RuntimeValue> column;
        column.reserve(class_rows.rows.size());
        for (const std::vector<RuntimeValue>* row : class_rows.rows) column.push_back(row->at(j));
        // N_j is summed by the runtime as a list of the class rows' entries in column j.
        const RuntimeValue present = TRY(zv::value_sum(zv::list_value(std::move(column))));
        const RuntimeValue p = TRY(zv::value_truediv(TRY(zv::value_add(present, alpha)), denominator));
        // Runtime equality with 1 picks log p; every other flag takes log1p(-p).
        const RuntimeValue term = zv::values_equal(query[j], one) ? TRY(zv::math_call("log", p))
                                                                   : TRY(zv::math_call("log1p", TRY(zv::value_neg(p))));
        score = TRY(zv::value_iadd(score, term));
    }
    return score;
}

}  // namespace ml_bernoulli_naive_bayes_impl

// Reads the inputs first, then requires every entry to be 0 or 1 before any class is scored; the
// posterior is formed with alpha (args[3]) and bernoulli_class_score for each class.
Result<RuntimeValue> ml_bernoulli_naive_bayes(std::vector<RuntimeValue> args) {
    const discrete_naive_bayes::DiscreteNaiveBayesInputs inputs =
        TRY(discrete_naive_bayes::discrete_naive_bayes_read(args));
    const RuntimeValue binary = zv::tuple_value({zv::float_value(0.0), zv::float_value(1.0)});
    const bool flags = TRY(discrete_naive_bayes::discrete_naive_bayes_all_entries(
        inputs, [&binary](const RuntimeValue& v) -> Result<bool> {
            // A Float is compared directly, so NaN fails; any other kind passes only if runtime
            // membership finds it equal to 0.0 or 1.0.
            if (v.is(zv::ValueKind::Float)) return v.as_float() == 0.0 || v.as_float() == 1.0;
            return zv::value_contains(binary, v);
        }));
    TRY_STATUS(ensure(flags, "features must be 0 or 1"));
    return discrete_naive_bayes::discrete_naive_bayes_posterior(inputs, args[3],
                                                                ml_bernoulli_naive_bayes_impl::bernoulli_class_score);
}

// The input names give the argument order, so alpha is args[3].
DispatchEntry ml_bernoulli_naive_bayes_entry() {
    return {.key = "ml_bernoulli_naive_bayes",
            .computation = &ml_bernoulli_naive_bayes,
            .inputs = {"X", "y", "x", "alpha"}};
}

}  // namespace orbista
