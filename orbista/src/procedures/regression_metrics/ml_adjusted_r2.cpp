// R^2 = 1 - ss_res / ss_tot and the adjusted R^2 = 1 - (1 - R^2)(n - 1)/(n - p - 1),
// both exact on the fractions of the input doubles.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_adjusted_r2_impl {

// Σ (a_i - b_i)², the difference first, then the exact square.
Result<RuntimeValue> sum_of_squared_differences(const std::vector<RuntimeValue>& as,
                                                const std::vector<RuntimeValue>& bs) {
    std::vector<RuntimeValue> squares;
    squares.reserve(as.size());
    for (std::size_t i = 0; i < as.size(); ++i) {
        squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(as[i], bs[i])), zv::int_value(2))));
    }
    return shortcuts::exact_sum(std::move(squares));
}

}  // namespace ml_adjusted_r2_impl

// args: y_true, y_pred (at least 3 values each), p (the number of predictors,
// >= 1). Gives the dict {"r2", "adjusted_r2"}.
Result<RuntimeValue> ml_adjusted_r2(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& p = args[2];
    const RuntimeValue pair = TRY(read_regression_pair(args[0], args[1], 3));
    const RuntimeValue n = TRY(zv::value_len(TRY(zv::value_getitem(pair, zv::int_value(0)))));

    const bool p_valid = zv::is_int_like(p) && TRY(zv::value_le(zv::int_value(1), p));
    TRY_STATUS(ensure(p_valid, "p (number of predictors) must be a whole number >= 1"));
    const RuntimeValue dof = TRY(zv::value_sub(TRY(zv::value_sub(n, p)), zv::int_value(1)));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), dof)),
                      "adjusted R^2 needs more samples than predictors plus one (n - p - 1 > 0)"));

    const auto Y = TRY(shortcuts::exact_items(TRY(zv::value_getitem(pair, zv::int_value(0)))));
    const auto Y_hat = TRY(shortcuts::exact_items(TRY(zv::value_getitem(pair, zv::int_value(1)))));
    const RuntimeValue mean = TRY(zv::value_truediv(TRY(shortcuts::exact_sum(Y)), n));
    const std::vector<RuntimeValue> means(Y.size(), mean);
    const RuntimeValue ss_tot = TRY(ml_adjusted_r2_impl::sum_of_squared_differences(Y, means));
    TRY_STATUS(ensure(!zv::values_equal(ss_tot, zv::int_value(0)), "R^2 is undefined: every true value is the same"));
    const RuntimeValue ss_res = TRY(ml_adjusted_r2_impl::sum_of_squared_differences(Y, Y_hat));
    const RuntimeValue r2 = TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_truediv(ss_res, ss_tot))));

    const RuntimeValue unexplained = TRY(zv::value_sub(zv::int_value(1), r2));
    const RuntimeValue n_minus_1 = TRY(zv::value_sub(n, zv::int_value(1)));
    const RuntimeValue residual_dof = TRY(zv::value_sub(TRY(zv::value_sub(n, p)), zv::int_value(1)));
    const RuntimeValue factor = TRY(zv::value_fraction(n_minus_1, residual_dof));
    const RuntimeValue adjusted = TRY(zv::value_sub(zv::int_value(1), TRY(zv::value_mul(unexplained, factor))));

    return finalise_outputs(shortcuts::named_dict({{"r2", r2}, {"adjusted_r2", adjusted}}));
}

DispatchEntry ml_adjusted_r2_entry() {
    return {.key = "ml_adjusted_r2", .computation = &ml_adjusted_r2, .inputs = {"y_true", "y_pred", "p"}};
}

}  // namespace orbista
