// Tweedie deviance in doubles, summed with an exactly rounded sum. The unit
// deviance of one pair can leave the double range (a power whose μ ** (1 − p)
// overflows, a quotient t / μ that overflows): such a pair is rejected with a
// message that says so, instead of surfacing as an engine defect or a null.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_tweedie_deviance_impl {

constexpr std::string_view kOutOfRange = "the deviance is too large to represent in floating point for these values";

// An Overflow of the runtime's float arithmetic becomes the rejection above.
Result<RuntimeValue> within_range(Result<RuntimeValue> step) {
    if (!step && step.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kOutOfRange));
    return step;
}

// Whether every value stands in the relation to 0 (0 < x, or 0 <= x).
Result<bool> all_above_zero(const std::vector<RuntimeValue>& xs, bool allow_zero) {
    const RuntimeValue zero = zv::int_value(0);
    bool all = true;
    for (const RuntimeValue& x : xs) {
        const bool holds = allow_zero ? TRY(zv::value_le(zero, x)) : TRY(zv::value_lt(zero, x));
        all = all && holds;
    }
    return all;
}

// 2 · ((a − t) + μ), with a = t · log(t / μ) for t > 0, else 0.0.
Result<RuntimeValue> poisson_deviance(const RuntimeValue& t, const RuntimeValue& mu) {
    RuntimeValue a = zv::float_value(0.0);
    if (TRY(zv::value_lt(zv::int_value(0), t))) {
        const RuntimeValue ratio = TRY(within_range(zv::value_truediv(t, mu)));
        a = TRY(within_range(zv::value_mul(t, TRY(zv::math_call("log", ratio)))));
    }
    const RuntimeValue inner = TRY(within_range(zv::value_add(TRY(within_range(zv::value_sub(a, t))), mu)));
    return within_range(zv::value_mul(zv::int_value(2), inner));
}

// 2 · ((log(μ / t) + t / μ) − 1).
Result<RuntimeValue> gamma_deviance(const RuntimeValue& t, const RuntimeValue& mu) {
    const RuntimeValue log_ratio = TRY(zv::math_call("log", TRY(within_range(zv::value_truediv(mu, t)))));
    const RuntimeValue ratio = TRY(within_range(zv::value_truediv(t, mu)));
    const RuntimeValue inner = TRY(within_range(zv::value_add(log_ratio, ratio)));
    return within_range(zv::value_mul(zv::int_value(2), TRY(within_range(zv::value_sub(inner, zv::int_value(1))))));
}

// 2 · ((A / ((1 − p)(2 − p)) − (t · μ ** (1 − p)) / (1 − p)) + μ ** (2 − p) / (2 − p)),
// A = max(t, 0.0) ** (2 − p).
Result<RuntimeValue> general_deviance(const RuntimeValue& t, const RuntimeValue& mu, const RuntimeValue& p) {
    const RuntimeValue one_minus_p = TRY(within_range(zv::value_sub(zv::int_value(1), p)));
    const RuntimeValue two_minus_p = TRY(within_range(zv::value_sub(zv::int_value(2), p)));
    const std::array<RuntimeValue, 2> candidates{t, zv::float_value(0.0)};
    const RuntimeValue base = TRY(zv::value_min_max(candidates, true));
    const RuntimeValue a = TRY(within_range(zv::value_pow(base, two_minus_p)));
    const RuntimeValue denominator = TRY(within_range(zv::value_mul(one_minus_p, two_minus_p)));
    const RuntimeValue first = TRY(within_range(zv::value_truediv(a, denominator)));
    const RuntimeValue scaled_mu = TRY(within_range(zv::value_mul(t, TRY(within_range(zv::value_pow(mu, one_minus_p))))));
    const RuntimeValue second = TRY(within_range(zv::value_truediv(scaled_mu, one_minus_p)));
    const RuntimeValue third =
        TRY(within_range(zv::value_truediv(TRY(within_range(zv::value_pow(mu, two_minus_p))), two_minus_p)));
    const RuntimeValue inner =
        TRY(within_range(zv::value_add(TRY(within_range(zv::value_sub(first, second))), third)));
    return within_range(zv::value_mul(zv::int_value(2), inner));
}

