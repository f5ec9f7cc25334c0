// Scaled dot-product attention. Scores are correctly rounded dot products
// times 1/sqrt(d); each row of weights is the softmax kernel of its
// (unmasked) scores; every output entry is a correctly rounded weighted sum
// of a column of V.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/neural_networks/activations.hpp>

#include "attention_matrix.hpp"
#include "network_sums.hpp"

#include <zv/py/arith.hpp>
#include <zv/pymath/math_module.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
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
    const RuntimeValue root = TRY(zv::math_call("sqrt", zv::int_value(static_cast<std::int64_t>(d))));
    const RuntimeValue scale = TRY(zv::value_truediv(zv::int_value(1), root));

    std::vector<std::vector<RuntimeValue>> weights;
    weights.reserve(n_q);
    for (std::size_t i = 0; i < n_q; ++i) {
        // Under the mask query i sees keys 0 to i only.
        const std::size_t seen = causal ? i + 1 : n_k;
        std::vector<RuntimeValue> scores;
        scores.reserve(seen);
        for (std::size_t k = 0; k < seen; ++k) {
            std::vector<RuntimeValue> products;
            products.reserve(d);
            for (std::size_t c = 0; c < d; ++c) products.push_back(TRY(zv::value_mul(Q.rows[i][c], K.rows[k][c])));
            const RuntimeValue dot = TRY(network::checked_fsum(zv::list_value(std::move(products))));
            scores.push_back(TRY(zv::value_mul(dot, scale)));
        }
        std::vector<RuntimeValue> row = shortcuts::items_of(TRY(softmax(zv::list_value(std::move(scores)))));
        row.resize(n_k, zv::float_value(0.0));
        weights.push_back(std::move(row));
    }

    std::vector<RuntimeValue> output_rows;
    std::vector<RuntimeValue> all_entries;
    output_rows.reserve(n_q);
    for (std::size_t i = 0; i < n_q; ++i) {
        std::vector<RuntimeValue> row;
        row.reserve(d_v);
        for (std::size_t j = 0; j < d_v; ++j) {
            std::vector<RuntimeValue> products;
            products.reserve(n_k);
            for (std::size_t k = 0; k < n_k; ++k) products.push_back(TRY(zv::value_mul(weights[i][k], V.rows[k][j])));
            row.push_back(TRY(network::checked_fsum(zv::list_value(std::move(products)))));
        }
        all_entries.insert(all_entries.end(), row.begin(), row.end());
        output_rows.push_back(zv::list_value(std::move(row)));
    }
    const RuntimeValue output_sum = TRY(network::checked_fsum(zv::list_value(std::move(all_entries))));

    std::vector<RuntimeValue> weight_rows;
    weight_rows.reserve(n_q);
    for (std::vector<RuntimeValue>& row : weights) weight_rows.push_back(zv::list_value(std::move(row)));
    return finalise_outputs(shortcuts::named_dict({{"weights", zv::list_value(std::move(weight_rows))},
                                                   {"output", zv::list_value(std::move(output_rows))},
                                                   {"output_sum", output_sum}}));
}

DispatchEntry ml_scaled_dot_product_attention_entry() {
    return {.key = "ml_scaled_dot_product_attention",
            .computation = &ml_scaled_dot_product_attention,
            .inputs = {"Q", "K", "V", "causal"}};
}

}  // namespace orbista
