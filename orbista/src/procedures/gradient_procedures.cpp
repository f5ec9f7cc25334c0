// Gradients of a linear model. The mean squared error, its gradient and the
// gradient-descent step are exact on the binary values of the inputs (the
// learning rate 0.1 enters as its double, so the new weight of the worked
// example is 2 + 2^-54 before it is finished); the logistic loss is taken in
// doubles with fsum and the overflow-free form of log(1 + e^z) − y·z.
#include <orbista/procedures/gradient_procedures.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/activations.hpp>
#include <orbista/procedures/linear_model_checks.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// The three elements of a kernel's 3-tuple, in order.
Result<std::vector<RuntimeValue>> gradient_unpack(const RuntimeValue& triple) {
    // Makes the items of the value into a vector and refuses any count other than three with a
    // value_error, so callers can index positions 0 to 2 without further checks.
    std::vector<RuntimeValue> items = shortcuts::items_of(triple);
    if (items.size() != 3) return zv::value_error("unpack");
    return items;
}

// value_sum from the integer 0: exact for Fractions.
Result<RuntimeValue> gradient_exact_sum(std::vector<RuntimeValue> values) {
    return zv::value_sum(zv::list_value(std::move(values)));
}

// fsum(values). Finite terms whose exactly rounded sum leaves the double
// range make the runtime's fsum fail with Overflow; that is a property of the
// input, refused with the message naming what became too large.
Result<RuntimeValue> gradient_float_sum(std::vector<RuntimeValue> values, std::string_view too_large) {
    // On success the fsum result goes back unchanged.
    auto total = zv::value_fsum(zv::list_value(std::move(values)));
    // Only the Overflow kind becomes the rejection named by too_large. Any other failure of fsum
    // is returned as it came.
    if (!total && total.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, too_large));
    return total;
}

}  // namespace

// Validates X, y, w and b, then hands the checked X, y and w with the original b to
// squared_loss_gradient. Its three results are reported as loss, grad_w and grad_b.
Result<RuntimeValue> ml_mse_gradient(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& b = args[3];
    // linear_model_check gives a three-item value whose positions are used as X, y and w. The bias
    // b is not among them and is passed on as given.
    const std::vector<RuntimeValue> checked = TRY(gradient_unpack(TRY(linear_model_check(args[0], args[1], args[2], b))));
    const std::vector<RuntimeValue> result =
        TRY(gradient_unpack(TRY(squared_loss_gradient(checked[0], checked[1], checked[2], b))));
    return finalise_outputs(
        shortcuts::named_dict({{"loss", result[0]}, {"grad_w", result[1]}, {"grad_b", result[2]}}));
}

