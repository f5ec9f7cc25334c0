// The Calinski-Harabasz index (B / W)·(n − K)/(K − 1) with the between-cluster
// dispersion B = Σ n_k ‖c_k − μ‖² and the within-cluster dispersion
// W = Σ ‖x − c_k‖², in exact rational arithmetic on the input doubles.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_calinski_harabasz_index_impl {

// x * 2^shift for shift >= 0.
zv::BigInteger calinski_harabasz_shifted(const zv::BigInteger& x, long shift) {
    zv::BigInteger shifted;
    mpz_mul_2exp(shifted.get_mpz_t(), x.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
    return shifted;
}

}  // namespace ml_calinski_harabasz_index_impl

// Inputs in declared order: X, labels. Gives {"calinski_harabasz", "between", "within"} finished, or a
// rejection.
Result<RuntimeValue> ml_calinski_harabasz_index(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue read = TRY(read_cluster_labels(args[0], args[1]));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(read.tuple_cell().items[0]);
    const RuntimeValue& labels = read.tuple_cell().items[1];
    const std::vector<RuntimeValue> label_items = shortcuts::items_of(labels);
    const std::size_t n = rows.size();
    const RuntimeValue n_value = zv::int_value(static_cast<std::int64_t>(n));
    const std::vector<RuntimeValue> clusters =
        shortcuts::items_of(TRY(zv::value_sorted(TRY(zv::set_from_iterable(labels)), false)));
    const RuntimeValue k = zv::int_value(static_cast<std::int64_t>(clusters.size()));
    bool count_ok = TRY(zv::value_le(zv::int_value(2), k));
    if (count_ok) count_ok = TRY(zv::value_le(k, TRY(zv::value_sub(n_value, zv::int_value(1)))));
    TRY_STATUS(ensure(count_ok, "the Calinski-Harabasz index needs between 2 and n - 1 clusters"));

    // Exact dispersions: each column as big integers over one power of two
    // (x_rj = M_rj 2^e_j), with T_j the sum of a column and T_kj, n_k the
    // sum and size of cluster k. A centroid minus the overall mean is then
    // (n T_kj - n_k T_j) 2^e_j / (n_k n) and a member minus its centroid
    // (n_k M_rj - T_kj) 2^e_j / n_k, so that
    //   B = sum over k of (sum over j of (n T_kj - n_k T_j)^2 4^e_j) / (n_k n^2),
    //   W = sum over k of (sum over j, r of (n_k M_rj - T_kj)^2 4^e_j) / n_k^2,
    // the values the same steps on Fractions give. The work steps are those of
    // the additions, subtractions, products and quotients of those steps.
    const std::size_t d = shortcuts::items_of(rows.front()).size();
    TRY_STATUS(zv::work_steps(static_cast<std::uint64_t>(d * (n + 1) + 3 * d * n + n + clusters.size() * (3 * d + 3))));
    std::vector<std::vector<double>> read_columns(d);
    for (const RuntimeValue& row : rows) {
        const std::vector<RuntimeValue> row_entries = shortcuts::items_of(row);
        for (std::size_t j = 0; j < d; ++j) read_columns[j].push_back(row_entries[j].as_float());
    }
    std::vector<BinaryScaled> columns;
    columns.reserve(d);
    long lowest_exponent = 0;
    for (std::size_t j = 0; j < d; ++j) {
        columns.push_back(binary_scaled(read_columns[j]));
        if (j == 0 || columns[j].exponent < lowest_exponent) lowest_exponent = columns[j].exponent;
    }
    std::vector<zv::BigInteger> totals(d);
    for (std::size_t j = 0; j < d; ++j)
        for (const zv::BigInteger& digit : columns[j].digits) totals[j] += digit;
    const zv::BigInteger count(static_cast<unsigned long>(n));

    zv::ExactRational between_sum = 0;
    zv::ExactRational within_sum = 0;
    for (const RuntimeValue& cluster : clusters) {
        std::vector<std::size_t> members;
        for (std::size_t i = 0; i < n; ++i)
            if (zv::values_equal(label_items[i], cluster)) members.push_back(i);
        const zv::BigInteger size(static_cast<unsigned long>(members.size()));
        zv::BigInteger between_digits = 0;
        zv::BigInteger within_digits = 0;
        for (std::size_t j = 0; j < d; ++j) {
            const long shift = 2 * (columns[j].exponent - lowest_exponent);
            zv::BigInteger cluster_total = 0;
            for (std::size_t i : members) cluster_total += columns[j].digits[i];
            const zv::BigInteger gap = count * cluster_total - size * totals[j];
            between_digits += ml_calinski_harabasz_index_impl::calinski_harabasz_shifted(gap * gap, shift);
            zv::BigInteger spread = 0;
            for (std::size_t i : members) {
                const zv::BigInteger offset = size * columns[j].digits[i] - cluster_total;
                spread += offset * offset;
            }
            within_digits += ml_calinski_harabasz_index_impl::calinski_harabasz_shifted(spread, shift);
        }
        between_sum += scaled_ratio(between_digits, 2 * lowest_exponent, size * count * count);
        within_sum += scaled_ratio(within_digits, 2 * lowest_exponent, size * size);
    }
    const RuntimeValue between = zv::fraction_value(std::move(between_sum));
    const RuntimeValue within = zv::fraction_value(std::move(within_sum));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), within)), "the within-cluster dispersion is 0"));

    const RuntimeValue scale = TRY(zv::value_fraction(TRY(zv::value_sub(n_value, k)),
                                                      TRY(zv::value_sub(k, zv::int_value(1)))));
    const RuntimeValue index = TRY(zv::value_mul(TRY(zv::value_truediv(between, within)), scale));
    return finalise_outputs(
        shortcuts::named_dict({{"calinski_harabasz", index}, {"between", between}, {"within", within}}));
}

DispatchEntry ml_calinski_harabasz_index_entry() {
    return {.key = "ml_calinski_harabasz_index", .computation = &ml_calinski_harabasz_index, .inputs = {"X", "labels"}};
}

}  // namespace orbista
