// Principal component analysis: exact centring and sample covariance (one
// rounding per covariance entry), the cyclic Jacobi eigen-decomposition, the
// variances in descending order with their shares, the first direction with
// its largest-magnitude entry positive, and the scores on it.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/dimensionality_reduction/jacobi_eigen.hpp>

#include <zv/bignum/bignum.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_pca_impl {

// With every covariance entry at most this large, the sum of the squares of
// all 64 entries of an 8 × 8 matrix stays far below the largest double, and a
// rotation keeps that sum.
constexpr double kPcaLargestCovariance = 1e150;
// Below this, the squares that the eigen-solver's stop test sums fall among
// the subnormal doubles or to zero, and the test would end the decomposition
// before it begins: covariances whose largest entry is positive but smaller
// are refused, as the ones beyond the upper bound are.
constexpr double kPcaSmallestCovariance = 1e-150;

// The sample covariance and the centred data, each entry the exact value
// rounded once: with the column sums T_j, the deviation x_rj - m_j is
// D_rj 2^e_j / n for D_rj = n M_rj - T_j, and
// C_ij = (sum over r of D_ri D_rj) 2^(e_i + e_j) / (n^2 (n - 1)).
struct PcaCentring {
    std::vector<double> covariance;  // d x d, row-major
    std::vector<double> deviations;  // n x d, row-major
};

// On machine words: nothing when a digit, sum or product does not fit.
std::optional<PcaCentring> pca_word_centring(const std::vector<double>& read_columns, std::size_t n, std::size_t d) {
    using Wide = __int128;
    // n^2 (n - 1) in one word.
    if (n >= (std::size_t{1} << 20)) return std::nullopt;
    std::vector<WordScaled> columns;
    columns.reserve(d);
    for (std::size_t j = 0; j < d; ++j) {
        std::optional<WordScaled> scaled = word_scaled(std::span<const double>(read_columns).subspan(j * n, n), 62);
        if (!scaled) return std::nullopt;
        columns.push_back(std::move(*scaled));
    }
    const auto count = static_cast<Wide>(n);
    std::vector<Wide> deviations(n * d);
    for (std::size_t j = 0; j < d; ++j) {
        Wide total = 0;
        for (const std::int64_t digit : columns[j].digits) total += digit;
        for (std::size_t r = 0; r < n; ++r) deviations[r * d + j] = count * columns[j].digits[r] - total;
    }
    const auto divisor = static_cast<std::uint64_t>(n * n * (n - 1));
    PcaCentring centring{std::vector<double>(d * d), std::vector<double>(n * d)};
    for (std::size_t i = 0; i < d; ++i) {
        for (std::size_t j = i; j < d; ++j) {
            Wide sum = 0;
            for (std::size_t r = 0; r < n; ++r) {
                Wide product = 0;
                if (__builtin_mul_overflow(deviations[r * d + i], deviations[r * d + j], &product) ||
                    __builtin_add_overflow(sum, product, &sum))
                    return std::nullopt;
            }
            centring.covariance[i * d + j] = centring.covariance[j * d + i] =
                word_scaled_ratio_to_double(sum, columns[i].exponent + columns[j].exponent, divisor);
        }
    }
    for (std::size_t r = 0; r < n; ++r) {
        for (std::size_t k = 0; k < d; ++k) {
            centring.deviations[r * d + k] =
                word_scaled_ratio_to_double(deviations[r * d + k], columns[k].exponent, static_cast<std::uint64_t>(n));
        }
    }
    return centring;
}

// The same values on big integers.
PcaCentring pca_big_centring(const std::vector<double>& read_columns, std::size_t n, std::size_t d) {
    std::vector<BinaryScaled> columns;
    columns.reserve(d);
    for (std::size_t j = 0; j < d; ++j)
        columns.push_back(binary_scaled(std::span<const double>(read_columns).subspan(j * n, n)));
    const zv::BigInteger count(static_cast<unsigned long>(n));
    std::vector<std::vector<zv::BigInteger>> deviations(n, std::vector<zv::BigInteger>(d));
    for (std::size_t j = 0; j < d; ++j) {
        zv::BigInteger total = 0;
        for (const zv::BigInteger& digit : columns[j].digits) total += digit;
        for (std::size_t r = 0; r < n; ++r) deviations[r][j] = count * columns[j].digits[r] - total;
    }
    const zv::BigInteger divisor = count * count * zv::BigInteger(static_cast<unsigned long>(n - 1));
    PcaCentring centring{std::vector<double>(d * d), std::vector<double>(n * d)};
    for (std::size_t i = 0; i < d; ++i) {
        for (std::size_t j = i; j < d; ++j) {
            zv::BigInteger sum = 0;
            for (std::size_t r = 0; r < n; ++r) sum += deviations[r][i] * deviations[r][j];
            centring.covariance[i * d + j] = centring.covariance[j * d + i] =
                scaled_ratio_to_double(sum, columns[i].exponent + columns[j].exponent, divisor);
        }
    }
    for (std::size_t r = 0; r < n; ++r)
        for (std::size_t k = 0; k < d; ++k)
            centring.deviations[r * d + k] = scaled_ratio_to_double(deviations[r][k], columns[k].exponent, count);
    return centring;
}

// The component indices by descending eigenvalue, equal ones in index
// order: the stable sort by the key -eigenvalue (a sort counts no steps).
std::array<std::size_t, 8> pca_component_order(const JacobiDecomposition& decomposition) {
    std::array<std::size_t, 8> order{};
    for (std::size_t k = 0; k < decomposition.order; ++k) order[k] = k;
    std::stable_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(decomposition.order),
                     [&](std::size_t a, std::size_t b) {
                         return -decomposition.eigenvalues[a] < -decomposition.eigenvalues[b];
                     });
    return order;
}

