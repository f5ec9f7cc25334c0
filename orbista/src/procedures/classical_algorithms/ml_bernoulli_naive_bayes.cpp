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
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_bernoulli_naive_bayes_impl {

// log prior, then for each feature + log p (present) or + log1p(-p) (absent),
// p = (N_j + alpha) / (n_c + 2·alpha).
Result<RuntimeValue> bernoulli_class_score(const discrete_naive_bayes::DiscreteClassRows& class_rows,
                                           const std::vector<RuntimeValue>& query, const RuntimeValue& alpha) {
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue denominator =
        TRY(zv::value_add(zv::int_value(static_cast<std::int64_t>(class_rows.rows.size())),
                          TRY(zv::value_mul(zv::int_value(2), alpha))));
    RuntimeValue score = class_rows.log_prior;
    for (std::size_t j = 0; j < query.size(); ++j) {
        std::vector<RuntimeValue> column;
        column.reserve(class_rows.rows.size());
        for (const std::vector<RuntimeValue>* row : class_rows.rows) column.push_back(row->at(j));
        const RuntimeValue present = TRY(zv::value_sum(zv::list_value(std::move(column))));
        const RuntimeValue p = TRY(zv::value_truediv(TRY(zv::value_add(present, alpha)), denominator));
        const RuntimeValue term = zv::values_equal(query[j], one) ? TRY(zv::math_call("log", p))
                                                                   : TRY(zv::math_call("log1p", TRY(zv::value_neg(p))));
        score = TRY(zv::value_iadd(score, term));
    }
    return score;
}

}  // namespace ml_bernoulli_naive_bayes_impl

Result<RuntimeValue> ml_bernoulli_naive_bayes(std::vector<RuntimeValue> args) {
    const discrete_naive_bayes::DiscreteNaiveBayesInputs inputs =
        TRY(discrete_naive_bayes::discrete_naive_bayes_read(args));
    const RuntimeValue binary = zv::tuple_value({zv::float_value(0.0), zv::float_value(1.0)});
    const bool flags = TRY(discrete_naive_bayes::discrete_naive_bayes_all_entries(
        inputs, [&binary](const RuntimeValue& v) -> Result<bool> { return zv::value_contains(binary, v); }));
    TRY_STATUS(ensure(flags, "features must be 0 or 1"));
    return discrete_naive_bayes::discrete_naive_bayes_posterior(inputs, args[3],
                                                                ml_bernoulli_naive_bayes_impl::bernoulli_class_score);
}

DispatchEntry ml_bernoulli_naive_bayes_entry() {
    return {.key = "ml_bernoulli_naive_bayes",
            .computation = &ml_bernoulli_naive_bayes,
            .inputs = {"X", "y", "x", "alpha"}};
}

}  // namespace orbista
