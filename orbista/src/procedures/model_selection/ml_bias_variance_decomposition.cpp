// Bias-variance decomposition of the predictions of several models at the
// same points. Exact sums make expected_mse equal bias_squared + variance
// exactly; it is still computed from its own sum, and each of the three is
// rounded on its own. The sums run on integers over one power of two.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/linear_models/linear_model_support.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <gmp.h>

#include <cstddef>
#include <span>
#include <vector>

namespace orbista {

using linear_support::Row;
using linear_support::Rows;
using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: P, f. Gives {"bias_squared", "variance",
// "expected_mse"} finished, or a rejection (kind Value).
Result<RuntimeValue> ml_bias_variance_decomposition(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue Pm = TRY(read_matrix("P", args[0], 2, 1));
    const RuntimeValue fm = TRY(read_number_vector("f", args[1], 1));
    const RuntimeValue first_row = TRY(zv::value_getitem(Pm, zv::int_value(0)));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(fm)), TRY(zv::value_len(first_row))),
                      "f needs one true value per column of P"));

    // All values as integers over one power of two 2^e: with the column sums
    // S_j, mean_j = S_j·2^e / m and every square below is an integer times
    // 2^(2e) over a power of m.
    const Rows P = linear_support::rows_of(Pm);
    const Row f = shortcuts::items_of(fm);
    const std::size_t m = P.size();
    const std::size_t n = f.size();
    std::vector<double> values;
    values.reserve(m * n + n);
    for (const Row& row : P) {
        for (std::size_t j = 0; j < n; ++j) values.push_back(row[j].as_float());
    }
    for (const RuntimeValue& target : f) values.push_back(target.as_float());
    const BinaryScaled scaled = binary_scaled(values);
    const std::vector<zv::BigInteger>& a = scaled.digits;
    const std::span<const zv::BigInteger> c(a.data() + m * n, n);

    // The work of the same steps on Fractions: per column its mean, the
    // bias term, two differences per row, two sums and two means; then the
    // three sums over the columns and their means.
    TRY_STATUS(zv::work_steps(n * (5 * m + 7) + 3));
    zv::BigInteger bias_total, spread_total, miss_total, S, t;
    for (std::size_t j = 0; j < n; ++j) {
        S = 0;
        for (std::size_t i = 0; i < m; ++i) S += a[i * n + j];
        mpz_mul_ui(t.get_mpz_t(), c[j].get_mpz_t(), static_cast<unsigned long>(m));
        t = S - t;
        mpz_addmul(bias_total.get_mpz_t(), t.get_mpz_t(), t.get_mpz_t());
        for (std::size_t i = 0; i < m; ++i) {
            mpz_mul_ui(t.get_mpz_t(), a[i * n + j].get_mpz_t(), static_cast<unsigned long>(m));
            t -= S;
            mpz_addmul(spread_total.get_mpz_t(), t.get_mpz_t(), t.get_mpz_t());
            t = a[i * n + j] - c[j];
            mpz_addmul(miss_total.get_mpz_t(), t.get_mpz_t(), t.get_mpz_t());
        }
    }
    const zv::BigInteger rows_count(static_cast<unsigned long>(m));
    const zv::BigInteger columns_count(static_cast<unsigned long>(n));
    const long e2 = 2 * scaled.exponent;
    const RuntimeValue bias_squared =
        zv::fraction_value(scaled_ratio(bias_total, e2, rows_count * rows_count * columns_count));
    const RuntimeValue variance =
        zv::fraction_value(scaled_ratio(spread_total, e2, rows_count * rows_count * rows_count * columns_count));
    const RuntimeValue expected_mse = zv::fraction_value(scaled_ratio(miss_total, e2, rows_count * columns_count));

    return finalise_outputs(shortcuts::named_dict(
        {{"bias_squared", bias_squared}, {"variance", variance}, {"expected_mse", expected_mse}}));
}

DispatchEntry ml_bias_variance_decomposition_entry() {
    return {.key = "ml_bias_variance_decomposition", .computation = &ml_bias_variance_decomposition, .inputs = {"P", "f"}};
}

}  // namespace orbista