Result<RuntimeValue> ml_gradient_descent_step_linear(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& b = args[3];
    const RuntimeValue& lr = args[4];
    const std::vector<RuntimeValue> checked = TRY(gradient_unpack(TRY(linear_model_check(args[0], args[1], args[2], b))));
    const RuntimeValue& Xm = checked[0];
    const RuntimeValue& ym = checked[1];
    const RuntimeValue& wm = checked[2];
    // Finiteness is checked before the sign test, so an infinite or NaN rate is refused with the
    // "lr" message, not by the comparison.
    TRY_STATUS(require_finite("lr", lr));
    // No upper bound: a step that overshoots is answered, not refused.
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), lr)), "the learning rate must be positive"));

    // The loss and gradient at the current parameters. The loss is reported as loss_before, and
    // the gradient drives the step.
    const std::vector<RuntimeValue> before = TRY(gradient_unpack(TRY(squared_loss_gradient(Xm, ym, wm, b))));
    const RuntimeValue& loss_before = before[0];
    const std::vector<RuntimeValue> grad_w = shortcuts::items_of(before[1]);
    const RuntimeValue& grad_b = before[2];
    // eta is the exact value of the lr double, so 0.1 contributes its binary value rather than one
    // tenth.
    const RuntimeValue eta = TRY(to_fraction(lr));

    const std::vector<RuntimeValue> weights = shortcuts::items_of(wm);
    std::vector<RuntimeValue> w_new;
    // Pairs weights and gradient entries by index up to the shorter list. Each new weight is w_j −
    // eta·g_j, with w_j made exact first, so no rounding happens here.
    for (std::size_t j = 0; j < weights.size() && j < grad_w.size(); ++j) {
        w_new.push_back(TRY(zv::value_sub(TRY(to_fraction(weights[j])), TRY(zv::value_mul(eta, grad_w[j])))));
    }
    // The bias takes the same exact step with its own gradient.
    const RuntimeValue b_new = TRY(zv::value_sub(TRY(to_fraction(b)), TRY(zv::value_mul(eta, grad_b))));

    // The mean squared error at the new parameters, on the data converted
    // afresh to exact values.
    const std::vector<RuntimeValue> rows = shortcuts::items_of(Xm);
    // The targets are converted to exact values once. Each row is converted inside the loop.
    const std::vector<RuntimeValue> targets = TRY(shortcuts::exact_items(ym));
    std::vector<RuntimeValue> squared_residuals;
    // Rows and targets are paired by index up to the shorter list. One squared residual is
    // produced per pair.
    for (std::size_t i = 0; i < rows.size() && i < targets.size(); ++i) {
        const std::vector<RuntimeValue> row = TRY(shortcuts::exact_items(rows[i]));
        std::vector<RuntimeValue> products;
        for (std::size_t j = 0; j < row.size() && j < w_new.size(); ++j) products.push_back(TRY(zv::value_mul(row[j], w_new[j])));
        // The dot product of the exact row with the new weights, summed exactly.
        const RuntimeValue s = TRY(gradient_exact_sum(std::move(products)));
        // The residual is (x_i·w_new + b_new) − y_i, still exact.
        const RuntimeValue residual = TRY(zv::value_sub(TRY(zv::value_add(s, b_new)), targets[i]));
        squared_residuals.push_back(TRY(zv::value_mul(residual, residual)));
    }
    // The divisor is the number of residuals actually formed. The loss after the step is therefore
    // their exact mean.
    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(squared_residuals.size()));
    const RuntimeValue loss_after = TRY(zv::value_truediv(TRY(gradient_exact_sum(std::move(squared_residuals))), count));
    return finalise_outputs(shortcuts::named_dict({{"w_new", zv::list_value(std::move(w_new))},
                                                   {"b_new", b_new},
                                                   {"loss_before", loss_before},
                                                   {"loss_after", loss_after}}));
}

