// The Q, K and V matrices of the attention procedures, as read.
#include "attention_matrix.hpp"

#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>

#include <cstddef>
#include <cstdint>

namespace orbista::attention_matrix {

using zv::Result;
using zv::RuntimeValue;

Result<AttentionMatrix> attention_read(std::string_view name, const RuntimeValue& value) {
    AttentionMatrix matrix;
    matrix.value = TRY(read_matrix(name, value, 1, 1));
    for (const RuntimeValue& row : shortcuts::items_of(matrix.value)) matrix.rows.push_back(shortcuts::items_of(row));
    return matrix;
}

bool attention_counts_equal(std::size_t a, std::size_t b) {
    return zv::values_equal(zv::int_value(static_cast<std::int64_t>(a)), zv::int_value(static_cast<std::int64_t>(b)));
}

bool attention_within_budget(std::size_t n_q, std::size_t n_k, std::size_t d, std::size_t d_v) {
    // Each factor is at least 1; dividing keeps the products from overflowing.
    std::size_t left = kAttentionMaxProducts / n_q;
    left /= n_k;
    return d + d_v <= left;
}

}  // namespace orbista::attention_matrix
