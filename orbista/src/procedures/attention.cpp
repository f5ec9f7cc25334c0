// Scaled dot-product attention and multi-head attention with identity
// projections. Scores are correctly rounded dot products times 1/sqrt(d);
// each row of weights is the softmax kernel of its (unmasked) scores; every
// output entry is a correctly rounded weighted sum of a column of V.
#include <orbista/procedures/attention.hpp>

#include <orbista/framework/checked_run.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/procedures/activations.hpp>

#include "network_sums.hpp"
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

// The matrices as read, with their row and column counts.
struct AttentionMatrix {
    // Each row's items, unpacked once so that entries can be indexed as rows[i][c].
    std::vector<std::vector<RuntimeValue>> rows;
    RuntimeValue value;  // the list of rows read_matrix returned

    std::size_t row_count() const { return rows.size(); }
    // Takes the width from the first row, so at least one row is needed for front() to be defined.
    std::size_t column_count() const { return rows.front().size(); }
};

// Keeps both the list that read_matrix returned, which multi-head slicing works on, and its
// unpacked rows, which the score and output loops index.
Result<AttentionMatrix> attention_read(std::string_view name, const RuntimeValue& value) {
    AttentionMatrix matrix;
    matrix.value = TRY(read_matrix(name, value, 1, 1));
    for (const RuntimeValue& row : shortcuts::items_of(matrix.value)) matrix.rows.push_back(shortcuts::items_of(row));
    return matrix;
}

// Runtime lengths compared as the runtime compares them.
bool attention_counts_equal(std::size_t a, std::size_t b) {
    return zv::values_equal(zv::int_value(static_cast<std::int64_t>(a)), zv::int_value(static_cast<std::int64_t>(b)));
}

}  // namespace

