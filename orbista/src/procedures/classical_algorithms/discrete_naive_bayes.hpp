// The input checks, the rows of each class and the posterior step the
// multinomial and the Bernoulli naive Bayes share (private to the classical
// algorithms).
#pragma once

#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/naive_bayes_kernels.hpp>

#include <zv/py/convert.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace orbista::discrete_naive_bayes {

// What both variants read before their own score.
struct DiscreteNaiveBayesInputs {
    std::vector<std::vector<zv::RuntimeValue>> rows;
    std::vector<zv::RuntimeValue> labels;
    std::vector<zv::RuntimeValue> query;
    zv::RuntimeValue classes;
};

// The shared checks, then alpha: finite, then positive.
zv::Result<DiscreteNaiveBayesInputs> discrete_naive_bayes_read(const std::vector<zv::RuntimeValue>& args);

// Every training entry, row by row, then (only when all of them pass) every
// query value satisfies the test.
template <class Test>
zv::Result<bool> discrete_naive_bayes_all_entries(const DiscreteNaiveBayesInputs& inputs, Test test) {
    for (const std::vector<zv::RuntimeValue>& row : inputs.rows) {
        for (const zv::RuntimeValue& v : row) {
            if (!TRY(test(v))) return false;
        }
    }
    for (const zv::RuntimeValue& v : inputs.query) {
        if (!TRY(test(v))) return false;
    }
    return true;
}

// alpha as a double when the runtime's arithmetic on it (sums with Float
// counts, products with whole numbers up to `multiplier`, quotients) is the
// same double arithmetic: a Float, or an Int whose products with the
// multiplier stay below 2^53; nullopt otherwise.
std::optional<double> discrete_naive_bayes_float_alpha(const zv::RuntimeValue& alpha, std::size_t multiplier);

// log(x) and log1p(x) as the math module gives them: the C library's
// function inside its domain, the module's own failure outside it.
zv::Result<double> discrete_naive_bayes_log(double x);
zv::Result<double> discrete_naive_bayes_log1p(double x);

// The rows of one class and its log prior log(n_c / n).
struct DiscreteClassRows {
    std::vector<const std::vector<zv::RuntimeValue>*> rows;
    zv::RuntimeValue log_prior;
};

// The training rows labelled `label`, with the class's log prior.
zv::Result<DiscreteClassRows> discrete_class_rows(const DiscreteNaiveBayesInputs& inputs,
                                                  const zv::RuntimeValue& label);

// The posterior over the classes of the scores class_score gives each class,
// in the order of the classes.
template <class ClassScore>
zv::Result<zv::RuntimeValue> discrete_naive_bayes_posterior(const DiscreteNaiveBayesInputs& inputs,
                                                            const zv::RuntimeValue& alpha, ClassScore class_score) {
    std::vector<double> scores;
    for (const zv::RuntimeValue& label : shortcuts::items_of(inputs.classes)) {
        const DiscreteClassRows class_rows = TRY(discrete_class_rows(inputs, label));
        scores.push_back(TRY(zv::value_to_float(TRY(class_score(class_rows, inputs.query, alpha)))));
    }
    return naive_bayes_posterior(inputs.classes, scores);
}

}  // namespace orbista::discrete_naive_bayes
