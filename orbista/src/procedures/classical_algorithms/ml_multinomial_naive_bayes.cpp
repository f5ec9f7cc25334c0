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
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_multinomial_naive_bayes_impl {

// fsum of counts whose partial sums leave the double range fails with
// Overflow; that is a property of the input, so it is refused as one.
template <class T>
Result<T> multinomial_refuse_overflow(Result<T> sum) {
    if (!sum && sum.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, "the counts are too large to add up"));
    }
    return sum;
}

Result<RuntimeValue> multinomial_count_sum(std::vector<RuntimeValue> values) {
    return multinomial_refuse_overflow(zv::value_fsum(zv::list_value(std::move(values))));
}

Result<double> multinomial_double_sum(std::span<const double> values) {
    return multinomial_refuse_overflow(zv::fsum_doubles(values));
}

// The score below on doubles, for an alpha whose runtime arithmetic is that
// of its double (the counts and the query are Floats).
Result<double> multinomial_float_score(const discrete_naive_bayes::DiscreteClassRows& class_rows,
                                       const std::vector<RuntimeValue>& query, double alpha) {
    const std::size_t d = query.size();
    std::vector<double> term_totals(d);
    std::vector<double> column(class_rows.rows.size());
    for (std::size_t j = 0; j < d; ++j) {
        for (std::size_t i = 0; i < column.size(); ++i) column[i] = class_rows.rows[i]->at(j).as_float();
        term_totals[j] = TRY(multinomial_double_sum(column));
    }
    const double denominator = TRY(multinomial_double_sum(term_totals)) + alpha * static_cast<double>(d);
    // alpha > 0 keeps the denominator positive; a zero would be the
    // runtime's division failure.
    if (denominator == 0.0) TRY(zv::value_truediv(zv::float_value(alpha), zv::float_value(denominator)));
    std::vector<double> terms(d);
    for (std::size_t j = 0; j < d; ++j) {
        const double theta = (term_totals[j] + alpha) / denominator;
        terms[j] = query[j].as_float() * TRY(discrete_naive_bayes::discrete_naive_bayes_log(theta));
    }
    return class_rows.log_prior.as_float() + TRY(multinomial_double_sum(terms));
}

// log prior + fsum over j of x_j · log((N_j + alpha) / (N_c + alpha·d)).
Result<RuntimeValue> multinomial_class_score(const discrete_naive_bayes::DiscreteClassRows& class_rows,
                                             const std::vector<RuntimeValue>& query, const RuntimeValue& alpha) {
    if (const std::optional<double> float_alpha = discrete_naive_bayes::discrete_naive_bayes_float_alpha(alpha, query.size())) {
        return zv::float_value(TRY(multinomial_float_score(class_rows, query, *float_alpha)));
    }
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
    const bool counts = TRY(discrete_naive_bayes::discrete_naive_bayes_all_entries(inputs, [&zero](const RuntimeValue& v) -> Result<bool> {
        if (v.is(zv::ValueKind::Float)) return 0.0 <= v.as_float();
        return zv::value_le(zero, v);
    }));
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