// Weights are built row by row, then the output entries, then one sum over all outputs. With Q of
// size n_q×d, K of size n_k×d and V of size n_k×d_v, the weights come out n_q×n_k and the output
// n_q×d_v.
Result<RuntimeValue> ml_scaled_dot_product_attention(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const AttentionMatrix Q = TRY(attention_read("Q", args[0]));
    const AttentionMatrix K = TRY(attention_read("K", args[1]));
    const AttentionMatrix V = TRY(attention_read("V", args[2]));
    // Any truthy value turns the causal mask on.
    const bool causal = zv::value_truthy(args[3]);

    TRY_STATUS(ensure(attention_counts_equal(Q.column_count(), K.column_count()),
                      "Q and K need the same number of columns (the key dimension)"));
    TRY_STATUS(ensure(attention_counts_equal(K.row_count(), V.row_count()), "K and V need the same number of rows"));
    // Only the causal case needs n_q = n_k, because query i reads keys 0 to i and each row is
    // later padded to n_k.
    if (causal) {
        TRY_STATUS(ensure(attention_counts_equal(Q.row_count(), K.row_count()),
                          "a causal mask needs as many queries as keys"));
    }

    const std::size_t n_q = Q.row_count();
    const std::size_t n_k = K.row_count();
    const std::size_t d = Q.column_count();
    const std::size_t d_v = V.column_count();
    // For d = 4 the root is 2.0 and the scale is 0.5. The scale is computed once and multiplies
    // every dot product.
    const RuntimeValue root = TRY(zv::math_call("sqrt", zv::int_value(static_cast<std::int64_t>(d))));
    const RuntimeValue scale = TRY(zv::value_truediv(zv::int_value(1), root));

    std::vector<std::vector<RuntimeValue>> weights;
    weights.reserve(n_q);
    for (std::size_t i = 0; i < n_q; ++i) {
        // Under the mask query i sees keys 0 to i only.
        const std::size_t seen = causal ? i + 1 : n_k;
        std::vector<RuntimeValue> scores;
        scores.reserve(seen);
        // Each score is the fsum of d products, multiplied by the scale afterwards, so the dot
        // product itself is rounded only once.
        for (std::size_t k = 0; k < seen; ++k) {
            std::vector<RuntimeValue> products;
            products.reserve(d);
            for (std::size_t c = 0; c < d; ++c) products.push_back(TRY(zv::value_mul(Q.rows[i][c], K.rows[k][c])));
            const RuntimeValue dot = TRY(network::checked_fsum(zv::list_value(std::move(products))));
            scores.push_back(TRY(zv::value_mul(dot, scale)));
        }
        // The softmax covers only the seen keys, and resize appends 0.0 for the masked ones. With
        // a causal mask and n_k = 3, row 0 is its single softmax weight followed by two 0.0
        // entries.
        std::vector<RuntimeValue> row = shortcuts::items_of(TRY(softmax(zv::list_value(std::move(scores)))));
        row.resize(n_k, zv::float_value(0.0));
        weights.push_back(std::move(row));
    }

    std::vector<RuntimeValue> output_rows;
    std::vector<RuntimeValue> all_entries;
    output_rows.reserve(n_q);
    // output[i][j] is the fsum over k of weights[i][k]·V[k][j], so a masked key contributes a zero
    // term.
    for (std::size_t i = 0; i < n_q; ++i) {
        std::vector<RuntimeValue> row;
        row.reserve(d_v);
        for (std::size_t j = 0; j < d_v; ++j) {
            std::vector<RuntimeValue> products;
            products.reserve(n_k);
            for (std::size_t k = 0; k < n_k; ++k) products.push_back(TRY(zv::value_mul(weights[i][k], V.rows[k][j])));
            row.push_back(TRY(network::checked_fsum(zv::list_value(std::move(products)))));
        }
        // Entries are copied before the row is moved away, so output_sum is a single fsum over all
        // n_q·d_v entries rather than a sum of row sums.
        all_entries.insert(all_entries.end(), row.begin(), row.end());
        output_rows.push_back(zv::list_value(std::move(row)));
    }
    const RuntimeValue output_sum = TRY(network::checked_fsum(zv::list_value(std::move(all_entries))));

    std::vector<RuntimeValue> weight_rows;
    weight_rows.reserve(n_q);
    // The weight rows are moved, so weights must not be read after this loop.
    for (std::vector<RuntimeValue>& row : weights) weight_rows.push_back(zv::list_value(std::move(row)));
    return finalise_outputs(shortcuts::named_dict({{"weights", zv::list_value(std::move(weight_rows))},
                                                   {"output", zv::list_value(std::move(output_rows))},
                                                   {"output_sum", output_sum}}));
}