// orient_component on doubles: the entry of largest magnitude (the lowest
// such index) made positive by negating every entry, with a counted step
// for each comparison of the maximum and for the sign test.
zv::Status pca_orient(std::vector<double>& v) {
    TRY_STATUS(zv::work_steps(v.size()));
    std::size_t best = 0;
    for (std::size_t i = 1; i < v.size(); ++i)
        if (std::fabs(v[best]) < std::fabs(v[i])) best = i;
    if (v[best] < 0.0)
        for (double& entry : v) entry = -entry;
    return {};
}

}  // namespace ml_pca_impl

// Inputs in declared order: X. Gives {"explained_variance", "explained_variance_ratio", "component_1", "scores_1"}
// finished, or a rejection.
Result<RuntimeValue> ml_pca(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue matrix = TRY(read_matrix("X", args[0], 3, 1));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(matrix);
    const std::size_t n = rows.size();
    const std::size_t d = rows.front().list_cell().items.size();
    const RuntimeValue n_value = zv::int_value(static_cast<std::int64_t>(n));
    const RuntimeValue d_value = zv::int_value(static_cast<std::int64_t>(d));
    TRY_STATUS(ensure(TRY(zv::value_lt(d_value, n_value)), "PCA here needs more samples than features"));
    TRY_STATUS(ensure(TRY(zv::value_le(d_value, zv::int_value(8))), "at most 8 features"));

    // Exact centring and covariance, each entry rounded once. The work steps
    // are those of the additions, subtractions, products and quotients of
    // the same steps on Fractions.
    TRY_STATUS(zv::work_steps(static_cast<std::uint64_t>(d * (n + 1) + n * d + d * d * (2 * n + 1))));
    // Column by column: column j is entries j * n .. j * n + n - 1.
    std::vector<double> read_columns(d * n);
    for (std::size_t r = 0; r < n; ++r) {
        const std::vector<RuntimeValue>& row_entries = rows[r].list_cell().items;
        for (std::size_t j = 0; j < d; ++j) read_columns[j * n + r] = row_entries[j].as_float();
    }
    std::optional<ml_pca_impl::PcaCentring> word_centring = ml_pca_impl::pca_word_centring(read_columns, n, d);
    const ml_pca_impl::PcaCentring centring =
        word_centring ? std::move(*word_centring) : ml_pca_impl::pca_big_centring(read_columns, n, d);
    double largest_entry = 0.0;
    for (const double entry : centring.covariance) {
        // The eigen-solver squares and sums entries; below this bound
        // nothing it forms can leave the double range (one comparison, a
        // counted step, per entry).
        TRY_STATUS(zv::work_step());
        TRY_STATUS(ensure(std::fabs(entry) <= ml_pca_impl::kPcaLargestCovariance,
                          "the variances of X are too large to decompose"));
        largest_entry = std::max(largest_entry, std::fabs(entry));
    }
    // All zero is left to the rank check, which names it.
    TRY_STATUS(ensure(largest_entry == 0.0 || largest_entry >= ml_pca_impl::kPcaSmallestCovariance,
                      "the variances of X are too small to decompose"));

    const std::optional<JacobiDecomposition> decomposition = TRY(jacobi_eigen_of_doubles(centring.covariance, d));
    if (!decomposition) return zv::type_error("the checked covariance is a small matrix of moderate doubles");
    const std::array<std::size_t, 8> order = ml_pca_impl::pca_component_order(*decomposition);
    std::vector<double> variances(d);
    for (std::size_t k = 0; k < d; ++k) variances[k] = decomposition->eigenvalues[order[k]];

    // Counted steps as the runtime counts them: each product, difference and
    // comparison one.
    const double largest = variances.front();
    TRY_STATUS(zv::work_steps(2));
    TRY_STATUS(ensure(1e-10 * largest < variances.back(),
                      "the data are rank-deficient: a component's variance is zero to rounding"));
    if (d > 1) {
        TRY_STATUS(zv::work_steps(3));
        TRY_STATUS(ensure(1e-6 * largest < largest - variances[1],
                          "the two largest variances are equal: the first component is not unique"));
    }

    std::vector<double> direction_entries(d);
    for (std::size_t k = 0; k < d; ++k) direction_entries[k] = decomposition->vectors[k * d + order.front()];
    TRY_STATUS(ml_pca_impl::pca_orient(direction_entries));
    const double total = TRY(exact_sum(variances));

    // Each term is a product of two doubles, added by the correctly rounded
    // sum.
    std::vector<double> scores;
    scores.reserve(n);
    std::vector<double> terms(d, 0.0);
    for (std::size_t r = 0; r < n; ++r) {
        // Each exact deviation is rounded once before the product.
        for (std::size_t k = 0; k < d; ++k) terms[k] = centring.deviations[r * d + k] * direction_entries[k];
        scores.push_back(TRY(exact_sum(terms)));
    }
    std::vector<RuntimeValue> ratios;
    ratios.reserve(d);
    const RuntimeValue total_value = zv::float_value(total);
    for (const double variance : variances) ratios.push_back(TRY(zv::value_truediv(zv::float_value(variance), total_value)));

    return finalise_outputs(shortcuts::named_dict({
        {"explained_variance", zv::float_list_value(variances)},
        {"explained_variance_ratio", zv::list_value(std::move(ratios))},
        {"component_1", zv::float_list_value(direction_entries)},
        {"scores_1", zv::float_list_value(scores)},
    }));
}

DispatchEntry ml_pca_entry() {
    return {.key = "ml_pca", .computation = &ml_pca, .inputs = {"X"}};
}

}  // namespace orbista
