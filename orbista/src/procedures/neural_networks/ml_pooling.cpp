// Max and average pooling with a square window and a stride, no padding.
// Maxima and means are exact: the maxima compare the entries' doubles, the
// means sum them as integers over one power of two and round once. Entries
// too far apart for words take the Fractions of the entries, each window read
// by one function value made after the checks.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/value_call.hpp>

#include "float_buffers.hpp"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_pooling_impl {

// size and stride: whole numbers (Bool, Int or BigInt) of at least 1, tested
// left to right.
Result<bool> pooling_sizes_valid(const RuntimeValue& size, const RuntimeValue& stride) {
    const RuntimeValue one = zv::int_value(1);
    if (!zv::is_int_like(size) || !TRY(zv::value_le(one, size))) return false;
    if (!zv::is_int_like(stride)) return false;
    return zv::value_le(one, stride);
}

// The window function: pool_window(i, j) gives the size x size entries of
// the window at row i and column j, row by row, as exact Fractions (for the
// means of entries too far apart for words). It holds its own references to
// size, the matrix and stride.
RuntimeValue pooling_window_function(RuntimeValue size, RuntimeValue matrix, RuntimeValue stride) {
    return zv::function_value([size, matrix, stride](std::span<const RuntimeValue> ij) -> Result<RuntimeValue> {
        if (ij.size() != 2) return zv::type_error("pool_window takes 2 arguments");
        const std::int64_t k = TRY(zv::value_to_i64(size));
        const RuntimeValue row_start = TRY(zv::value_mul(ij[0], stride));
        const RuntimeValue column_start = TRY(zv::value_mul(ij[1], stride));
        std::vector<RuntimeValue> window;
        window.reserve(static_cast<std::size_t>(k * k));
        for (std::int64_t a = 0; a < k; ++a) {
            const RuntimeValue row = TRY(zv::value_getitem(matrix, TRY(zv::value_add(row_start, zv::int_value(a)))));
            for (std::int64_t b = 0; b < k; ++b) {
                const RuntimeValue entry = TRY(zv::value_getitem(row, TRY(zv::value_add(column_start, zv::int_value(b)))));
                window.push_back(TRY(to_fraction(entry)));
            }
        }
        return zv::list_value(std::move(window));
    });
}

// out = (length - size) // stride + 1, a count of at least 1 after the checks.
Result<std::int64_t> pooling_output_count(const RuntimeValue& length, const RuntimeValue& size,
                                          const RuntimeValue& stride) {
    const RuntimeValue room = TRY(zv::value_sub(length, size));
    return zv::value_to_i64(TRY(zv::value_add(TRY(zv::value_floordiv(room, stride)), zv::int_value(1))));
}

// The stride as a count: a BigInt stride leaves one window each way, at 0,
// so it is only ever multiplied by 0 and saturates.
Result<std::int64_t> pooling_stride(const RuntimeValue& stride) {
    if (stride.is(zv::ValueKind::BigInt)) return std::numeric_limits<std::int64_t>::max();
    return zv::value_to_i64(stride);
}

// Nothing bounds the size of X, so a run is kept short here: the windows
// hold at most this many entries together, out_h out_w size^2.
constexpr std::int64_t kPoolingMaxEntries = 1000000;

// Whether out_h out_w size^2 (each factor at least 1) stays within
// kPoolingMaxEntries, without overflowing.
bool pooling_within_budget(std::int64_t out_h, std::int64_t out_w, std::int64_t size) {
    return kPoolingMaxEntries / out_h / out_w / size / size >= 1;
}

// The windows of the fast path: row-major doubles of X and the geometry.
struct PoolingGrid {
    float_buffers::FloatMatrix X;
    std::int64_t out_h;
    std::int64_t out_w;
    std::int64_t size;
    std::int64_t stride;
};

// max(): the first of equal maxima; equal entries are the same value, so the
// double of the window's largest entry is the Fraction's.
RuntimeValue pooling_maxima(const PoolingGrid& grid) {
    std::vector<double> maxima;
    maxima.reserve(static_cast<std::size_t>(grid.out_h * grid.out_w));
    for (std::int64_t i = 0; i < grid.out_h; ++i) {
        for (std::int64_t j = 0; j < grid.out_w; ++j) {
            double largest = grid.X.at(static_cast<std::size_t>(i * grid.stride), static_cast<std::size_t>(j * grid.stride));
            for (std::int64_t a = 0; a < grid.size; ++a) {
                const double* row = grid.X.row(static_cast<std::size_t>(i * grid.stride + a)) + j * grid.stride;
                for (std::int64_t b = 0; b < grid.size; ++b) {
                    if (largest < row[b]) largest = row[b];
                }
            }
            maxima.push_back(largest);
        }
    }
    return float_buffers::float_rows(maxima, static_cast<std::size_t>(grid.out_w));
}

