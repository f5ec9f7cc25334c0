// Regression metrics on exact Fractions: every sum, mean and ratio is exact,
// so R^2 and the explained variance do not suffer cancellation when the
// values are large and close together. Only the root is taken in doubles.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_fractions.hpp>
#include <orbista/procedures/preprocessing/order_statistics.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <zv/bignum/small_rational.hpp>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_regression_metrics_impl {

// Σ (x_i − centre)².
Result<RuntimeValue> sum_of_squared_deviations(const std::vector<RuntimeValue>& xs, const RuntimeValue& centre) {
    std::vector<RuntimeValue> squares;
    squares.reserve(xs.size());
    for (const RuntimeValue& x : xs) squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(x, centre)), zv::int_value(2))));
    return shortcuts::exact_sum(std::move(squares));
}

// The exact sums and quotients of the Fraction road on word-sized fractions
// of the doubles.
struct WordMetrics {
    bool constant_truth = false;  // ss_tot is 0
    zv::SmallRational mae, mse, r2, explained_variance, median_ae, max_error;
};

std::optional<WordMetrics> word_metrics(const std::vector<RuntimeValue>& truth, const std::vector<RuntimeValue>& predicted) {
    using zv::SmallRational;
    WordFractions w;
    const std::size_t count = truth.size();
    const SmallRational n{static_cast<std::int64_t>(count), 1};
    const SmallRational one{1, 1};
    std::vector<SmallRational> t(count), errors(count), absolute(count);
    SmallRational truth_total{0, 1}, error_total{0, 1}, absolute_total{0, 1}, ss_res{0, 1};
    for (std::size_t i = 0; i < count && w.fits(); ++i) {
        t[i] = w.of_double(truth[i].as_float());
        errors[i] = w.sub(t[i], w.of_double(predicted[i].as_float()));
        absolute[i] = w.abs(errors[i]);
        truth_total = w.add(truth_total, t[i]);
        error_total = w.add(error_total, errors[i]);
        absolute_total = w.add(absolute_total, absolute[i]);
        ss_res = w.add(ss_res, w.mul(errors[i], errors[i]));
    }
    const SmallRational mean_true = w.div(truth_total, n);
    const SmallRational mean_error = w.div(error_total, n);
    SmallRational ss_tot{0, 1}, error_spread{0, 1};
    for (std::size_t i = 0; i < count && w.fits(); ++i) {
        const SmallRational deviation = w.sub(t[i], mean_true);
        ss_tot = w.add(ss_tot, w.mul(deviation, deviation));
        const SmallRational error_deviation = w.sub(errors[i], mean_error);
        error_spread = w.add(error_spread, w.mul(error_deviation, error_deviation));
    }
    if (!w.fits()) return std::nullopt;
    WordMetrics m;
    if (ss_tot.numerator == 0) {
        m.constant_truth = true;
        return m;
    }
    m.mae = w.div(absolute_total, n);
    m.mse = w.div(ss_res, n);
    m.r2 = w.sub(one, w.div(ss_res, ss_tot));
    m.explained_variance = w.sub(one, w.div(error_spread, ss_tot));
    // The median and the largest of the absolute errors; equal values are
    // the same fraction, so any sort gives the sorted values.
    std::sort(absolute.begin(), absolute.end(), word_fraction_less);
    const std::size_t upper = count / 2;
    m.median_ae = count % 2 == 1 ? absolute[upper]
                                 : w.div(w.add(absolute[upper - 1], absolute[upper]), SmallRational{2, 1});
    m.max_error = absolute.back();
    if (!w.fits()) return std::nullopt;
    return m;
}

}  // namespace ml_regression_metrics_impl

