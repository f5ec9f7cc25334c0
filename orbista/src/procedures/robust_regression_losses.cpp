// Robust regression losses. The Huber, smooth L1 and pinball means are exact
// rational arithmetic on the binary values of the inputs, so the branch
// |r| <= delta is decided exactly (0.2 − 0.1 against 0.1 included); only the
// pseudo-Huber loss is taken in doubles, in its cancellation-free form.
#include <orbista/procedures/robust_regression_losses.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// The two new lists of floats of read_regression_pair, as element vectors.
struct RobustLossPair {
    // The truth list as read_regression_pair returned it; only its length is taken, as the divisor
    // n of every mean.
    RuntimeValue y_true;
    std::vector<RuntimeValue> truth;
    std::vector<RuntimeValue> predicted;
};

// Reads both lists through read_regression_pair and splits the returned pair, item 0 into truth
// and item 1 into predicted. Both procedures below call it before they check their third argument,
// so a rejection of the lists is reported first.
Result<RobustLossPair> robust_loss_read_pair(const RuntimeValue& y_true, const RuntimeValue& y_pred) {
    const RuntimeValue pair = TRY(read_regression_pair(y_true, y_pred, 1));
    const RuntimeValue truth = TRY(zv::value_getitem(pair, zv::int_value(0)));
    const RuntimeValue predicted = TRY(zv::value_getitem(pair, zv::int_value(1)));
    return RobustLossPair{truth, shortcuts::items_of(truth), shortcuts::items_of(predicted)};
}

// The exact residual y − q of two doubles.
Result<RuntimeValue> robust_loss_residual(const RuntimeValue& y, const RuntimeValue& q) {
    // Both doubles become Fractions before the subtraction, so the residual carries no rounding.
    // For y = 0.2 and q = 0.1 it is the exact difference of their binary values, not the double
    // that 0.2 − 0.1 would round to.
    return zv::value_sub(TRY(to_fraction(y)), TRY(to_fraction(q)));
}

}  // namespace

// Takes y_true, y_pred and delta, in that order. One loop fills the exact Huber terms and the
// float pseudo-Huber terms side by side, and all three means share the divisor n.
Result<RuntimeValue> ml_huber_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& delta = args[2];
    const RobustLossPair data = TRY(robust_loss_read_pair(args[0], args[1]));
    TRY_STATUS(require_finite("delta", delta));
    // Zero fails this strict comparison, so delta = 0 is rejected before any division by d or d².
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), delta)), "delta must be positive"));

    // d is the exact Fraction of delta and serves the Huber branches and smooth L1. The
    // pseudo-Huber numerator below uses delta as given.
    const RuntimeValue d = TRY(to_fraction(delta));
    const RuntimeValue one = zv::int_value(1);
    const RuntimeValue two = zv::int_value(2);
    std::vector<RuntimeValue> huber_terms;
    std::vector<RuntimeValue> pseudo_terms;
    for (std::size_t i = 0; i < data.truth.size() && i < data.predicted.size(); ++i) {
        const RuntimeValue r = TRY(robust_loss_residual(data.truth[i], data.predicted[i]));
        const RuntimeValue magnitude = TRY(zv::value_abs(r));
        // At |r| = delta both branches give delta²/2; the quadratic one is taken.
        if (TRY(zv::value_le(magnitude, d))) {
            // For r = 1 and delta = 2 this gives 1·1/2 = 1/2. For r = 3 and delta = 1 the linear
            // branch below gives 1·(3 − 1/2) = 5/2.
            huber_terms.push_back(TRY(zv::value_truediv(TRY(zv::value_mul(r, r)), two)));
        } else {
            huber_terms.push_back(TRY(zv::value_mul(d, TRY(zv::value_sub(magnitude, TRY(zv::value_truediv(d, two)))))));
        }
        // delta²·(sqrt(1 + x²) − 1) written as delta²·x² / (sqrt(1 + x²) + 1),
        // which keeps its digits for small x; x² is exact until rounded once.
        const RuntimeValue x2 =
            TRY(zv::value_float(TRY(zv::value_truediv(TRY(zv::value_mul(r, r)), TRY(zv::value_mul(d, d))))));
        const RuntimeValue numerator = TRY(zv::value_mul(TRY(zv::value_mul(delta, delta)), x2));
        const RuntimeValue denominator =
            TRY(zv::value_add(TRY(zv::math_call("sqrt", TRY(zv::value_add(one, x2)))), one));
        pseudo_terms.push_back(TRY(zv::value_truediv(numerator, denominator)));
    }
    // The divisor is the length of y_true. With Fraction terms, the Huber mean stays exact through
    // both the sum and this division.
    const RuntimeValue n = TRY(zv::value_len(data.y_true));
    const RuntimeValue huber = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(huber_terms)))), n));
    // Each smooth L1 term, r²/(2·delta) or |r| − delta/2, is the Huber term divided by delta, so
    // one exact division gives its mean. With delta = 1 the two outputs coincide.
    const RuntimeValue smooth_l1 = TRY(zv::value_truediv(huber, d));
    // fsum adds the float terms with one rounding of the total, instead of one rounding per
    // addition.
    const RuntimeValue pseudo_huber =
        TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(pseudo_terms)))), n));
    return finalise_outputs(
        shortcuts::named_dict({{"huber", huber}, {"smooth_l1", smooth_l1}, {"pseudo_huber", pseudo_huber}}));
}