// The exact window means as integers over one power of two, each rounded
// once: nothing when an entry's digit does not fit in a word, which the
// Fractions then decide.
std::optional<RuntimeValue> pooling_word_means(const PoolingGrid& grid) {
    // 62-bit digits: a window of at most 2^20 of them sums far within 128 bits.
    const std::optional<WordScaled> words = word_scaled(grid.X.values, 62);
    if (!words) return std::nullopt;
    const auto area = static_cast<std::uint64_t>(grid.size * grid.size);
    const std::size_t columns = grid.X.columns;
    std::vector<double> means;
    means.reserve(static_cast<std::size_t>(grid.out_h * grid.out_w));
    for (std::int64_t i = 0; i < grid.out_h; ++i) {
        for (std::int64_t j = 0; j < grid.out_w; ++j) {
            __int128 total = 0;
            for (std::int64_t a = 0; a < grid.size; ++a) {
                const std::int64_t* row =
                    words->digits.data() + static_cast<std::size_t>(i * grid.stride + a) * columns + j * grid.stride;
                for (std::int64_t b = 0; b < grid.size; ++b) total += row[b];
            }
            means.push_back(word_scaled_ratio_to_double(total, words->exponent, area));
        }
    }
    return float_buffers::float_rows(means, static_cast<std::size_t>(grid.out_w));
}

}  // namespace ml_pooling_impl

// Inputs in declared order: X, size, stride. Gives {"max_pool", "avg_pool"}
// finished, or a rejection.
Result<RuntimeValue> ml_pooling(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& size = args[1];
    const RuntimeValue& stride = args[2];

    const RuntimeValue M = TRY(read_matrix("X", args[0], 1, 1));
    TRY_STATUS(
        ensure(TRY(ml_pooling_impl::pooling_sizes_valid(size, stride)), "size and stride must be whole numbers >= 1"));
    const RuntimeValue H = TRY(zv::value_len(M));
    const RuntimeValue W = TRY(zv::value_len(TRY(zv::value_getitem(M, zv::int_value(0)))));
    const bool fits = TRY(zv::value_le(size, H)) && TRY(zv::value_le(size, W));
    TRY_STATUS(ensure(fits, "the pooling window is larger than the input"));

    const std::int64_t out_h = TRY(ml_pooling_impl::pooling_output_count(H, size, stride));
    const std::int64_t out_w = TRY(ml_pooling_impl::pooling_output_count(W, size, stride));
    TRY_STATUS(ensure(ml_pooling_impl::pooling_within_budget(out_h, out_w, TRY(zv::value_to_i64(size))),
                      "the pooling is too large (more than 1000000 window entries)"));
    // The fields are computed before the record, in the same order: a TRY that
    // returns from inside a braced list would leave the matrix undestroyed.
    float_buffers::FloatMatrix X = float_buffers::float_matrix_of(M);
    const std::int64_t window = TRY(zv::value_to_i64(size));
    const std::int64_t step = TRY(ml_pooling_impl::pooling_stride(stride));
    const ml_pooling_impl::PoolingGrid grid{.X = std::move(X),
                                            .out_h = out_h,
                                            .out_w = out_w,
                                            .size = window,
                                            .stride = step};
    const RuntimeValue maxima = ml_pooling_impl::pooling_maxima(grid);
    if (std::optional<RuntimeValue> means = ml_pooling_impl::pooling_word_means(grid)) {
        return finalise_outputs(shortcuts::named_dict({{"max_pool", maxima}, {"avg_pool", std::move(*means)}}));
    }
    const RuntimeValue pool_window = ml_pooling_impl::pooling_window_function(size, M, stride);
    auto window_at = [&](std::int64_t i, std::int64_t j) -> Result<RuntimeValue> {
        const std::array<RuntimeValue, 2> ij{zv::int_value(i), zv::int_value(j)};
        return zv::value_call(pool_window, ij);
    };

    const RuntimeValue area = TRY(zv::value_mul(size, size));
    std::vector<RuntimeValue> mean_rows;
    for (std::int64_t i = 0; i < out_h; ++i) {
        std::vector<RuntimeValue> row;
        for (std::int64_t j = 0; j < out_w; ++j) {
            const RuntimeValue total = TRY(zv::value_sum(TRY(window_at(i, j))));
            row.push_back(TRY(zv::value_truediv(total, area)));
        }
        mean_rows.push_back(zv::list_value(std::move(row)));
    }
    return finalise_outputs(shortcuts::named_dict(
        {{"max_pool", maxima}, {"avg_pool", zv::list_value(std::move(mean_rows))}}));
}

DispatchEntry ml_pooling_entry() {
    return {.key = "ml_pooling", .computation = &ml_pooling, .inputs = {"X", "size", "stride"}};
}

}  // namespace orbista
