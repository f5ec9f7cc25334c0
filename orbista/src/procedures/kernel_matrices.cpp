// The RBF Gram matrix, K_ij = exp(-gamma ||x_i - x_j||^2), with every squared
// distance an exactly rounded sum so that K is exactly symmetric with a unit
// diagonal; and the polynomial kernel (gamma x.z + coef0)^degree in exact
// rationals, so that no cancellation loses a term before the final rounding.
#include <orbista/procedures/kernel_matrices.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/procedure_entries.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>

#include "value_shortcuts.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace {

// Rejection text used only by kernel_reject_overflow, so an overflowing square or sum of squares
// is reported as this input problem rather than as a raw runtime error.
constexpr std::string_view kKernelDistanceOverflow =
    "a squared distance between two points is too large to represent in floating point";

// A runtime result whose Overflow error (a square or a sum beyond the double
// range) becomes the rejection above; any other error passes unchanged.
Result<RuntimeValue> kernel_reject_overflow(Result<RuntimeValue> result) {
    // ensure(false, ...) always yields a rejection, which TRY_STATUS returns here; a success or
    // any non-Overflow error skips this line and is returned unchanged.
    if (!result && result.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kKernelDistanceOverflow));
    return result;
}

// The exactly rounded sum of the squared coordinate differences of two rows.
Result<RuntimeValue> kernel_squared_distance(const RuntimeValue& p, const RuntimeValue& q) {
    const RuntimeValue two = zv::int_value(2);
    // Pairs the two rows coordinate by coordinate into tuples, whose items are read as ab[0] and
    // ab[1] below.
    const RuntimeValue pairs = TRY(zv::value_zip(std::vector<RuntimeValue>{p, q}));
    std::vector<RuntimeValue> squares;
    for (const RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const std::vector<RuntimeValue>& ab = pair.tuple_cell().items;
        // Because negating a double is exact, (a-b)² and (b-a)² are equal, so the (i, j) and (j,
        // i) sums see identical terms; rows [1, 2] and [4, 6] give squares 9 and 16.
        squares.push_back(TRY(kernel_reject_overflow(zv::value_pow(TRY(zv::value_sub(ab[0], ab[1])), two))));
    }
    // Equal terms give an equal rounded sum, and a row against itself sums only zeros, so the
    // diagonal distance is 0 and its entry exp(0) = 1; the example above gives 25.
    return kernel_reject_overflow(zv::value_fsum(zv::list_value(std::move(squares))));
}

}  // namespace

Result<RuntimeValue> ml_rbf_kernel_matrix(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& gamma = args[1];
    const RuntimeValue points_value = TRY(read_matrix("X", args[0], 2, 1));
    TRY_STATUS(require_finite("gamma", gamma));
    // Runs after the finiteness check, so gamma must be finite and strictly above 0; zero or a
    // negative gamma is rejected.
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), gamma)), "gamma must be positive"));

    const std::vector<RuntimeValue> points = shortcuts::items_of(points_value);
    const std::size_t n = points.size();
    // Negated once, outside the loops; with gamma 0.5 and s = 25 an entry is exp(-12.5).
    const RuntimeValue neg_gamma = TRY(zv::value_neg(gamma));
    std::vector<RuntimeValue> rows;
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<RuntimeValue> row;
        row.reserve(n);
        for (std::size_t j = 0; j < n; ++j) {
            // Both triangles are computed rather than mirrored; symmetry comes from the identical
            // squared distances, not from copying.
            const RuntimeValue s = TRY(kernel_squared_distance(points[i], points[j]));
            row.push_back(TRY(zv::math_call("exp", TRY(zv::value_mul(neg_gamma, s)))));
        }
        rows.push_back(zv::list_value(std::move(row)));
    }

    // Every ordered pair of distinct points, so each unordered pair counts twice.
    std::vector<RuntimeValue> off_diagonal;
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<RuntimeValue> row = shortcuts::items_of(rows[i]);
        for (std::size_t j = 0; j < n; ++j) {
            if (zv::values_equal(zv::int_value(static_cast<std::int64_t>(i)), zv::int_value(static_cast<std::int64_t>(j))))
                continue;
            off_diagonal.push_back(row[j]);
        }
    }
    // count is n·(n - 1), so three points give 6 entries; since each unordered pair appears twice,
    // the mean equals the mean over unordered pairs.
    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(off_diagonal.size()));
    const RuntimeValue total = TRY(zv::value_fsum(zv::list_value(std::move(off_diagonal))));
    const RuntimeValue mean = TRY(zv::value_truediv(total, count));

    return finalise_outputs(shortcuts::named_dict({{"K", zv::list_value(std::move(rows))}, {"mean_offdiagonal", mean}}));
}

