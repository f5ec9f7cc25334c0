// Multi-head attention with identity projections: the columns split into
// heads, each head a scaled dot-product attention, the head outputs joined
// again.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "attention_matrix.hpp"
#include "float_buffers.hpp"
#include "network_sums.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/value.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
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
    const std::size_t head_width = static_cast<std::size_t>(TRY(zv::value_to_i64(TRY(zv::value_floordiv(width, heads)))));

    // Each head is a scaled dot-product attention over its own columns, and
    // its output is that answer's: finished to 12 significant digits. The
    // head's own sum of outputs is checked as that answer checks it.
    std::vector<double> output(Q.row_count() * d, 0.0);
    for (std::int64_t h = 0; h < head_count; ++h) {
        const attention_matrix::AttentionColumns columns{.start = static_cast<std::size_t>(h) * head_width,
                                                         .width = head_width};
        const attention_matrix::AttentionResult head = TRY(attention_matrix::attend(Q, K, V, columns, columns, false));
        for (std::size_t i = 0; i < Q.row_count(); ++i) {
            for (std::size_t j = 0; j < head_width; ++j) {
                const double entry = head.output[i * head_width + j];
                output[i * d + columns.start + j] = TRY(tidy_output_value(zv::float_value(entry))).as_float();
            }
        }
    }

    const double output_sum = TRY(network::checked_fsum(std::span<const double>(output)));
    return finalise_outputs(shortcuts::named_dict(
        {{"output", float_buffers::float_rows(output, d)}, {"output_sum", zv::float_value(output_sum)}}));
}

DispatchEntry ml_multihead_attention_entry() {
    return {.key = "ml_multihead_attention",
            .computation = &ml_multihead_attention,
            .inputs = {"Q", "K", "V", "heads"}};
}

}  // namespace orbista
