// Batch normalisation in training mode: the batch mean and the biased batch
// variance of every feature are exact Fractions of the entries' doubles; one
// square root per feature and the final scaling are done in floats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: X, gamma, beta, eps. Gives {"output",
// "batch_mean", "batch_var"} finished, or a rejection.
Result<RuntimeValue> ml_batch_norm_forward(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& eps = args[3];

    const RuntimeValue M = TRY(read_matrix("X", args[0], 2, 1));
    const std::vector<RuntimeValue> gamma = shortcuts::items_of(TRY(read_number_vector("gamma", args[1], 1)));
    const std::vector<RuntimeValue> beta = shortcuts::items_of(TRY(read_number_vector("beta", args[2], 1)));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(M);
    const std::size_t n = rows.size();
    const std::size_t d = shortcuts::items_of(rows.front()).size();
    TRY_STATUS(ensure(gamma.size() == d && beta.size() == d, "gamma and beta need one entry per column (feature) of X"));
    TRY_STATUS(require_finite("eps", eps));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), eps)), "eps must be >= 0"));

    std::vector<std::vector<RuntimeValue>> exact;
    exact.reserve(n);
    for (const RuntimeValue& row : rows) {
        std::vector<RuntimeValue> values;
        values.reserve(d);
        for (const RuntimeValue& entry : shortcuts::items_of(row)) values.push_back(TRY(to_fraction(entry)));
        exact.push_back(std::move(values));
    }

    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(n));
    std::vector<RuntimeValue> means;
    std::vector<RuntimeValue> variances;
    means.reserve(d);
    variances.reserve(d);
    for (std::size_t j = 0; j < d; ++j) {
        const std::vector<RuntimeValue> column = shortcuts::column_of(exact, j);
        const RuntimeValue mean = TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(column))), count));
        std::vector<RuntimeValue> squares;
        squares.reserve(n);
        for (const RuntimeValue& x : column) {
            squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(x, mean)), zv::int_value(2))));
        }
        variances.push_back(TRY(zv::value_truediv(TRY(zv::value_sum(zv::list_value(std::move(squares)))), count)));
        means.push_back(mean);
    }

    const RuntimeValue exact_eps = TRY(to_fraction(eps));
    std::vector<RuntimeValue> shifted;  // var_j + eps, exact
    std::vector<bool> positive;
    for (const RuntimeValue& variance : variances) {
        shifted.push_back(TRY(zv::value_add(variance, exact_eps)));
        positive.push_back(TRY(zv::value_lt(zv::int_value(0), shifted.back())));
    }
    for (const bool ok : positive) TRY_STATUS(ensure(ok, "a feature has zero variance and eps = 0"));

    std::vector<RuntimeValue> deviations;  // one square root per feature
    deviations.reserve(d);
    for (const RuntimeValue& s : shifted) {
        const RuntimeValue root = TRY(zv::math_call("sqrt", TRY(zv::value_float(s))));
        // A positive variance below half the smallest double rounds to 0.0
        // (only possible with eps = 0): no division by it can be made.
        TRY_STATUS(ensure(!zv::values_equal(root, zv::int_value(0)),
                          "a feature's variance is too small to represent as a double and eps = 0"));
        deviations.push_back(root);
    }

    std::vector<RuntimeValue> output;
    output.reserve(n);
    for (const std::vector<RuntimeValue>& row : exact) {
        std::vector<RuntimeValue> normalised;
        normalised.reserve(d);
        for (std::size_t j = 0; j < d; ++j) {
            const RuntimeValue f = TRY(zv::value_float(TRY(zv::value_sub(row[j], means[j]))));
            const RuntimeValue scaled = TRY(zv::value_truediv(TRY(zv::value_mul(gamma[j], f)), deviations[j]));
            normalised.push_back(TRY(zv::value_add(scaled, beta[j])));
        }
        output.push_back(zv::list_value(std::move(normalised)));
    }

    return finalise_outputs(shortcuts::named_dict({{"output", zv::list_value(std::move(output))},
                                                   {"batch_mean", zv::list_value(std::move(means))},
                                                   {"batch_var", zv::list_value(std::move(variances))}}));
}

DispatchEntry ml_batch_norm_forward_entry() {
    return {.key = "ml_batch_norm_forward",
            .computation = &ml_batch_norm_forward,
            .inputs = {"X", "gamma", "beta", "eps"}};
}

}  // namespace orbista
