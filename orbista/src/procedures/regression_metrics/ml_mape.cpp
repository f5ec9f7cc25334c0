// The mean absolute percentage error on exact fractions of the doubles,
// rounded once at the end.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_fractions.hpp>
#include <orbista/procedures/regression_metrics/regression_pair.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/work_budget.hpp>

#include <zv/bignum/small_rational.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_mape_impl {

// |F(a) - F(b)| / |F(a)| on the exact values of the doubles.
Result<RuntimeValue> relative_absolute_error(const RuntimeValue& a, const RuntimeValue& b) {
    const RuntimeValue error = TRY(zv::value_abs(TRY(zv::value_sub(TRY(to_fraction(a)), TRY(to_fraction(b))))));
    return zv::value_truediv(error, TRY(zv::value_abs(TRY(to_fraction(a)))));
}

// The two scores on word-sized fractions of the doubles: nullopt as soon as a
// value or a step leaves the machine words, for the Fraction road to take.
struct SmallScores {
    zv::SmallRational mape;
    zv::SmallRational mape_percent;
};

std::optional<SmallScores> small_scores(const std::vector<RuntimeValue>& truth, const std::vector<RuntimeValue>& predicted) {
    WordFractions w;
    zv::SmallRational total{0, 1};
    for (std::size_t i = 0; i < truth.size() && w.fits(); ++i) {
        const zv::SmallRational t = w.of_double(truth[i].as_float());
        const zv::SmallRational p = w.of_double(predicted[i].as_float());
        if (!w.fits()) break;
        total = w.add(total, w.div(w.abs(w.sub(t, p)), w.abs(t)));
    }
    const zv::SmallRational mape = w.div(total, zv::SmallRational{static_cast<std::int64_t>(truth.size()), 1});
    const zv::SmallRational mape_percent = w.mul(zv::SmallRational{100, 1}, mape);
    if (!w.fits()) return std::nullopt;
    return SmallScores{mape, mape_percent};
}

}  // namespace ml_mape_impl

// args: y_true, y_pred. Gives the dict {"mape", "mape_percent"}; no true value
// may be 0.
Result<RuntimeValue> ml_mape(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const regression_pair::RegressionPair pair = TRY(regression_pair::read_pair(args[0], args[1]));
    const RuntimeValue zero = zv::int_value(0);
    bool any_zero = false;
    for (const RuntimeValue& v : pair.truth) any_zero = zv::values_equal(v, zero) || any_zero;
    TRY_STATUS(ensure(!any_zero, "MAPE is undefined when a true value is 0"));

    if (const std::optional<ml_mape_impl::SmallScores> small = ml_mape_impl::small_scores(pair.truth, pair.predicted)) {
        // The steps of the Fraction road: per value a subtraction, a
        // division and an addition to the sum; then the mean and the percent.
        TRY_STATUS(zv::work_steps(3 * pair.truth.size() + 2));
        // Each Fraction would be finished as its nearest double.
        const double mape = zv::small_rational_to_double(small->mape);
        const double mape_percent = zv::small_rational_to_double(small->mape_percent);
        return finalise_outputs(shortcuts::named_dict({{"mape", zv::float_value(mape)},
                                                       {"mape_percent", zv::float_value(mape_percent)}}));
    }

    std::vector<RuntimeValue> terms;
    terms.reserve(pair.truth.size());
    for (std::size_t i = 0; i < pair.truth.size(); ++i) {
        terms.push_back(TRY(ml_mape_impl::relative_absolute_error(pair.truth[i], pair.predicted[i])));
    }
    const RuntimeValue n = zv::int_value(static_cast<std::int64_t>(terms.size()));
    const RuntimeValue mape = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(terms)))), n));
    const RuntimeValue mape_percent = TRY(zv::value_mul(zv::int_value(100), mape));
    return finalise_outputs(shortcuts::named_dict({{"mape", mape}, {"mape_percent", mape_percent}}));
}

DispatchEntry ml_mape_entry() {
    return {.key = "ml_mape", .computation = &ml_mape, .inputs = {"y_true", "y_pred"}};
}

}  // namespace orbista
