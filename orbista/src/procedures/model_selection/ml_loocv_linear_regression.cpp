// Leave-one-out cross-validation of least squares by the leverage identity:
// the error of sample i left out is e_i / (1 − h_ii). With exact arithmetic
// this equals n separate refits, at the cost of one fit and one inverse, both
// from one elimination on integers.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/deferred_work.hpp>
#include <orbista/framework/integer_steps.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/ratio_sum.hpp>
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
#include <optional>
#include <span>
#include <vector>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

namespace ml_loocv_linear_regression_impl {

// Per sample its error left out as numerator / denominator:
// (P·y − z·β) / (P − z·R·z), in the targets' scale.
template <class T>
struct LeftOutErrors {
    std::vector<T> numerators;
    std::vector<T> denominators;
};

// One exact fit on integers: with P the last pivot of the fraction-free
// elimination of [G | I | c] (G the normal matrix), R = P·G⁻¹ and
// β = P·G⁻¹c. False when a step on words did not fit.
template <class T>
Result<bool> left_out_errors(const integer_least_squares::BasicScaledDesign<T>& design, WorkCharge& charge,
                             LeftOutErrors<T>& out) {
    const std::size_t samples = design.Z.rows;
    const std::size_t p = design.Z.columns;
    integer_least_squares::BasicIntegerMatrix<T> M(p, 2 * p + 1);
    if (!integer_least_squares::normal_equations_into(design, 0, samples, M)) return false;
    for (std::size_t j = 0; j < p; ++j) M.at(j, p + j) = 1;

    // The work of the fit on Fractions: the normal matrix, the p solves for
    // the inverse (the first one finds a singular matrix), the normal
    // equations again with their right-hand side and their solve.
    const std::uint64_t sums = 2 * static_cast<std::uint64_t>(samples) * p * p;
    TRY_STATUS(charge(sums));
    T P{};
    std::uint64_t solve = p;
    if (!TRY(integer_least_squares::eliminate_on(M, P, charge, solve))) return false;
    TRY_STATUS(charge(p));
    TRY_STATUS(charge(static_cast<std::uint64_t>(p - 1) * solve + sums + 2 * samples * p + solve));

    // Per sample the work of the leverage, then of the prediction and the
    // error; the leverage test sits between them.
    const std::uint64_t leverage_work = 3 * static_cast<std::uint64_t>(p) * p;
    const std::uint64_t error_work = 2 * static_cast<std::uint64_t>(p - 1) + 4;
    out.numerators.reserve(samples);
    out.denominators.reserve(samples);
    T numerator{};
    T denominator{};
    T inner{};
    for (std::size_t i = 0; i < samples; ++i) {
        const std::span<const T> z = design.Z.row(i);
        TRY_STATUS(charge(leverage_work));
        denominator = P;
        if (!integer_steps::product_of(numerator, P, design.y[i])) return false;
        for (std::size_t u = 0; u < p; ++u) {
            if (integer_steps::sign_of(z[u]) == 0) continue;
            inner = 0;
            for (std::size_t v = 0; v < p; ++v) {
                if (!integer_steps::add_product(inner, M.at(u, p + v), z[v])) return false;
            }
            if (!integer_steps::sub_product(denominator, inner, z[u]) ||
                !integer_steps::sub_product(numerator, M.at(u, 2 * p), z[u])) {
                return false;
            }
        }
        TRY_STATUS(ensure(integer_steps::sign_of(denominator) != 0,
                          "a sample has leverage 1: leaving it out makes the fit undetermined"));
        TRY_STATUS(charge(error_work));
        out.numerators.push_back(numerator);
        out.denominators.push_back(denominator);
    }
    return true;
}

// The exact sum of the squared errors left out.
template <class T>
void add_press(const LeftOutErrors<T>& errors, RatioSum& press) {
    zv::BigInteger numerator, denominator;
    for (std::size_t i = 0; i < errors.numerators.size(); ++i) {
        integer_steps::assign_to(numerator, errors.numerators[i]);
        integer_steps::assign_to(denominator, errors.denominators[i]);
        mpz_mul(numerator.get_mpz_t(), numerator.get_mpz_t(), numerator.get_mpz_t());
        mpz_mul(denominator.get_mpz_t(), denominator.get_mpz_t(), denominator.get_mpz_t());
        press.add(numerator, denominator);
    }
}

}  // namespace ml_loocv_linear_regression_impl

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

    // On 128-bit words while they hold the values (their work logged, and
    // charged once the result is kept), else on big integers.
    namespace impl = ml_loocv_linear_regression_impl;
    const Row targets = shortcuts::items_of(ym);
    RatioSum press_sum;
    long y_exponent = 0;
    bool done = false;
    if (const std::optional<integer_least_squares::WideDesign> wide =
            integer_least_squares::wide_scaled_design(rows, targets)) {
        WorkCharge log = WorkCharge::deferred();
        impl::LeftOutErrors<__int128> errors;
        const Result<bool> fitted = impl::left_out_errors(*wide, log, errors);
        if (!fitted || *fitted) {
            TRY(log.settle(fitted));
            impl::add_press(errors, press_sum);
            y_exponent = wide->y_exponent;
            done = true;
        }
    }
    if (!done) {
        const integer_least_squares::ScaledDesign design = integer_least_squares::scaled_design(rows, targets);
        WorkCharge charge = WorkCharge::immediate();
        impl::LeftOutErrors<zv::BigInteger> errors;
        TRY(impl::left_out_errors(design, charge, errors));
        impl::add_press(errors, press_sum);
        y_exponent = design.y_exponent;
    }
    TRY_STATUS(zv::work_steps(rows.size()));
    // PRESS in the targets' units and its mean (one step, as the division of
    // the Fraction counts), each rounded once.
    const RuntimeValue press = zv::float_value(press_sum.to_double(2 * y_exponent, 1));
    TRY_STATUS(zv::work_step());
    const RuntimeValue loocv_mse = zv::float_value(press_sum.to_double(2 * y_exponent, rows.size()));

    return finalise_outputs(shortcuts::named_dict({{"press", press}, {"loocv_mse", loocv_mse}}));
}

DispatchEntry ml_loocv_linear_regression_entry() {
    return {.key = "ml_loocv_linear_regression", .computation = &ml_loocv_linear_regression, .inputs = {"X", "y"}};
}

}  // namespace orbista
