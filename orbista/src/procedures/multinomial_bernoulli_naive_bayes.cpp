// Multinomial and Bernoulli naive Bayes with additive smoothing. Both share
// the input checks and the posterior step; they differ in their feature test
// and their per-class score: the multinomial smooths each class's summed
// counts over all terms and adds its feature terms with fsum before the log
// prior, the Bernoulli smooths per-feature presence over the class's rows and
// adds log p or log(1 - p) to the running score feature by feature.
#include <orbista/procedures/multinomial_bernoulli_naive_bayes.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/naive_bayes_kernels.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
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

namespace {

// What both variants read before their own score.
struct DiscreteNaiveBayesInputs {
    std::vector<std::vector<RuntimeValue>> rows;
    std::vector<RuntimeValue> labels;
    std::vector<RuntimeValue> query;
    RuntimeValue classes;
};

// The shared checks, then alpha: finite, then positive.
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

// Every training entry, row by row, then (only when all of them pass) every
// query value satisfies the test.
template <class Test>
Result<bool> discrete_naive_bayes_all_entries(const DiscreteNaiveBayesInputs& inputs, Test test) {
    for (const std::vector<RuntimeValue>& row : inputs.rows) {
        for (const RuntimeValue& v : row) {
            if (!TRY(test(v))) return false;
        }
    }
    for (const RuntimeValue& v : inputs.query) {
        if (!TRY(test(v))) return false;
    }
    return true;
}

// The rows of one class and its log prior log(n_c / n).
struct DiscreteClassRows {
    std::vector<const std::vector<RuntimeValue>*> rows;
    RuntimeValue log_prior;
};

Result<DiscreteClassRows> discrete_class_rows(const DiscreteNaiveBayesInputs& inputs, const RuntimeValue& label) {
    DiscreteClassRows selected;
    for (std::size_t i = 0; i < inputs.rows.size() && i < inputs.labels.size(); ++i) {
        if (zv::values_equal(inputs.labels[i], label)) selected.rows.push_back(&inputs.rows[i]);
    }
    const RuntimeValue share =
        TRY(zv::value_truediv(zv::int_value(static_cast<std::int64_t>(selected.rows.size())),
                              zv::int_value(static_cast<std::int64_t>(inputs.labels.size()))));
    selected.log_prior = TRY(zv::math_call("log", share));
    return selected;
}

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
Result<RuntimeValue> multinomial_class_score(const DiscreteClassRows& class_rows, const std::vector<RuntimeValue>& query,
                                             const RuntimeValue& alpha) {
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

// log prior, then for each feature + log p (present) or + log1p(-p) (absent),
// p = (N_j + alpha) / (n_c + 2·alpha).
Result<RuntimeValue> bernoulli_class_score(const DiscreteClassRows& class_rows, const std::vector<RuntimeValue>& query,
                                           const RuntimeValue& alpha) {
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

template <class ClassScore>
Result<RuntimeValue> discrete_naive_bayes_posterior(const DiscreteNaiveBayesInputs& inputs, const RuntimeValue& alpha,
                                                    ClassScore class_score) {
    const RuntimeValue scores = zv::list_value({});
    for (const RuntimeValue& label : shortcuts::items_of(inputs.classes)) {
        const DiscreteClassRows class_rows = TRY(discrete_class_rows(inputs, label));
        TRY(zv::call_method(scores, "append", {TRY(class_score(class_rows, inputs.query, alpha))}));
    }
    return naive_bayes_posterior(inputs.classes, scores);
}

}  // namespace

Result<RuntimeValue> ml_multinomial_naive_bayes(std::vector<RuntimeValue> args) {
    const DiscreteNaiveBayesInputs inputs = TRY(discrete_naive_bayes_read(args));
    const RuntimeValue zero = zv::int_value(0);
    const bool counts = TRY(discrete_naive_bayes_all_entries(
        inputs, [&zero](const RuntimeValue& v) -> Result<bool> { return zv::value_le(zero, v); }));
    TRY_STATUS(ensure(counts, "counts must be >= 0"));
    return discrete_naive_bayes_posterior(inputs, args[3], multinomial_class_score);
}

Result<RuntimeValue> ml_bernoulli_naive_bayes(std::vector<RuntimeValue> args) {
    const DiscreteNaiveBayesInputs inputs = TRY(discrete_naive_bayes_read(args));
    const RuntimeValue binary = zv::tuple_value({zv::float_value(0.0), zv::float_value(1.0)});
    const bool flags = TRY(discrete_naive_bayes_all_entries(
        inputs, [&binary](const RuntimeValue& v) -> Result<bool> { return zv::value_contains(binary, v); }));
    TRY_STATUS(ensure(flags, "features must be 0 or 1"));
    return discrete_naive_bayes_posterior(inputs, args[3], bernoulli_class_score);
}

DispatchEntry ml_multinomial_naive_bayes_entry() {
    return {.key = "ml_multinomial_naive_bayes",
            .computation = &ml_multinomial_naive_bayes,
            .inputs = {"X", "y", "x", "alpha"}};
}

DispatchEntry ml_bernoulli_naive_bayes_entry() {
    return {.key = "ml_bernoulli_naive_bayes",
            .computation = &ml_bernoulli_naive_bayes,
            .inputs = {"X", "y", "x", "alpha"}};
}

zv::NativeResult ml_multinomial_naive_bayes_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_multinomial_naive_bayes_entry(), std::move(first), args);
}

zv::NativeResult ml_bernoulli_naive_bayes_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_bernoulli_naive_bayes_entry(), std::move(first), args);
}

}  // namespace orbista