// The general deviance of a Float power on doubles, the operations and their
// order as above; nullopt where a step would not be a plain double (a power
// that fails or overflows, a zero divisor), which the road above then takes.
std::optional<double> general_deviance_of_doubles(double t, double mu, double p) {
    const double one_minus_p = 1.0 - p;
    const double two_minus_p = 2.0 - p;
    const double denominator = one_minus_p * two_minus_p;
    if (one_minus_p == 0.0 || two_minus_p == 0.0 || denominator == 0.0) return std::nullopt;
    // max(t, 0.0) keeps t unless 0.0 is strictly greater.
    const double base = t < 0.0 ? 0.0 : t;
    const auto power = [](double x, double y) -> std::optional<double> {
        const Result<RuntimeValue> r = zv::float_power(x, y);
        if (!r || !r->is(zv::ValueKind::Float)) return std::nullopt;
        return r->as_float();
    };
    const std::optional<double> a = power(base, two_minus_p);
    const std::optional<double> mu_one = power(mu, one_minus_p);
    const std::optional<double> mu_two = power(mu, two_minus_p);
    if (!a || !mu_one || !mu_two) return std::nullopt;
    const double first = *a / denominator;
    const double second = (t * *mu_one) / one_minus_p;
    const double third = *mu_two / two_minus_p;
    return 2.0 * ((first - second) + third);
}

// The steps general_deviance counts: two subtractions from 1 and 2, the
// comparison of max, three products, three quotients, a subtraction and an
// addition.
constexpr std::uint64_t kGeneralDevianceSteps = 11;

Result<RuntimeValue> unit_deviance(const RuntimeValue& t, const RuntimeValue& mu, const RuntimeValue& p) {
    if (zv::values_equal(p, zv::int_value(0)))
        return within_range(zv::value_pow(TRY(within_range(zv::value_sub(t, mu))), zv::int_value(2)));
    if (zv::values_equal(p, zv::int_value(1))) return poisson_deviance(t, mu);
    if (zv::values_equal(p, zv::int_value(2))) return gamma_deviance(t, mu);
    if (p.is(zv::ValueKind::Float) && t.is(zv::ValueKind::Float) && mu.is(zv::ValueKind::Float)) {
        if (const std::optional<double> d = general_deviance_of_doubles(t.as_float(), mu.as_float(), p.as_float())) {
            TRY_STATUS(zv::work_steps(kGeneralDevianceSteps));
            return zv::float_value(*d);
        }
    }
    return general_deviance(t, mu, p);
}

bool is_finite_float(const RuntimeValue& v) { return !v.is(zv::ValueKind::Float) || std::isfinite(v.as_float()); }

}  // namespace ml_tweedie_deviance_impl

// Inputs: y_true, y_pred, power. Gives {"deviance": float}.
Result<RuntimeValue> ml_tweedie_deviance(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& power = args[2];
    const RuntimeValue pair = TRY(read_regression_pair(args[0], args[1], 1));
    const auto t = shortcuts::items_of(TRY(zv::value_getitem(pair, zv::int_value(0))));
    const auto mu = shortcuts::items_of(TRY(zv::value_getitem(pair, zv::int_value(1))));
    TRY_STATUS(require_finite("power", power));

    const RuntimeValue zero = zv::int_value(0);
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue two = zv::int_value(2);
    const bool normal = zv::values_equal(power, zero);
    TRY_STATUS(ensure(normal || TRY(zv::value_le(one, power)),
                      "power must be 0 (normal) or at least 1 (1 Poisson, 2 gamma, 3 inverse Gaussian)"));
    if (TRY(zv::value_lt(zero, power)))
        TRY_STATUS(ensure(TRY(ml_tweedie_deviance_impl::all_above_zero(mu, false)),
                          "predictions must be positive for power > 0"));
    if (TRY(zv::value_le(one, power)) && TRY(zv::value_lt(power, two)))
        TRY_STATUS(ensure(TRY(ml_tweedie_deviance_impl::all_above_zero(t, true)),
                          "true values must be non-negative for 1 <= power < 2"));
    if (TRY(zv::value_le(two, power)))
        TRY_STATUS(ensure(TRY(ml_tweedie_deviance_impl::all_above_zero(t, false)),
                          "true values must be positive for power >= 2"));

    std::vector<RuntimeValue> deviances;
    deviances.reserve(t.size());
    for (std::size_t i = 0; i < t.size(); ++i) {
        RuntimeValue d = TRY(ml_tweedie_deviance_impl::unit_deviance(t[i], mu[i], power));
        // An infinite term (or inf − inf) means the double range was left on the way.
        TRY_STATUS(ensure(ml_tweedie_deviance_impl::is_finite_float(d), ml_tweedie_deviance_impl::kOutOfRange));
        deviances.push_back(std::move(d));
    }
    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(deviances.size()));
    const RuntimeValue total =
        TRY(ml_tweedie_deviance_impl::within_range(zv::value_fsum(zv::list_value(std::move(deviances)))));
    const RuntimeValue deviance = TRY(zv::value_truediv(total, count));
    return finalise_outputs(shortcuts::named_dict({{"deviance", deviance}}));
}

DispatchEntry ml_tweedie_deviance_entry() {
    return {.key = "ml_tweedie_deviance", .computation = &ml_tweedie_deviance, .inputs = {"y_true", "y_pred", "power"}};
}

}  // namespace orbista
