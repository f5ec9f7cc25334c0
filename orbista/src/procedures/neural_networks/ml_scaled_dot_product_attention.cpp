// Scaled dot-product attention. Scores are correctly rounded dot products
// times 1/sqrt(d); each row of weights is the softmax kernel of its
// (unmasked) scores; every output entry is a correctly rounded weighted sum
// of a column of V.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "attention_matrix.hpp"
#include "float_buffers.hpp"

#include <zv/py/value.hpp>

#include <cstddef>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: Q, K, V, causal. Gives {"weights", "output",
// "output_sum"} finished, or a rejection.
Result<RuntimeValue> ml_scaled_dot_product_attention(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const attention_matrix::AttentionMatrix Q = TRY(attention_matrix::attention_read("Q", args[0]));
    const attention_matrix::AttentionMatrix K = TRY(attention_matrix::attention_read("K", args[1]));
    const attention_matrix::AttentionMatrix V = TRY(attention_matrix::attention_read("V", args[2]));
    const bool causal = zv::value_truthy(args[3]);

    TRY_STATUS(ensure(attention_matrix::attention_counts_equal(Q.column_count(), K.column_count()),
                      "Q and K need the same number of columns (the key dimension)"));
    TRY_STATUS(ensure(attention_matrix::attention_counts_equal(K.row_count(), V.row_count()),
                      "K and V need the same number of rows"));
    if (causal) {
        TRY_STATUS(ensure(attention_matrix::attention_counts_equal(Q.row_count(), K.row_count()),
                          "a causal mask needs as many queries as keys"));
    }

    const std::size_t n_q = Q.row_count();
    const std::size_t n_k = K.row_count();
    const std::size_t d = Q.column_count();
    const std::size_t d_v = V.column_count();
    TRY_STATUS(ensure(attention_matrix::attention_within_budget(n_q, n_k, d, d_v), attention_matrix::kAttentionTooLarge));

    const attention_matrix::AttentionResult attention =
        TRY(attention_matrix::attend(Q, K, V, {.start = 0, .width = d}, {.start = 0, .width = d_v}, causal));
    return finalise_outputs(shortcuts::named_dict({{"weights", float_buffers::float_rows(attention.weights, n_k)},
                                                   {"output", float_buffers::float_rows(attention.output, d_v)},
                                                   {"output_sum", zv::float_value(attention.output_sum)}}));
}

DispatchEntry ml_scaled_dot_product_attention_entry() {
    return {.key = "ml_scaled_dot_product_attention",
            .computation = &ml_scaled_dot_product_attention,
            .inputs = {"Q", "K", "V", "causal"}};
}

}  // namespace orbista
