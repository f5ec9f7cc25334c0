// The logistic loss of a linear model and its gradient, in doubles with fsum
// and the overflow-free form of log(1 + e^z) − y·z.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/linear_model_checks.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "kernel_triple.hpp"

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

namespace ml_logistic_loss_gradient_impl {

// fsum(values). Finite terms whose exactly rounded sum leaves the double
// range make the runtime's fsum fail with Overflow, and products that
// overflowed to infinities of both signs make it fail with its Value error
// "-inf + inf in fsum"; either is a property of the input, refused with the
// message naming what became too large.
Result<RuntimeValue> gradient_float_sum(std::vector<RuntimeValue> values, std::string_view too_large) {
    auto total = zv::value_fsum(zv::list_value(std::move(values)));
    if (!total && (total.error().kind == zv::ErrorKind::Overflow || total.error().kind == zv::ErrorKind::Value)) {
        TRY_STATUS(ensure(false, too_large));
    }
    return total;
}

}  // namespace ml_logistic_loss_gradient_impl

// Inputs: X, y (labels 0 or 1), w, b, lam (>= 0). Gives {"loss", "grad_w",
// "grad_b"}.
Result<RuntimeValue> ml_logistic_loss_gradient(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& b = args[3];
    const RuntimeValue& lam = args[4];
    const std::vector<RuntimeValue> checked =
        TRY(kernel_triple::gradient_unpack(TRY(linear_model_check(args[0], args[1], args[2], b))));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(checked[0]);
    const RuntimeValue& ym = checked[1];
    const std::vector<RuntimeValue> labels = shortcuts::items_of(ym);
    const std::vector<RuntimeValue> weights = shortcuts::items_of(checked[2]);
    // Membership by equality, so a label −0.0 counts as 0; every label is
    // tested before the verdict.
    const RuntimeValue classes = zv::tuple_value({zv::float_value(0.0), zv::float_value(1.0)});
    bool all_binary = true;
    for (const RuntimeValue& v : labels) all_binary = TRY(zv::value_contains(classes, v)) && all_binary;
    TRY_STATUS(ensure(all_binary, "labels y must be 0 or 1"));
    TRY_STATUS(require_finite("lam", lam));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), lam)), "the L2 strength lam must be >= 0"));
    const RuntimeValue n = TRY(zv::value_len(ym));

    // A product x_ij·w_j beyond the doubles is inf, and so is the score; its
    // loss would be inf − inf = NaN. The score is refused by name instead.
    static constexpr std::string_view kScoreTooLarge = "a score X w + b is too large to represent";
    std::vector<RuntimeValue> z;
    for (const RuntimeValue& row_value : rows) {
        const std::vector<RuntimeValue> row = shortcuts::items_of(row_value);
        std::vector<RuntimeValue> products;
        for (std::size_t j = 0; j < row.size() && j < weights.size(); ++j)
            products.push_back(TRY(zv::value_mul(row[j], weights[j])));
        const RuntimeValue score = TRY(zv::value_add(
            TRY(ml_logistic_loss_gradient_impl::gradient_float_sum(std::move(products), kScoreTooLarge)), b));
        TRY_STATUS(ensure(zv::value_truthy(TRY(zv::math_call("isfinite", score))), kScoreTooLarge));
        z.push_back(score);
    }

    // max(z, 0) − z·y + log1p(e^−|z|) = log(1 + e^z) − y·z, no exponential of
    // a positive argument.
    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < z.size() && i < labels.size(); ++i) {
        const std::array<RuntimeValue, 2> pair{z[i], zv::float_value(0.0)};
        const RuntimeValue m = TRY(zv::value_min_max(pair, true));
        const RuntimeValue a = TRY(zv::value_sub(m, TRY(zv::value_mul(z[i], labels[i]))));
        const RuntimeValue e = TRY(zv::math_call("exp", TRY(zv::value_neg(TRY(zv::value_abs(z[i]))))));
        terms.push_back(TRY(zv::value_add(a, TRY(zv::math_call("log1p", e)))));
    }
    std::vector<RuntimeValue> squared_weights;
    for (const RuntimeValue& w : weights) squared_weights.push_back(TRY(zv::value_mul(w, w)));
    const RuntimeValue h = TRY(zv::value_truediv(lam, zv::int_value(2)));
    const RuntimeValue mean_log_loss = TRY(zv::value_truediv(
        TRY(ml_logistic_loss_gradient_impl::gradient_float_sum(std::move(terms), "loss is too large to represent")),
        n));
    const RuntimeValue penalty =
        TRY(zv::value_mul(h, TRY(ml_logistic_loss_gradient_impl::gradient_float_sum(
                                 std::move(squared_weights), "loss is too large to represent"))));
    const RuntimeValue loss = TRY(zv::value_add(mean_log_loss, penalty));

    std::vector<RuntimeValue> errors;
    for (std::size_t i = 0; i < z.size() && i < labels.size(); ++i) {
        errors.push_back(TRY(zv::value_sub(TRY(sigmoid(z[i])), labels[i])));
    }
    // The penalty acts on the weights only; the bias gradient is the mean error.
    std::vector<RuntimeValue> grad_w;
    for (std::size_t j = 0; j < weights.size(); ++j) {
        const RuntimeValue column = zv::int_value(static_cast<std::int64_t>(j));
        std::vector<RuntimeValue> products;
        for (std::size_t i = 0; i < errors.size(); ++i) {
            products.push_back(TRY(zv::value_mul(errors[i], TRY(zv::value_getitem(rows[i], column)))));
        }
        const RuntimeValue mean = TRY(zv::value_truediv(TRY(ml_logistic_loss_gradient_impl::gradient_float_sum(
                                                            std::move(products), "grad_w is too large to represent")),
                                                        n));
        grad_w.push_back(TRY(zv::value_add(mean, TRY(zv::value_mul(lam, weights[j])))));
    }
    const RuntimeValue grad_b = TRY(zv::value_truediv(TRY(zv::value_fsum(zv::list_value(std::move(errors)))), n));
    return finalise_outputs(
        shortcuts::named_dict({{"loss", loss}, {"grad_w", zv::list_value(std::move(grad_w))}, {"grad_b", grad_b}}));
}

DispatchEntry ml_logistic_loss_gradient_entry() {
    return {.key = "ml_logistic_loss_gradient",
            .computation = &ml_logistic_loss_gradient,
            .inputs = {"X", "y", "w", "b", "lam"}};
}

}  // namespace orbista
