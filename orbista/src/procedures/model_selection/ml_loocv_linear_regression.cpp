// Leave-one-out cross-validation of least squares by the leverage identity:
// the error of sample i left out is e_i / (1 − h_ii). With exact arithmetic
// this equals n separate refits, at the cost of one fit and one inverse, both
// from one elimination on integers.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/integer_least_squares.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <cstddef>
#include <cstdint>
#include <span>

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

    // One exact fit on integers: with P the last pivot of the fraction-free
    // elimination of [G | I | c] (G the normal matrix), R = P·G⁻¹ and
    // β = P·G⁻¹c, the error of sample z left out is
    // e / (1 − h) = (P·y − z·β) / (P − z·R·z), in the targets' scale.
    const std::size_t samples = rows.size();
    const std::size_t p = rows[0].size() + 1;
    const integer_least_squares::ScaledDesign design =
        integer_least_squares::scaled_design(rows, shortcuts::items_of(ym));
    integer_least_squares::IntegerMatrix M = integer_least_squares::normal_equations_of(design, 0, samples, p);
    for (std::size_t j = 0; j < p; ++j) M.at(j, p + j) = 1;

    // The work of the fit on Fractions: the normal matrix, the p solves for
    // the inverse (the first one finds a singular matrix), the normal
    // equations again with their right-hand side and their solve.
    const std::uint64_t sums = 2 * static_cast<std::uint64_t>(samples) * p * p;
    TRY_STATUS(zv::work_steps(sums));
    zv::BigInteger P;
    const std::uint64_t solve = TRY(integer_least_squares::eliminate(M, P)) + p;
    TRY_STATUS(zv::work_steps(p));
    TRY_STATUS(zv::work_steps(static_cast<std::uint64_t>(p - 1) * solve + sums + 2 * samples * p + solve));

    // Per sample the work of the leverage, then of the prediction and the
    // error; the leverage test sits between them.
    const std::uint64_t leverage_work = 3 * static_cast<std::uint64_t>(p) * p;
    const std::uint64_t error_work = 2 * static_cast<std::uint64_t>(p - 1) + 4;
    zv::ExactRational press_sum(0);
    zv::BigInteger numerator, denominator, inner;
    zv::ExactRational squared;
    for (std::size_t i = 0; i < samples; ++i) {
        const std::span<const zv::BigInteger> z = design.Z.row(i);
        TRY_STATUS(zv::work_steps(leverage_work));
        denominator = P;
        numerator = P * design.y[i];
        for (std::size_t u = 0; u < p; ++u) {
            if (sgn(z[u]) == 0) continue;
            inner = 0;
            for (std::size_t v = 0; v < p; ++v) mpz_addmul(inner.get_mpz_t(), M.at(u, p + v).get_mpz_t(), z[v].get_mpz_t());
            mpz_submul(denominator.get_mpz_t(), inner.get_mpz_t(), z[u].get_mpz_t());
            mpz_submul(numerator.get_mpz_t(), M.at(u, 2 * p).get_mpz_t(), z[u].get_mpz_t());
        }
        TRY_STATUS(ensure(sgn(denominator) != 0, "a sample has leverage 1: leaving it out makes the fit undetermined"));
        TRY_STATUS(zv::work_steps(error_work));
        mpz_mul(mpq_numref(squared.get_mpq_t()), numerator.get_mpz_t(), numerator.get_mpz_t());
        mpz_mul(mpq_denref(squared.get_mpq_t()), denominator.get_mpz_t(), denominator.get_mpz_t());
        squared.canonicalize();
        press_sum += squared;
    }
    TRY_STATUS(zv::work_steps(samples));
    integer_least_squares::scale_by_squared_power(press_sum, design.y_exponent);
    const RuntimeValue press = zv::fraction_value(press_sum);
    const RuntimeValue loocv_mse = TRY(zv::value_truediv(press, n));

    return finalise_outputs(shortcuts::named_dict({{"press", press}, {"loocv_mse", loocv_mse}}));
}

DispatchEntry ml_loocv_linear_regression_entry() {
    return {.key = "ml_loocv_linear_regression", .computation = &ml_loocv_linear_regression, .inputs = {"X", "y"}};
}

}  // namespace orbista
