// The input checks and the posterior step shared by the three naive Bayes
// capabilities. The posteriors are exp((s_i - m) - log T) rather than e_i / T,
// and the winner is chosen on the scores, so that a class far behind underflows
// quietly to 0 while the tie test looks only at the winner's neighbourhood.
#include <orbista/procedures/classical_algorithms/naive_bayes_kernels.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace naive_bayes_kernels_impl {

// exp and log as the math module gives them: the C library's function where
// the argument is in its domain, the module's own failure otherwise (never
// reached from finite scores: the shifted scores are at most 0 and the total
// at least 1).
Result<double> naive_bayes_exp(double x) {
    const double y = std::exp(x);
    if (!std::isfinite(x) || std::isfinite(y)) return y;
    return TRY(zv::math_call("exp", zv::float_value(x))).as_float();
}

Result<double> naive_bayes_log(double x) {
    if (x > 0.0) return std::log(x);
    return TRY(zv::math_call("log", zv::float_value(x))).as_float();
}

// sorted(set(labels)): for labels that are all Ints, as the readers give
// them, on machine integers (a sort counts no steps).
Result<RuntimeValue> naive_bayes_classes(const RuntimeValue& labels) {
    const std::vector<RuntimeValue> items = shortcuts::items_of(labels);
    if (labels.is(zv::ValueKind::List) &&
        std::all_of(items.begin(), items.end(), [](const RuntimeValue& x) { return x.is(zv::ValueKind::Int); })) {
        std::vector<std::int64_t> values;
        values.reserve(items.size());
        for (const RuntimeValue& item : items) values.push_back(item.as_int());
        std::sort(values.begin(), values.end());
        values.erase(std::unique(values.begin(), values.end()), values.end());
        std::vector<RuntimeValue> classes;
        classes.reserve(values.size());
        for (const std::int64_t value : values) classes.push_back(zv::int_value(value));
        return zv::list_value(std::move(classes));
    }
    return zv::value_sorted(TRY(zv::set_from_iterable(labels)), false);
}

}  // namespace naive_bayes_kernels_impl

Result<RuntimeValue> naive_bayes_check(const RuntimeValue& X, const RuntimeValue& y, const RuntimeValue& x) {
    RuntimeValue matrix = TRY(read_matrix("X", X, 1, 1));
    RuntimeValue labels = TRY(read_label_vector("y", y, 1));
    RuntimeValue query = TRY(read_number_vector("x", x, 1));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(labels)), TRY(zv::value_len(matrix))),
                      "y needs one label per row of X"));
    const RuntimeValue first_row = TRY(zv::value_getitem(matrix, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(query)), TRY(zv::value_len(first_row))),
                      "x needs one value per column of X"));
    RuntimeValue classes = TRY(naive_bayes_kernels_impl::naive_bayes_classes(labels));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(2), TRY(zv::value_len(classes)))),
                      "naive Bayes needs at least two classes"));
    return zv::tuple_value({std::move(matrix), std::move(labels), std::move(query), std::move(classes)});
}

Result<RuntimeValue> naive_bayes_posterior(const RuntimeValue& classes, std::span<const double> scores) {
    // Scores of extreme inputs (a variance or a squared deviation beyond the
    // double range) can be NaN or all -inf; normalising them would give NaN
    // posteriors and a tie test that counts no winner, so they are refused
    // with their cause instead. Without NaN the greatest score is the first
    // one no other exceeds, and it wins.
    if (scores.empty()) {
        // max() of no scores, and its failure.
        const RuntimeValue none = zv::list_value({});
        TRY(zv::value_min_max(std::span<const RuntimeValue>(&none, 1), true));
    }
    std::size_t best = 0;
    bool usable = true;
    for (std::size_t i = 0; i < scores.size(); ++i) {
        if (std::isnan(scores[i])) usable = false;
        if (scores[i] > scores[best]) best = i;
    }
    TRY_STATUS(ensure(usable && std::isfinite(scores[best]),
                      "the class scores are not finite numbers (the inputs are too large in magnitude)"));
    const double greatest = scores[best];

    std::vector<double> shifted(scores.size());
    std::vector<double> exponentials(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i) {
        shifted[i] = scores[i] - greatest;
        exponentials[i] = TRY(naive_bayes_kernels_impl::naive_bayes_exp(shifted[i]));
    }
    const double log_total = TRY(naive_bayes_kernels_impl::naive_bayes_log(TRY(zv::fsum_doubles(exponentials))));
    std::vector<RuntimeValue> posteriors;
    posteriors.reserve(scores.size());
    std::vector<double> values(scores.size());
    for (std::size_t i = 0; i < scores.size(); ++i) {
        values[i] = TRY(naive_bayes_kernels_impl::naive_bayes_exp(shifted[i] - log_total));
        posteriors.push_back(zv::float_value(values[i]));
    }

    const double threshold = values[best] * (1.0 - 1e-9);
    std::size_t close_count = 0;
    for (const double posterior : values) {
        if (threshold <= posterior) ++close_count;
    }
    TRY_STATUS(ensure(close_count == 1, "two classes are tied (equal posteriors to within rounding)"));

    return finalise_outputs(shortcuts::named_dict({{"prediction", shortcuts::items_of(classes).at(best)},
                                                   {"classes", classes},
                                                   {"posteriors", zv::list_value(std::move(posteriors))}}));
}

Result<RuntimeValue> naive_bayes_posterior(const RuntimeValue& classes, const RuntimeValue& scores) {
    std::vector<double> values;
    for (const RuntimeValue& score : shortcuts::items_of(scores)) values.push_back(TRY(zv::value_to_float(score)));
    return naive_bayes_posterior(classes, values);
}

}  // namespace orbista
