// Multi-head attention with identity projections: the columns split into
// heads, each head a scaled dot-product attention, the head outputs joined
// again.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "attention_matrix.hpp"
#include "network_sums.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

// Inputs in declared order: Q, K, V, heads. Gives {"output", "output_sum"}
// finished, or a rejection (also one passed on from a head's attention).
Result<RuntimeValue> ml_multihead_attention(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& heads = args[3];
    const attention_matrix::AttentionMatrix Q = TRY(attention_matrix::attention_read("Q", args[0]));
    const attention_matrix::AttentionMatrix K = TRY(attention_matrix::attention_read("K", args[1]));
    const attention_matrix::AttentionMatrix V = TRY(attention_matrix::attention_read("V", args[2]));

    const std::size_t d = Q.column_count();
    TRY_STATUS(ensure(attention_matrix::attention_counts_equal(K.column_count(), d) &&
                          attention_matrix::attention_counts_equal(V.column_count(), d),
                      "Q, K and V need the same width (the model dimension)"));
    TRY_STATUS(ensure(attention_matrix::attention_counts_equal(K.row_count(), V.row_count()),
                      "K and V need the same number of rows"));
    const RuntimeValue width = zv::int_value(static_cast<std::int64_t>(d));
    bool divides = zv::is_int_like(heads) && TRY(zv::value_le(zv::int_value(1), heads));
    divides = divides && zv::values_equal(TRY(zv::value_mod(width, heads)), zv::int_value(0));
    TRY_STATUS(ensure(divides, "the model dimension must be divisible by the number of heads"));
    // The heads together do the work of one attention over the whole width.
    TRY_STATUS(ensure(attention_matrix::attention_within_budget(Q.row_count(), K.row_count(), d, d),
                      attention_matrix::kAttentionTooLarge));

    // heads divides d, so it is at most d and fits in 64 bits.
    const std::int64_t head_count = TRY(zv::value_to_i64(heads));
    const std::int64_t head_width = TRY(zv::value_to_i64(TRY(zv::value_floordiv(width, heads))));

    std::vector<RuntimeValue> output_rows;
    output_rows.reserve(Q.row_count());
    const RuntimeValue zero_row = zv::list_value({zv::float_value(0.0)});
    for (std::size_t i = 0; i < Q.row_count(); ++i) output_rows.push_back(TRY(zv::value_mul(zero_row, width)));

    auto head_columns = [](const attention_matrix::AttentionMatrix& matrix, std::int64_t start,
                           std::int64_t stop) -> Result<RuntimeValue> {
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
        const RuntimeValue head = TRY(ml_scaled_dot_product_attention(
            {TRY(head_columns(Q, start, stop)), TRY(head_columns(K, start, stop)), TRY(head_columns(V, start, stop)),
             zv::bool_value(false)}));
        const std::vector<RuntimeValue> head_rows =
            shortcuts::items_of(TRY(zv::value_getitem(head, zv::str_value("output"))));
        for (std::size_t i = 0; i < output_rows.size(); ++i) {
            TRY_STATUS(zv::value_setslice(output_rows[i], start, stop, head_rows[i]));
        }
    }

    std::vector<RuntimeValue> all_entries;
    for (const RuntimeValue& row : output_rows) {
        for (const RuntimeValue& entry : shortcuts::items_of(row)) all_entries.push_back(entry);
    }
    const RuntimeValue output_sum = TRY(network::checked_fsum(zv::list_value(std::move(all_entries))));
    return finalise_outputs(
        shortcuts::named_dict({{"output", zv::list_value(std::move(output_rows))}, {"output_sum", output_sum}}));
}

DispatchEntry ml_multihead_attention_entry() {
    return {.key = "ml_multihead_attention",
            .computation = &ml_multihead_attention,
            .inputs = {"Q", "K", "V", "heads"}};
}

}  // namespace orbista