// Splits the model dimension d into heads equal column blocks and runs unmasked single-head
// attention on each block. Each head's output is written into the same columns of a zero-filled
// output.
Result<RuntimeValue> ml_multihead_attention(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& heads = args[3];
    const AttentionMatrix Q = TRY(attention_read("Q", args[0]));
    const AttentionMatrix K = TRY(attention_read("K", args[1]));
    const AttentionMatrix V = TRY(attention_read("V", args[2]));

    const std::size_t d = Q.column_count();
    TRY_STATUS(ensure(attention_counts_equal(K.column_count(), d) && attention_counts_equal(V.column_count(), d),
                      "Q, K and V need the same width (the model dimension)"));
    TRY_STATUS(ensure(attention_counts_equal(K.row_count(), V.row_count()), "K and V need the same number of rows"));
    const RuntimeValue width = zv::int_value(static_cast<std::int64_t>(d));
    // heads must be an integer of at least 1 that divides d. Because of short-circuiting,
    // value_mod is reached only when heads ≥ 1, so a zero divisor never gets to it.
    bool divides = shortcuts::is_integer_value(heads) && TRY(zv::value_le(zv::int_value(1), heads));
    divides = divides && zv::values_equal(TRY(zv::value_mod(width, heads)), zv::int_value(0));
    TRY_STATUS(ensure(divides, "the model dimension must be divisible by the number of heads"));

    // heads divides d, so it is at most d and fits in 64 bits.
    const std::int64_t head_count = TRY(zv::value_to_i64(heads));
    // For example, d = 6 and heads = 3 give head_width 2 and the column blocks [0,2), [2,4) and
    // [4,6).
    const std::int64_t head_width = TRY(zv::value_to_i64(TRY(zv::value_floordiv(width, heads))));

    std::vector<RuntimeValue> output_rows;
    output_rows.reserve(Q.row_count());
    // Each query gets its own row from a separate value_mul of [0.0] by width, which makes width
    // zeros.
    const RuntimeValue zero_row = zv::list_value({zv::float_value(0.0)});
    for (std::size_t i = 0; i < Q.row_count(); ++i) output_rows.push_back(TRY(zv::value_mul(zero_row, width)));

    // Slices columns [start, stop) of every row of the read list, which gives this head's
    // submatrix.
    auto head_columns = [](const AttentionMatrix& matrix, std::int64_t start, std::int64_t stop) -> Result<RuntimeValue> {
        std::vector<RuntimeValue> rows;
        rows.reserve(matrix.row_count());
        for (const RuntimeValue& row : shortcuts::items_of(matrix.value)) {
            rows.push_back(TRY(zv::value_slice(row, start, stop, std::nullopt)));
        }
        return zv::list_value(std::move(rows));
    };
    for (std::int64_t h = 0; h < head_count; ++h) {
        const std::int64_t start = h * head_width;
        const std::int64_t stop = start + head_width;
        // The single-head procedure runs with causal false on width-head_width blocks, so each
        // head's scale is 1/sqrt(head_width) rather than 1/sqrt(d). Its weights are not used.
        const RuntimeValue head = TRY(ml_scaled_dot_product_attention(
            {TRY(head_columns(Q, start, stop)), TRY(head_columns(K, start, stop)), TRY(head_columns(V, start, stop)),
             zv::bool_value(false)}));
        const std::vector<RuntimeValue> head_rows =
            shortcuts::items_of(TRY(zv::value_getitem(head, zv::str_value("output"))));
        // Head rows line up with output rows because every head keeps Q's row count. Each slice
        // assignment replaces exactly head_width zeros.
        for (std::size_t i = 0; i < output_rows.size(); ++i) {
            TRY_STATUS(zv::value_setslice(output_rows[i], start, stop, head_rows[i]));
        }
    }

    // All entries are flattened so that output_sum is one fsum over the whole output.
    std::vector<RuntimeValue> all_entries;
    for (const RuntimeValue& row : output_rows) {
        for (const RuntimeValue& entry : shortcuts::items_of(row)) all_entries.push_back(entry);
    }
    const RuntimeValue output_sum = TRY(network::checked_fsum(zv::list_value(std::move(all_entries))));
    return finalise_outputs(
        shortcuts::named_dict({{"output", zv::list_value(std::move(output_rows))}, {"output_sum", output_sum}}));
}

// The order of the input names matches args indices 0 to 3.
DispatchEntry ml_scaled_dot_product_attention_entry() {
    return {.key = "ml_scaled_dot_product_attention",
            .computation = &ml_scaled_dot_product_attention,
            .inputs = {"Q", "K", "V", "causal"}};
}

// Passes the entry, the first result and the argument map to run_checked.
zv::NativeResult ml_scaled_dot_product_attention_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_scaled_dot_product_attention_entry(), std::move(first), args);
}

// The input order matches args indices 0 to 3, with heads last.
DispatchEntry ml_multihead_attention_entry() {
    return {.key = "ml_multihead_attention",
            .computation = &ml_multihead_attention,
            .inputs = {"Q", "K", "V", "heads"}};
}

// Same wrapping as the single-head entry.
zv::NativeResult ml_multihead_attention_checked(Result<RuntimeValue> first, const zv::ArgMap& args) {
    return run_checked(ml_multihead_attention_entry(), std::move(first), args);
}

}  // namespace orbista
