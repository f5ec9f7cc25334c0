// The logistic loss of a linear model and its gradient, in doubles with fsum
// and the overflow-free form of log(1 + e^z) − y·z.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/exact_sum.hpp>
#include <orbista/procedures/linear_models/linear_model_checks.hpp>
#include <orbista/procedures/linear_models/logistic_loss_terms.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "kernel_triple.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include <cmath>
#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_logistic_loss_gradient_impl {

// fsum(values). Finite terms whose exactly rounded sum leaves the double
// range make the runtime's fsum fail with Overflow, and products that
// overflowed to infinities of both signs make it fail with its Value error
// "-inf + inf in fsum"; either is a property of the input, refused with the
// message naming what became too large.
Result<double> gradient_float_sum(std::span<const double> values, std::string_view too_large) {
    auto total = exact_sum(values);
    if (!total && (total.error().kind == zv::ErrorKind::Overflow || total.error().kind == zv::ErrorKind::Value)) {
        TRY_STATUS(ensure(false, too_large));
    }
    return total;
}

// x + y as the runtime adds a Float and a number of any kind, with its work
// step.
Result<double> gradient_add(double x, const RuntimeValue& y) {
    if (!y.is(zv::ValueKind::Float)) return TRY(zv::value_add(zv::float_value(x), y)).as_float();
    TRY_STATUS(zv::work_step());
    return x + y.as_float();
}

}  // namespace ml_logistic_loss_gradient_impl

// Inputs: X, y (labels 0 or 1), w, b, lam (>= 0). Gives {"loss", "grad_w",
// "grad_b"}. The checks leave X, y and w as Floats, computed on here as
// doubles; b and lam may be Ints and take part by the runtime's rules.
Result<RuntimeValue> ml_logistic_loss_gradient(std::vector<RuntimeValue> args) {
    using ml_logistic_loss_gradient_impl::gradient_add;
    using ml_logistic_loss_gradient_impl::gradient_float_sum;
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& b = args[3];
    const RuntimeValue& lam = args[4];
    const std::vector<RuntimeValue> checked =
        TRY(kernel_triple::gradient_unpack(TRY(linear_model_check(args[0], args[1], args[2], b))));
    const std::vector<double> labels = shortcuts::floats_of(checked[1]);
    // Membership by equality, so a label −0.0 counts as 0; every label is
    // tested before the verdict.
    bool all_binary = true;
    for (const double v : labels) all_binary = (v == 0.0 || v == 1.0) && all_binary;
    TRY_STATUS(ensure(all_binary, "labels y must be 0 or 1"));
    TRY_STATUS(require_finite("lam", lam));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), lam)), "the L2 strength lam must be >= 0"));
    const std::vector<double> weights = shortcuts::floats_of(checked[2]);
    const std::vector<RuntimeValue> rows = shortcuts::items_of(checked[0]);
    const std::size_t n = labels.size();
    const std::size_t d = weights.size();
    // The rows hold one entry per weight.
    std::vector<double> X;
    X.reserve(n * d);
    for (const RuntimeValue& row : rows) shortcuts::append_floats(row, X);
    const auto row = [&](std::size_t i) { return std::span<const double>(X.data() + i * d, d); };

    // Each +, −, ·, / and the comparison of max(z_i, 0.0) counts the work
    // step the runtime's operation on Floats counts; counts of operations
    // that cannot fail are taken together.
    const auto mean = [n](double total) -> Result<double> {
        TRY_STATUS(zv::work_step());
        return total / static_cast<double>(n);
    };

    // A product x_ij·w_j beyond the doubles is inf, and so is the score; its
    // loss would be inf − inf = NaN. The score is refused by name instead.
    static constexpr std::string_view kScoreTooLarge = "a score X w + b is too large to represent";
    std::vector<double> scratch(d);
    std::vector<double> z(n);
    for (std::size_t i = 0; i < n; ++i) {
        TRY_STATUS(zv::work_steps(d));
        for (std::size_t j = 0; j < d; ++j) scratch[j] = row(i)[j] * weights[j];
        z[i] = TRY(gradient_add(TRY(gradient_float_sum(scratch, kScoreTooLarge)), b));
        TRY_STATUS(ensure(std::isfinite(z[i]), kScoreTooLarge));
    }

    // max(z, 0) − z·y + log1p(e^−|z|) = log(1 + e^z) − y·z, no exponential of
    // a positive argument: four counted operations per sample, then the
    // squares of the weights.
    TRY_STATUS(zv::work_steps(4 * n + d));
    std::vector<double> terms(n);
    for (std::size_t i = 0; i < n; ++i) terms[i] = logistic_loss_term(z[i], labels[i]);
    for (std::size_t j = 0; j < d; ++j) scratch[j] = weights[j] * weights[j];
    const double h = TRY(zv::value_truediv(lam, zv::int_value(2))).as_float();
    const double mean_log_loss = TRY(mean(TRY(gradient_float_sum(terms, "loss is too large to represent"))));
    const double squares = TRY(gradient_float_sum(scratch, "loss is too large to represent"));
    TRY_STATUS(zv::work_steps(2));
    const double loss = mean_log_loss + h * squares;

    TRY_STATUS(zv::work_steps(n));
    std::vector<double> errors(n);
    for (std::size_t i = 0; i < n; ++i) errors[i] = TRY(sigmoid_of(z[i])) - labels[i];
    // The penalty acts on the weights only; the bias gradient is the mean error.
    std::vector<double> grad_w(d);
    scratch.resize(n);
    for (std::size_t j = 0; j < d; ++j) {
        TRY_STATUS(zv::work_steps(n));
        for (std::size_t i = 0; i < n; ++i) scratch[i] = errors[i] * row(i)[j];
        const double column_mean = TRY(mean(TRY(gradient_float_sum(scratch, "grad_w is too large to represent"))));
        grad_w[j] = TRY(gradient_add(column_mean, TRY(zv::value_mul(lam, zv::float_value(weights[j])))));
    }
    const double grad_b = TRY(mean(TRY(exact_sum(errors))));
    return finalise_outputs(shortcuts::named_dict({{"loss", zv::float_value(loss)},
                                                   {"grad_w", zv::float_list_value(grad_w)},
                                                   {"grad_b", zv::float_value(grad_b)}}));
}

DispatchEntry ml_logistic_loss_gradient_entry() {
    return {.key = "ml_logistic_loss_gradient",
            .computation = &ml_logistic_loss_gradient,
            .inputs = {"X", "y", "w", "b", "lam"}};
}

}  // namespace orbista
