// The Q, K and V matrices of the attention procedures, as read, and the
// attention on their doubles.
#include "attention_matrix.hpp"

#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "network_sums.hpp"

#include <zv/py/compare.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>

namespace orbista::attention_matrix {

using zv::Result;
using zv::RuntimeValue;

// The matrix must have at least one row and one column; any rejection from read_matrix passes
// through unchanged, and the accepted rows are flattened to doubles.
Result<AttentionMatrix> attention_read(std::string_view name, const RuntimeValue& value) {
    return AttentionMatrix{float_buffers::float_matrix_of(TRY(read_matrix(name, value, 1, 1)))};
}

// Both counts become runtime Ints and are compared with values_equal.
bool attention_counts_equal(std::size_t a, std::size_t b) {
    return zv::values_equal(zv::int_value(static_cast<std::int64_t>(a)), zv::int_value(static_cast<std::int64_t>(b)));
}

// Integer division truncates, so the test is exact. For n_q = n_k = 1000, left = 2000000 / 1000 /
// 1000 = 2, so d + d_v may be at most 2. For n_q = n_k = 3, left = 222222, and 9 * 222222 =
// 1999998 stays within the limit.
bool attention_within_budget(std::size_t n_q, std::size_t n_k, std::size_t d, std::size_t d_v) {
    // Each factor is at least 1; dividing keeps the products from overflowing.
    std::size_t left = kAttentionMaxProducts / n_q;
    left /= n_k;
    return d + d_v <= left;
}

Result<AttentionResult> attend(const AttentionMatrix& Q, const AttentionMatrix& K, const AttentionMatrix& V,
                               AttentionColumns key_columns, AttentionColumns value_columns, bool causal) {
    const std::size_t n_q = Q.row_count();
    const std::size_t n_k = K.row_count();
    const std::size_t d = key_columns.width;
    const std::size_t d_v = value_columns.width;
    // 1 / sqrt(d), the square root of the count as a double.
    const double scale = 1.0 / std::sqrt(static_cast<double>(d));

    AttentionResult result;
    // The row is zero-filled first because softmax below writes only the first `seen` weights of
    // each row. The weights of masked keys therefore stay 0.
    result.weights.assign(n_q * n_k, 0.0);
    // One scratch buffer serves both phases. The scores need d products and the outputs need n_k,
    // so it is sized to the larger.
    std::vector<double> products(d > n_k ? d : n_k);
    std::vector<double> scores(n_k);
    for (std::size_t i = 0; i < n_q; ++i) {
        // Under the mask query i sees keys 0 to i only.
        const std::size_t seen = causal ? i + 1 : n_k;
        const double* query = Q.floats.row(i) + key_columns.start;
        for (std::size_t k = 0; k < seen; ++k) {
            const double* key = K.floats.row(k) + key_columns.start;
            for (std::size_t c = 0; c < d; ++c) products[c] = query[c] * key[c];
            // Under the mask, entries of scores past `seen` keep values from an earlier query.
            // They are never read, since softmax gets only the first `seen`.
            scores[k] = TRY(network::checked_fsum(std::span<const double>(products.data(), d))) * scale;
        }
        // Softmax writes directly into row i of the weights, at offset i * n_k. Any failure of its
        // exponentials or of its sum ends the whole attention.
        TRY_STATUS(softmax_into(std::span<const double>(scores.data(), seen),
                                std::span<double>(result.weights.data() + i * n_k, seen)));
    }

    result.output.resize(n_q * d_v);
    for (std::size_t i = 0; i < n_q; ++i) {
        const double* weights = result.weights.data() + i * n_k;
        for (std::size_t j = 0; j < d_v; ++j) {
            const std::size_t column = value_columns.start + j;
            // Every key enters the sum, including masked ones whose weight is 0. For output j, the
            // weights of row i multiply column value_columns.start + j of V.
            for (std::size_t k = 0; k < n_k; ++k) products[k] = weights[k] * V.floats.at(k, column);
            result.output[i * d_v + j] = TRY(network::checked_fsum(std::span<const double>(products.data(), n_k)));
        }
    }
    // The total is one correctly rounded sum over all n_q * d_v outputs. It is not built from
    // per-row partial sums.
    result.output_sum = TRY(network::checked_fsum(std::span<const double>(result.output)));
    return result;
}

}  // namespace orbista::attention_matrix
