// Entropies of a joint probability table P (X on the rows, Y on the columns):
// H(X, Y), H(X), H(Y), both conditional entropies as differences in nats, and
// the mutual information summed directly over the non-zero cells.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/information_theory/information_units.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: P, unit. Gives {"H_XY", "H_X", "H_Y", "H_Y_given_X", "H_X_given_Y", "mutual_information"}
// finished, or a rejection.
Result<RuntimeValue> ml_joint_conditional_entropy(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue table = TRY(read_matrix("P", args[0], 1, 1));
    std::vector<std::vector<RuntimeValue>> rows;
    std::vector<RuntimeValue> cells;
    for (const RuntimeValue& row : shortcuts::items_of(table)) {
        rows.push_back(shortcuts::items_of(row));
        for (const RuntimeValue& cell : rows.back()) cells.push_back(cell);
    }

    const RuntimeValue zero = zv::int_value(0);
    bool non_negative = true;
    for (const RuntimeValue& cell : cells) {
        if (!TRY(zv::value_le(zero, cell))) {
            non_negative = false;
            break;
        }
    }
    TRY_STATUS(ensure(non_negative, "joint probabilities must be >= 0"));
    const char* const bad_total = "the joint probabilities must sum to 1";
    auto total = zv::value_fsum(zv::list_value(cells));
    // Entries whose partial sums leave the double range cannot sum to 1: the
    // same rejection, not a defect.
    if (!total && total.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, bad_total));
    const RuntimeValue miss = TRY(zv::value_abs(TRY(zv::value_sub(TRY(std::move(total)), zv::int_value(1)))));
    TRY_STATUS(ensure(TRY(zv::value_le(miss, zv::float_value(1e-9))), bad_total));

    const std::size_t columns = rows.front().size();
    std::vector<RuntimeValue> p_x;
    p_x.reserve(rows.size());
    for (const auto& row : rows) p_x.push_back(TRY(zv::value_fsum(zv::list_value(row))));
    std::vector<RuntimeValue> p_y;
    p_y.reserve(columns);
    for (std::size_t j = 0; j < columns; ++j) {
        p_y.push_back(TRY(zv::value_fsum(zv::list_value(shortcuts::column_of(rows, j)))));
    }
    const RuntimeValue divisor = TRY(log_in_unit(args[1]));

    const RuntimeValue h_xy = TRY(distribution_entropy(zv::list_value(cells)));
    const RuntimeValue h_x = TRY(distribution_entropy(zv::list_value(p_x)));
    const RuntimeValue h_y = TRY(distribution_entropy(zv::list_value(p_y)));

    std::vector<RuntimeValue> terms;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < columns; ++j) {
            const RuntimeValue& cell = rows[i][j];
            if (!TRY(zv::value_lt(zero, cell))) continue;
            // The product of the marginals first, then one quotient.
            const RuntimeValue marginals = TRY(zv::value_mul(p_x[i], p_y[j]));
            // Marginals near the smallest doubles can multiply to zero; that
            // table is refused rather than divided by zero.
            TRY_STATUS(ensure(TRY(zv::value_lt(zero, marginals)),
                              "the marginal probabilities of a cell are too small to multiply"));
            const RuntimeValue ratio_log = TRY(zv::math_call("log", TRY(zv::value_truediv(cell, marginals))));
            terms.push_back(TRY(zv::value_mul(cell, ratio_log)));
        }
    }
    const RuntimeValue information = TRY(zv::value_fsum(zv::list_value(std::move(terms))));

    auto in_unit = [&divisor](const RuntimeValue& nats) { return zv::value_truediv(nats, divisor); };
    // Each value is computed before the record: a TRY that returns from inside
    // a braced list would leave the entries already built undestroyed.
    RuntimeValue joint = TRY(in_unit(h_xy));
    RuntimeValue marginal_x = TRY(in_unit(h_x));
    RuntimeValue marginal_y = TRY(in_unit(h_y));
    RuntimeValue y_given_x = TRY(in_unit(TRY(zv::value_sub(h_xy, h_x))));
    RuntimeValue x_given_y = TRY(in_unit(TRY(zv::value_sub(h_xy, h_y))));
    RuntimeValue mutual = TRY(in_unit(information));
    return finalise_outputs(shortcuts::named_dict({
        {"H_XY", std::move(joint)},
        {"H_X", std::move(marginal_x)},
        {"H_Y", std::move(marginal_y)},
        {"H_Y_given_X", std::move(y_given_x)},
        {"H_X_given_Y", std::move(x_given_y)},
        {"mutual_information", std::move(mutual)},
    }));
}

DispatchEntry ml_joint_conditional_entropy_entry() {
    return {.key = "ml_joint_conditional_entropy", .computation = &ml_joint_conditional_entropy, .inputs = {"P", "unit"}};
}

}  // namespace orbista
