// Leave-one-out cross-validation of least squares by the leverage identity:
// the error of sample i left out is e_i / (1 − h_ii). With exact arithmetic
// this equals n separate refits, at the cost of one fit and one inverse.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/exact_linear_solver.hpp>
#include <orbista/procedures/linear_models/exact_sums.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pyfrac/fraction.hpp>

#include <cstddef>
#include <utility>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: X, y. Gives {"press", "loocv_mse"} finished, or a
// rejection (kind Value).
Result<RuntimeValue> ml_loocv_linear_regression(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue Xm = TRY(read_matrix("X", args[0], 1, 1));
    const RuntimeValue ym = TRY(read_number_vector("y", args[1], 1));
    const Rows rows = linear_support::rows_of(Xm);
    const RuntimeValue n = linear_support::size_value(rows.size());
    const RuntimeValue d = linear_support::size_value(rows[0].size());
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(ym)), n), "y needs one value per row of X"));
    const RuntimeValue d_plus_3 = TRY(zv::value_add(d, zv::int_value(3)));
    TRY_STATUS(ensure(TRY(zv::value_le(d_plus_3, n)), "LOOCV needs at least d + 3 samples"));
    TRY_STATUS(linear_support::require_columns_at_most(rows[0].size(), linear_support::kLoocvMaxColumns));

    // The design matrix with the intercept column first; p parameters.
    const RuntimeValue one = TRY(zv::value_fraction(zv::int_value(1)));
    Rows Z;
    Z.reserve(rows.size());
    for (const Row& row : rows) {
        Row z;
        z.reserve(row.size() + 1);
        z.push_back(one);
        for (const RuntimeValue& entry : row) z.push_back(TRY(to_fraction(entry)));
        Z.push_back(std::move(z));
    }
    const std::size_t p = rows[0].size() + 1;

    Rows Z_columns;
    Z_columns.reserve(p);
    for (std::size_t j = 0; j < p; ++j) Z_columns.push_back(shortcuts::column_of(Z, j));
    Rows G;
    G.reserve(p);
    for (std::size_t i = 0; i < p; ++i) {
        Row g_row;
        g_row.reserve(p);
        for (std::size_t j = 0; j < p; ++j) g_row.push_back(TRY(exact_sums::dot(Z_columns[i], Z_columns[j])));
        G.push_back(std::move(g_row));
    }
    const RuntimeValue normal_matrix = linear_support::matrix_value(G);

    // The columns of the inverse, one exact solve per unit vector.
    Rows Q;
    Q.reserve(p);
    for (std::size_t j = 0; j < p; ++j) {
        Row unit;
        unit.reserve(p);
        for (std::size_t k = 0; k < p; ++k) {
            const RuntimeValue is_j = zv::bool_value(zv::values_equal(linear_support::size_value(k),
                                                                      linear_support::size_value(j)));
            unit.push_back(TRY(zv::value_fraction(TRY(zv::value_int(is_j)))));
        }
        Q.push_back(shortcuts::items_of(TRY(solve_linear_system(normal_matrix, zv::list_value(std::move(unit))))));
    }

    const RuntimeValue fit = TRY(normal_equations(Xm, ym));
    const Row w = shortcuts::items_of(TRY(zv::value_getitem(fit, zv::int_value(0))));
    const RuntimeValue b = TRY(zv::value_getitem(fit, zv::int_value(1)));
    const Row targets = shortcuts::items_of(ym);

    // The leverage z·G⁻¹·z as the sum of the p² terms (z_u·Q[v][u])·z_v, u
    // the outer index: the middle factors are the same for every sample.
    Row inverse_entries;
    inverse_entries.reserve(p * p);
    for (std::size_t u = 0; u < p; ++u) {
        for (std::size_t v = 0; v < p; ++v) inverse_entries.push_back(Q[v][u]);
    }
    // press: the squared leave-one-out errors added in sample order (at
    // least four, all Fractions), once every leverage has passed.
    Row squared_errors;
    squared_errors.reserve(Z.size());
    Row outer(p * p);
    Row inner(p * p);
    for (std::size_t i = 0; i < Z.size(); ++i) {
        const Row& z = Z[i];
        for (std::size_t u = 0; u < p; ++u) {
            for (std::size_t v = 0; v < p; ++v) {
                outer[u * p + v] = z[u];
                inner[u * p + v] = z[v];
            }
        }
        const RuntimeValue h = TRY(exact_sums::dot3(outer, inverse_entries, inner));
        TRY_STATUS(ensure(!zv::values_equal(h, zv::int_value(1)),
                          "a sample has leverage 1: leaving it out makes the fit undetermined"));

        const Row exact_row = TRY(shortcuts::exact_items(zv::list_value(rows[i])));
        const RuntimeValue prediction = TRY(zv::value_add(TRY(exact_sums::dot(w, exact_row)), b));
        const RuntimeValue e = TRY(zv::value_sub(prediction, TRY(to_fraction(targets[i]))));
        const RuntimeValue loo_error = TRY(zv::value_truediv(e, TRY(zv::value_sub(zv::int_value(1), h))));
        squared_errors.push_back(TRY(zv::value_pow(loo_error, zv::int_value(2))));
    }
    const RuntimeValue press = TRY(exact_sums::total(squared_errors));
    const RuntimeValue loocv_mse = TRY(zv::value_truediv(press, n));

    return finalise_outputs(shortcuts::named_dict({{"press", press}, {"loocv_mse", loocv_mse}}));
}

DispatchEntry ml_loocv_linear_regression_entry() {
    return {.key = "ml_loocv_linear_regression", .computation = &ml_loocv_linear_regression, .inputs = {"X", "y"}};
}

}  // namespace orbista