// Takes y_true, y_pred and alpha. The lists are checked first, then the finiteness of alpha, then
// its range.
Result<RuntimeValue> ml_quantile_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& alpha = args[2];
    const RobustLossPair data = TRY(robust_loss_read_pair(args[0], args[1]));
    TRY_STATUS(require_finite("alpha", alpha));
    bool strictly_inside = TRY(zv::value_lt(zv::int_value(0), alpha));
    // The upper bound is compared only when the lower one holds. alpha = 0 fails the first test
    // and alpha = 1 fails this one.
    if (strictly_inside) strictly_inside = TRY(zv::value_lt(alpha, zv::int_value(1)));
    TRY_STATUS(ensure(strictly_inside, "alpha (the quantile level) must lie strictly between 0 and 1"));

    // max(alpha·e, (alpha − 1)·e): an under-prediction (e > 0) costs alpha per
    // unit, an over-prediction 1 − alpha.
    const RuntimeValue a = TRY(to_fraction(alpha));
    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < data.truth.size() && i < data.predicted.size(); ++i) {
        const RuntimeValue t1 = TRY(zv::value_mul(a, TRY(robust_loss_residual(data.truth[i], data.predicted[i]))));
        const RuntimeValue t2 = TRY(zv::value_mul(TRY(zv::value_sub(a, zv::int_value(1))),
                                                  TRY(robust_loss_residual(data.truth[i], data.predicted[i]))));
        const std::array<RuntimeValue, 2> pair{t1, t2};
        // The larger product is kept. With alpha = 0.9, e = 2 gives 1.8 against −0.2, so 1.8. e =
        // −2 gives −1.8 against 0.2, so 0.2.
        terms.push_back(TRY(zv::value_min_max(pair, true)));
    }
    // The exact terms, summed and divided by the length of y_true, give an exact mean.
    const RuntimeValue pinball = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(terms)))),
                                                       TRY(zv::value_len(data.y_true))));
    return finalise_outputs(shortcuts::named_dict({{"pinball", pinball}}));
}

// Binds the dispatch key to ml_huber_loss and names its three inputs in argument order.
DispatchEntry ml_huber_loss_entry() {
    return {.key = "ml_huber_loss", .computation = &ml_huber_loss, .inputs = {"y_true", "y_pred", "delta"}};
}

DispatchEntry ml_quantile_loss_entry() {
    return {.key = "ml_quantile_loss", .computation = &ml_quantile_loss, .inputs = {"y_true", "y_pred", "alpha"}};
}

// Passes this procedure's entry, the first result and the argument map to run_checked.
zv::NativeResult ml_huber_loss_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_huber_loss_entry(), std::move(first), args);
}

zv::NativeResult ml_quantile_loss_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_quantile_loss_entry(), std::move(first), args);
}

}  // namespace orbista
