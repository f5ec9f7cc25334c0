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

}  // namespace orbista::attention_matrix
