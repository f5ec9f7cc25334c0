// The RBF Gram matrix, K_ij = exp(-gamma ||x_i - x_j||^2), with every
// squared distance an exactly rounded sum so that K is exactly symmetric with
// a unit diagonal.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_rbf_kernel_matrix_impl {

constexpr std::string_view kKernelDistanceOverflow =
    "a squared distance between two points is too large to represent in floating point";

// A runtime result whose Overflow error (a square or a sum beyond the double
// range) becomes the rejection above; any other error passes unchanged.
Result<RuntimeValue> kernel_reject_overflow(Result<RuntimeValue> result) {
    if (!result && result.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kKernelDistanceOverflow));
    return result;
}

// The exactly rounded sum of the squared coordinate differences of two rows
// (the squared_distance kernel: the same subtraction, power and fsum).
Result<RuntimeValue> kernel_squared_distance(const RuntimeValue& p, const RuntimeValue& q) {
    return kernel_reject_overflow(squared_distance(p, q));
}

// The matrix costs n * n * d coordinate differences (and holds n * n
// entries); beyond this many a solve would run for minutes.
constexpr std::size_t kKernelMaxDifferences = 1000000;

bool kernel_size_fits(std::size_t n, std::size_t d) {
    return d == 0 || (n <= kKernelMaxDifferences / d && n * n <= kKernelMaxDifferences / d);
}

}  // namespace ml_rbf_kernel_matrix_impl

// Inputs X, gamma. Gives {"K": rows, "mean_offdiagonal": m} finished, with
// K_ij = exp(-gamma ||x_i - x_j||^2), or a rejection: the matrix reader's for
// "X", "gamma must be a finite number", "gamma must be positive", "the kernel
// matrix is too large (more than 1000000 coordinate differences)", and "a
// squared distance between two points is too large to represent in floating
// point".
Result<RuntimeValue> ml_rbf_kernel_matrix(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue& gamma = args[1];
    const RuntimeValue points_value = TRY(read_matrix("X", args[0], 2, 1));
    TRY_STATUS(require_finite("gamma", gamma));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), gamma)), "gamma must be positive"));

    const std::vector<RuntimeValue> points = shortcuts::items_of(points_value);
    const std::size_t n = points.size();
    TRY_STATUS(ensure(ml_rbf_kernel_matrix_impl::kernel_size_fits(n, shortcuts::items_of(points.front()).size()),
                      "the kernel matrix is too large (more than 1000000 coordinate differences)"));
    const RuntimeValue neg_gamma = TRY(zv::value_neg(gamma));
    std::vector<RuntimeValue> rows;
    rows.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        std::vector<RuntimeValue> row;
        row.reserve(n);
        for (std::size_t j = 0; j < n; ++j) {
            const RuntimeValue s = TRY(ml_rbf_kernel_matrix_impl::kernel_squared_distance(points[i], points[j]));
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
    const RuntimeValue count = zv::int_value(static_cast<std::int64_t>(off_diagonal.size()));
    const RuntimeValue total = TRY(zv::value_fsum(zv::list_value(std::move(off_diagonal))));
    const RuntimeValue mean = TRY(zv::value_truediv(total, count));

    return finalise_outputs(shortcuts::named_dict({{"K", zv::list_value(std::move(rows))}, {"mean_offdiagonal", mean}}));
}

DispatchEntry ml_rbf_kernel_matrix_entry() {
    return {.key = "ml_rbf_kernel_matrix", .computation = &ml_rbf_kernel_matrix, .inputs = {"X", "gamma"}};
}

}  // namespace orbista
