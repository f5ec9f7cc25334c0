// The Q, K and V matrices of the attention procedures, as read, with their
// row and column counts (private to the neural networks).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <string_view>
#include <vector>

namespace orbista::attention_matrix {

// The matrices as read, with their row and column counts.
struct AttentionMatrix {
    std::vector<std::vector<zv::RuntimeValue>> rows;
    zv::RuntimeValue value;  // the list of rows read_matrix returned

    std::size_t row_count() const { return rows.size(); }
    std::size_t column_count() const { return rows.front().size(); }
};

// read_matrix of the input called `name` (at least one row and one column),
// with its rows unpacked.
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

}  // namespace orbista::attention_matrix
