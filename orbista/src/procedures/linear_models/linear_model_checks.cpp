// The shared check of a linear model's arguments and the exact squared-loss
// gradient. The gradient is exact so that a loss of exactly zero, or a
// gradient that vanishes at the optimum, is reported as zero rather than as
// rounding noise.
#include <orbista/procedures/linear_models/linear_model_checks.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <algorithm>
#include <cstddef>
#include <utility>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

Result<RuntimeValue> linear_model_check(const RuntimeValue& X, const RuntimeValue& y, const RuntimeValue& w,
                                        const RuntimeValue& b) {
    RuntimeValue Xm = TRY(read_matrix("X", X, 1, 1));
    RuntimeValue ym = TRY(read_number_vector("y", y, 1));
    RuntimeValue wm = TRY(read_number_vector("w", w, 1));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(ym)), TRY(zv::value_len(Xm))),
                      "y needs one value per row of X"));
    const RuntimeValue first_row = TRY(zv::value_getitem(Xm, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(wm)), TRY(zv::value_len(first_row))),
                      "w needs one weight per column of X"));
    TRY_STATUS(require_finite("b", b));
    return zv::tuple_value({std::move(Xm), std::move(ym), std::move(wm)});
}

Result<RuntimeValue> squared_loss_gradient(const RuntimeValue& Xm, const RuntimeValue& ym, const RuntimeValue& wm,
                                           const RuntimeValue& b) {
    const Rows X = TRY(linear_support::exact_rows(linear_support::rows_of(Xm)));
    const Row w = TRY(shortcuts::exact_items(wm));
    const RuntimeValue bias = TRY(to_fraction(b));
    const Row y = TRY(shortcuts::exact_items(ym));

    const std::size_t n = std::min(X.size(), y.size());
    Row residuals;
    residuals.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const RuntimeValue score = TRY(zv::value_add(TRY(exact_sums::dot(X[i], w)), bias));
        residuals.push_back(TRY(zv::value_sub(score, y[i])));
    }
    const RuntimeValue count = linear_support::size_value(n);
    const RuntimeValue two = zv::int_value(2);

    const RuntimeValue loss = TRY(zv::value_truediv(TRY(exact_sums::dot(residuals, residuals)), count));

    Row grad_w;
    grad_w.reserve(w.size());
    for (std::size_t j = 0; j < w.size(); ++j) {
        Row column;
        column.reserve(n);
        for (std::size_t i = 0; i < n; ++i) {
            // X[i][j] of a row shorter than w breaks the contract of the check.
            if (j >= X[i].size()) return zv::index_error();
            column.push_back(X[i][j]);
        }
        const RuntimeValue total = TRY(exact_sums::dot(residuals, column));
        grad_w.push_back(TRY(zv::value_truediv(TRY(zv::value_mul(two, total)), count)));
    }
    const RuntimeValue residual_total = TRY(exact_sums::total(residuals));
    const RuntimeValue grad_b = TRY(zv::value_truediv(TRY(zv::value_mul(two, residual_total)), count));
    return zv::tuple_value({loss, zv::list_value(std::move(grad_w)), grad_b});
}

}  // namespace orbista