Result<RuntimeValue> ml_polynomial_kernel(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 5));
    const RuntimeValue& gamma = args[2];
    const RuntimeValue& coef0 = args[3];
    const RuntimeValue& degree = args[4];
    const RuntimeValue xs = TRY(read_number_vector("x", args[0], 1));
    const RuntimeValue zs = TRY(read_number_vector("z", args[1], 1));
    TRY_STATUS(require_same_length(xs, zs, "x", "z"));
    TRY_STATUS(require_finite("gamma", gamma));
    TRY_STATUS(require_finite("coef0", coef0));
    bool degree_ok = shortcuts::is_integer_value(degree);
    // Bounds are compared only when degree is a whole number, so a non-integer never reaches
    // value_le; 1 and 10 are both allowed.
    if (degree_ok) degree_ok = TRY(zv::value_le(zv::int_value(1), degree));
    if (degree_ok) degree_ok = TRY(zv::value_le(degree, zv::int_value(10)));
    TRY_STATUS(ensure(degree_ok, "degree must be a whole number from 1 to 10"));

    // gamma, every coordinate and coef0 become exact fractions, so products, sum and base carry no
    // rounding; x = [1, 2], z = [3, 4], gamma 0.5, coef0 1 give dot 11 and base 6.5.
    const RuntimeValue g = TRY(to_fraction(gamma));
    const RuntimeValue pairs = TRY(zv::value_zip(std::vector<RuntimeValue>{xs, zs}));
    std::vector<RuntimeValue> products;
    for (const RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const std::vector<RuntimeValue>& ab = pair.tuple_cell().items;
        products.push_back(TRY(zv::value_mul(TRY(to_fraction(ab[0])), TRY(to_fraction(ab[1])))));
    }
    const RuntimeValue dot = TRY(zv::value_sum(zv::list_value(std::move(products))));
    const RuntimeValue base = TRY(zv::value_add(TRY(zv::value_mul(g, dot)), TRY(to_fraction(coef0))));
    // degree is a whole number, so the power of the fraction stays exact; base 6.5 with degree 2
    // gives 42.25.
    const RuntimeValue kernel = TRY(zv::value_pow(base, degree));
    return finalise_outputs(shortcuts::named_dict({{"kernel", kernel}}));
}

// The input names follow the args indices that the procedure reads.
DispatchEntry ml_rbf_kernel_matrix_entry() {
    return {.key = "ml_rbf_kernel_matrix", .computation = &ml_rbf_kernel_matrix, .inputs = {"X", "gamma"}};
}

DispatchEntry ml_polynomial_kernel_entry() {
    return {.key = "ml_polynomial_kernel",
            .computation = &ml_polynomial_kernel,
            .inputs = {"x", "z", "gamma", "coef0", "degree"}};
}

// Hands the entry, first and args to run_checked unchanged; the polynomial counterpart below does
// the same.
zv::NativeResult ml_rbf_kernel_matrix_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_rbf_kernel_matrix_entry(), std::move(first), args);
}

zv::NativeResult ml_polynomial_kernel_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_polynomial_kernel_entry(), std::move(first), args);
}

}  // namespace orbista