// Takes the scores z = X·w + b in doubles, the mean logistic loss plus (lam/2)·Σw², and the
// gradient. The gradient is the mean of error times feature, plus lam·w for the weights, and the
// mean error for the bias.
Result<RuntimeValue> ml_logistic_loss_gradient(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& b = args[3];
    const RuntimeValue& lam = args[4];
    const std::vector<RuntimeValue> checked = TRY(gradient_unpack(TRY(linear_model_check(args[0], args[1], args[2], b))));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(checked[0]);
    const RuntimeValue& ym = checked[1];
    const std::vector<RuntimeValue> labels = shortcuts::items_of(ym);
    const std::vector<RuntimeValue> weights = shortcuts::items_of(checked[2]);
    // Membership by equality, so a label −0.0 counts as 0; every label is
    // tested before the verdict.
    const RuntimeValue classes = zv::tuple_value({zv::float_value(0.0), zv::float_value(1.0)});
    bool all_binary = true;
    // The membership test sits left of &&, so short-circuiting never skips it once all_binary
    // turns false.
    for (const RuntimeValue& v : labels) all_binary = TRY(zv::value_contains(classes, v)) && all_binary;
    TRY_STATUS(ensure(all_binary, "labels y must be 0 or 1"));
    TRY_STATUS(require_finite("lam", lam));
    // lam = 0 is allowed and gives the plain logistic loss with no penalty.
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), lam)), "the L2 strength lam must be >= 0"));
    // n is the length of the checked y. It divides every mean below.
    const RuntimeValue n = TRY(zv::value_len(ym));

    std::vector<RuntimeValue> z;
    for (const RuntimeValue& row_value : rows) {
        const std::vector<RuntimeValue> row = shortcuts::items_of(row_value);
        std::vector<RuntimeValue> products;
        for (std::size_t j = 0; j < row.size() && j < weights.size(); ++j) products.push_back(TRY(zv::value_mul(row[j], weights[j])));
        // Each row's products are added by fsum and b is added afterwards, so a score is rounded
        // twice. A sum that overflows is refused here with the score message.
        z.push_back(TRY(zv::value_add(TRY(gradient_float_sum(std::move(products), "a score X w + b is too large to represent")), b)));
    }

    // max(z, 0) − z·y + log1p(e^−|z|) = log(1 + e^z) − y·z, no exponential of
    // a positive argument.
    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < z.size() && i < labels.size(); ++i) {
        const std::array<RuntimeValue, 2> pair{z[i], zv::float_value(0.0)};
        // m is max(z_i, 0). Trace for z = 800, y = 0: m = 800 and a = 800; e = exp(−800) rounds to
        // 0 and log1p(0) = 0, so the term is 800, whereas exp(800) would overflow. For z = −800, y
        // = 1: a = 0 − (−800) = 800, with the same zero correction.
        const RuntimeValue m = TRY(zv::value_min_max(pair, true));
        const RuntimeValue a = TRY(zv::value_sub(m, TRY(zv::value_mul(z[i], labels[i]))));
        // The argument −|z| is never positive, so e lies in [0, 1].
        const RuntimeValue e = TRY(zv::math_call("exp", TRY(zv::value_neg(TRY(zv::value_abs(z[i]))))));
        terms.push_back(TRY(zv::value_add(a, TRY(zv::math_call("log1p", e)))));
    }
    std::vector<RuntimeValue> squared_weights;
    for (const RuntimeValue& w : weights) squared_weights.push_back(TRY(zv::value_mul(w, w)));
    // h = lam/2, so the penalty's derivative per weight is lam·w_j, as added at the grad_w step.
    const RuntimeValue h = TRY(zv::value_truediv(lam, zv::int_value(2)));
    const RuntimeValue mean_log_loss =
        TRY(zv::value_truediv(TRY(gradient_float_sum(std::move(terms), "loss is too large to represent")), n));
    const RuntimeValue penalty =
        TRY(zv::value_mul(h, TRY(gradient_float_sum(std::move(squared_weights), "loss is too large to represent"))));
    const RuntimeValue loss = TRY(zv::value_add(mean_log_loss, penalty));

    std::vector<RuntimeValue> errors;
    for (std::size_t i = 0; i < z.size() && i < labels.size(); ++i) {
        // The per-sample error sigmoid(z_i) − y_i, shared by the weight and bias gradients.
        errors.push_back(TRY(zv::value_sub(TRY(sigmoid(z[i])), labels[i])));
    }
    // The penalty acts on the weights only; the bias gradient is the mean error.
    std::vector<RuntimeValue> grad_w;
    for (std::size_t j = 0; j < weights.size(); ++j) {
        // The column index is a runtime integer so the unconverted row can be subscripted by
        // value_getitem.
        const RuntimeValue column = zv::int_value(static_cast<std::int64_t>(j));
        std::vector<RuntimeValue> products;
        for (std::size_t i = 0; i < errors.size(); ++i) {
            // Here i runs over the errors, which are never more than the rows, because z holds one
            // score per row.
            products.push_back(TRY(zv::value_mul(errors[i], TRY(zv::value_getitem(rows[i], column)))));
        }
        const RuntimeValue mean =
            TRY(zv::value_truediv(TRY(gradient_float_sum(std::move(products), "grad_w is too large to represent")), n));
        // The mean of error·x_ij plus the penalty's derivative lam·w_j.
        grad_w.push_back(TRY(zv::value_add(mean, TRY(zv::value_mul(lam, weights[j])))));
    }
    // This fsum is called directly, so an overflow here is not turned into the named rejection.
    const RuntimeValue grad_b = TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(errors)))), n));
    return finalise_outputs(
        shortcuts::named_dict({{"loss", loss}, {"grad_w", zv::list_value(std::move(grad_w))}, {"grad_b", grad_b}}));
}

// The inputs list names the arguments in the order the computation reads them from args.
DispatchEntry ml_mse_gradient_entry() {
    return {.key = "ml_mse_gradient", .computation = &ml_mse_gradient, .inputs = {"X", "y", "w", "b"}};
}

DispatchEntry ml_gradient_descent_step_linear_entry() {
    return {.key = "ml_gradient_descent_step_linear",
            .computation = &ml_gradient_descent_step_linear,
            .inputs = {"X", "y", "w", "b", "lr"}};
}

DispatchEntry ml_logistic_loss_gradient_entry() {
    return {.key = "ml_logistic_loss_gradient",
            .computation = &ml_logistic_loss_gradient,
            .inputs = {"X", "y", "w", "b", "lam"}};
}

// Each checked wrapper hands its dispatch entry, the given first result and the argument map to
// run_checked.
zv::NativeResult ml_mse_gradient_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_mse_gradient_entry(), std::move(first), args);
}

zv::NativeResult ml_gradient_descent_step_linear_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_gradient_descent_step_linear_entry(), std::move(first), args);
}

zv::NativeResult ml_logistic_loss_gradient_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_logistic_loss_gradient_entry(), std::move(first), args);
}

}  // namespace orbista
