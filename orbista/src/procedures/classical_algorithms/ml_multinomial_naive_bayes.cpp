// Multinomial naive Bayes with additive smoothing: each class's summed counts
// are smoothed over all terms, and its feature terms are added with fsum
// before the log prior.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/rejection.hpp>

#include "discrete_naive_bayes.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_multinomial_naive_bayes_impl {

// fsum of counts whose partial sums leave the double range fails with
// Overflow; that is a property of the input, so it is refused as one.
Result<RuntimeValue> multinomial_count_sum(std::vector<RuntimeValue> values) {
    Result<RuntimeValue> sum = zv::value_fsum(zv::list_value(std::move(values)));
    if (!sum && sum.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, "the counts are too large to add up"));
    }
    return sum;
}

// log prior + fsum over j of x_j · log((N_j + alpha) / (N_c + alpha·d)).
Result<RuntimeValue> multinomial_class_score(const discrete_naive_bayes::DiscreteClassRows& class_rows,
                                             const std::vector<RuntimeValue>& query, const RuntimeValue& alpha) {
    const std::size_t d = query.size();
    std::vector<RuntimeValue> term_totals;
    term_totals.reserve(d);
    for (std::size_t j = 0; j < d; ++j) {
        std::vector<RuntimeValue> column;
        column.reserve(class_rows.rows.size());
        for (const std::vector<RuntimeValue>* row : class_rows.rows) column.push_back(row->at(j));
        term_totals.push_back(TRY(multinomial_count_sum(std::move(column))));
    }
    const RuntimeValue class_total = TRY(multinomial_count_sum(term_totals));
    const RuntimeValue denominator =
        TRY(zv::value_add(class_total, TRY(zv::value_mul(alpha, zv::int_value(static_cast<std::int64_t>(d))))));
    std::vector<RuntimeValue> terms;
    terms.reserve(d);
    for (std::size_t j = 0; j < d; ++j) {
        const RuntimeValue theta = TRY(zv::value_truediv(TRY(zv::value_add(term_totals[j], alpha)), denominator));
        terms.push_back(TRY(zv::value_mul(query[j], TRY(zv::math_call("log", theta)))));
    }
    return zv::value_add(class_rows.log_prior, TRY(multinomial_count_sum(std::move(terms))));
}

}  // namespace ml_multinomial_naive_bayes_impl

// Inputs in declared order: X, y, x, alpha. Each gives {"prediction",
// "classes", "posteriors"} finished, or a rejection: the naive Bayes input
// checks, "alpha must be a finite number", "alpha (additive smoothing) must be
// positive", then "counts must be >= 0" (multinomial) or "features must be 0
// or 1" (Bernoulli), then the tie of the posterior step.
Result<RuntimeValue> ml_multinomial_naive_bayes(std::vector<RuntimeValue> args) {
    const discrete_naive_bayes::DiscreteNaiveBayesInputs inputs =
        TRY(discrete_naive_bayes::discrete_naive_bayes_read(args));
    const RuntimeValue zero = zv::int_value(0);
    const bool counts = TRY(discrete_naive_bayes::discrete_naive_bayes_all_entries(
        inputs, [&zero](const RuntimeValue& v) -> Result<bool> { return zv::value_le(zero, v); }));
    TRY_STATUS(ensure(counts, "counts must be >= 0"));
    return discrete_naive_bayes::discrete_naive_bayes_posterior(
        inputs, args[3], ml_multinomial_naive_bayes_impl::multinomial_class_score);
}

DispatchEntry ml_multinomial_naive_bayes_entry() {
    return {.key = "ml_multinomial_naive_bayes",
            .computation = &ml_multinomial_naive_bayes,
            .inputs = {"X", "y", "x", "alpha"}};
}

}  // namespace orbista
