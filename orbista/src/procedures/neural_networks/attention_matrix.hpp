// The Q, K and V matrices of the attention procedures, as read, and the one
// attention kernel both procedures run on their doubles (private to the
// neural networks).
#pragma once

#include "float_buffers.hpp"

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <string_view>
#include <vector>

namespace orbista::attention_matrix {

// The matrices as read, with their row and column counts.
struct AttentionMatrix {
    float_buffers::FloatMatrix floats;

    std::size_t row_count() const { return floats.rows; }
    std::size_t column_count() const { return floats.columns; }
};

// read_matrix of the input called `name` (at least one row and one column),
// as doubles.
zv::Result<AttentionMatrix> attention_read(std::string_view name, const zv::RuntimeValue& value);

// Runtime lengths compared as the runtime compares them.
bool attention_counts_equal(std::size_t a, std::size_t b);

// Nothing bounds the sizes of the three matrices, so a run is kept short here:
// the scores and the weighted sums take at most this many products,
// n_q n_k (d + d_v) for the whole attention.
inline constexpr std::size_t kAttentionMaxProducts = 2000000;
inline constexpr std::string_view kAttentionTooLarge = "the attention is too large (more than 2000000 products)";

// Whether n_q n_k (d + d_v) stays within kAttentionMaxProducts (no overflow).
bool attention_within_budget(std::size_t n_q, std::size_t n_k, std::size_t d, std::size_t d_v);

// The columns [start, start + width) of Q and K and of V that one attention
// reads (the whole widths, or one head's share).
struct AttentionColumns {
    std::size_t start = 0;
    std::size_t width = 0;
};

// softmax(Q K^T / sqrt(d)) V over the given columns, the checks made: the
// n_q x n_k weights (zeros where the causal mask hides a key), the n_q x d_v
// outputs, and their correctly rounded sum. Each dot product and each output
// is one correctly rounded sum; any of them, or the total, that leaves the
// range of doubles is the sum's rejection.
struct AttentionResult {
    std::vector<double> weights;
    std::vector<double> output;
    double output_sum = 0.0;
};
zv::Result<AttentionResult> attend(const AttentionMatrix& Q, const AttentionMatrix& K, const AttentionMatrix& V,
                                   AttentionColumns key_columns, AttentionColumns value_columns, bool causal);

}  // namespace orbista::attention_matrix