// Inputs: y_true, y_pred. Gives {"mae", "mse", "rmse", "r2",
// "explained_variance", "median_ae", "max_error"}, every value a finished float.
Result<RuntimeValue> ml_regression_metrics(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue pair = TRY(read_regression_pair(args[0], args[1], 2));
    const std::vector<RuntimeValue> truth = shortcuts::items_of(TRY(zv::value_getitem(pair, zv::int_value(0))));
    const std::vector<RuntimeValue> predicted = shortcuts::items_of(TRY(zv::value_getitem(pair, zv::int_value(1))));
    if (const std::optional<ml_regression_metrics_impl::WordMetrics> m =
            ml_regression_metrics_impl::word_metrics(truth, predicted)) {
        // The steps of the Fraction road: before the test of ss_tot, n
        // subtractions for the errors, n additions and a division for the
        // mean of y, and per value a subtraction and an addition for ss_tot;
        // after it, per value a product and an addition for ss_res, an
        // addition to each sum of the errors and their magnitudes, a
        // subtraction and an addition for their spread and a comparison for
        // the maximum (one fewer than n), five divisions and two subtractions
        // for the scores, and three steps for the median of an even count.
        const std::size_t count = truth.size();
        TRY_STATUS(zv::work_steps(4 * count + 1));
        TRY_STATUS(ensure(!m->constant_truth, "R^2 is undefined: every true value is the same"));
        TRY_STATUS(zv::work_steps(7 * count + 6 + (count % 2 == 0 ? 3 : 0)));
        const RuntimeValue mse = zv::fraction_value(m->mse);
        const RuntimeValue rmse = TRY(shortcuts::square_root(mse));
        const auto nearest = [](zv::SmallRational q) { return zv::float_value(zv::small_rational_to_double(q)); };
        return finalise_outputs(shortcuts::named_dict({{"mae", nearest(m->mae)},
                                                       {"mse", nearest(m->mse)},
                                                       {"rmse", rmse},
                                                       {"r2", nearest(m->r2)},
                                                       {"explained_variance", nearest(m->explained_variance)},
                                                       {"median_ae", nearest(m->median_ae)},
                                                       {"max_error", nearest(m->max_error)}}));
    }
    const auto t = TRY(shortcuts::exact_items(TRY(zv::value_getitem(pair, zv::int_value(0)))));
    const auto p = TRY(shortcuts::exact_items(TRY(zv::value_getitem(pair, zv::int_value(1)))));
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(t.size()));

    std::vector<RuntimeValue> errors;
    errors.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) errors.push_back(TRY(zv::value_sub(t[i], p[i])));

    const RuntimeValue mean_true = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(t)), n));
    const RuntimeValue ss_tot = TRY(ml_regression_metrics_impl::sum_of_squared_deviations(t, mean_true));
    TRY_STATUS(ensure(!zv::values_equal(ss_tot, zv::int_value(0)), "R^2 is undefined: every true value is the same"));

    std::vector<RuntimeValue> squared_errors;
    std::vector<RuntimeValue> absolute_errors;
    squared_errors.reserve(errors.size());
    absolute_errors.reserve(errors.size());
    for (const RuntimeValue& e : errors) {
        squared_errors.push_back(TRY(zv::value_mul(e, e)));
        absolute_errors.push_back(TRY(zv::value_abs(e)));
    }
    const RuntimeValue ss_res = TRY(shortcuts::exact_sum(squared_errors));
    const RuntimeValue mean_error = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(errors)), n));
    const RuntimeValue mse = TRY(zv::value_truediv(ss_res, n));

    const RuntimeValue mae = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(absolute_errors)), n));
    const RuntimeValue rmse = TRY(shortcuts::square_root(mse));
    const RuntimeValue r2 = TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_truediv(ss_res, ss_tot))));
    const RuntimeValue error_spread = TRY(ml_regression_metrics_impl::sum_of_squared_deviations(errors, mean_error));
    const RuntimeValue explained_variance =
        TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_truediv(error_spread, ss_tot))));
    const RuntimeValue absolute_list = zv::list_value(std::move(absolute_errors));
    const RuntimeValue median_ae = TRY(median_of(absolute_list));
    const std::array<RuntimeValue, 1> max_argument{absolute_list};
    const RuntimeValue max_error = TRY(zv::value_min_max(max_argument, true));

    return finalise_outputs(shortcuts::named_dict({{"mae", mae},
                                                   {"mse", mse},
                                                   {"rmse", rmse},
                                                   {"r2", r2},
                                                   {"explained_variance", explained_variance},
                                                   {"median_ae", median_ae},
                                                   {"max_error", max_error}}));
}

DispatchEntry ml_regression_metrics_entry() {
    return {.key = "ml_regression_metrics", .computation = &ml_regression_metrics, .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
