// 2-D convolution in the deep-learning convention (cross-correlation, the
// kernel not flipped) of a zero-padded image, exact on the entries' double
// values: as integers over one power of two when they fit in words, else in
// Fractions; each output is rounded once.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>

#include "float_buffers.hpp"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_conv2d_forward_impl {

// A whole number (Bool, Int or BigInt) of at least `least`.
Result<bool> conv2d_whole_at_least(const RuntimeValue& value, std::int64_t least) {
    if (!zv::is_int_like(value)) return false;
    return zv::value_le(zv::int_value(least), value);
}

// Rows of a matrix as read, each row a vector of its entries.
std::vector<std::vector<RuntimeValue>> conv2d_rows(const RuntimeValue& matrix) {
    std::vector<std::vector<RuntimeValue>> rows;
    for (const RuntimeValue& row : shortcuts::items_of(matrix)) rows.push_back(shortcuts::items_of(row));
    return rows;
}

std::int64_t conv2d_count(const RuntimeValue& value) {
    // Only called on values already checked to be small whole numbers or
    // lengths; a BigInt stride saturates (it is then only ever multiplied by 0).
    if (value.is(zv::ValueKind::BigInt)) return std::numeric_limits<std::int64_t>::max();
    if (value.is(zv::ValueKind::Bool)) return value.as_bool() ? 1 : 0;
    return value.as_int();
}

// Nothing bounds the sizes of image and kernel, so a run is kept short here:
// at most this many exact products, oh ow kh kw.
constexpr std::int64_t kConvMaxProducts = 1000000;

// Whether the product of the counts (each at least 1) stays within
// kConvMaxProducts, without overflowing.
bool conv2d_within_budget(std::initializer_list<std::int64_t> counts) {
    std::int64_t left = kConvMaxProducts;
    for (const std::int64_t count : counts) left /= count;
    return left >= 1;
}

// The geometry of one convolution after the checks.
struct Conv2dShape {
    std::int64_t padding;
    std::int64_t stride;
    std::int64_t out_h;
    std::int64_t out_w;
};

// The exact outputs as integers over one power of two: the image's digits
// times the kernel's, summed in 128 bits, each output and their total rounded
// once. Nothing when a digit does not fit in a word, a sum leaves 128 bits or
// a result leaves the doubles: the Fractions then decide (and report it).
std::optional<RuntimeValue> conv2d_word_outputs(const float_buffers::FloatMatrix& image,
                                                const float_buffers::FloatMatrix& kernel, const Conv2dShape& shape) {
    const std::optional<WordScaled> pixels = word_scaled(image.values, 62);
    const std::optional<WordScaled> weights = pixels ? word_scaled(kernel.values, 62) : std::nullopt;
    if (!weights) return std::nullopt;
    const long exponent = pixels->exponent + weights->exponent;
    const auto H = static_cast<std::int64_t>(image.rows);
    const auto W = static_cast<std::int64_t>(image.columns);
    const auto kh = static_cast<std::int64_t>(kernel.rows);
    const auto kw = static_cast<std::int64_t>(kernel.columns);

    std::vector<double> outputs;
    outputs.reserve(static_cast<std::size_t>(shape.out_h * shape.out_w));
    __int128 grand_total = 0;
    for (std::int64_t i = 0; i < shape.out_h; ++i) {
        for (std::int64_t j = 0; j < shape.out_w; ++j) {
            __int128 total = 0;
            for (std::int64_t a = 0; a < kh; ++a) {
                // Padded row i s + a is image row i s + a - p; the zeros of
                // the padding add nothing.
                const std::int64_t r = i * shape.stride + a - shape.padding;
                if (r < 0 || r >= H) continue;
                for (std::int64_t b = 0; b < kw; ++b) {
                    const std::int64_t c = j * shape.stride + b - shape.padding;
                    if (c < 0 || c >= W) continue;
                    const __int128 product = static_cast<__int128>(pixels->digits[static_cast<std::size_t>(r * W + c)]) *
                                             weights->digits[static_cast<std::size_t>(a * kw + b)];
                    if (__builtin_add_overflow(total, product, &total)) return std::nullopt;
                }
            }
            const double output = word_scaled_ratio_to_double(total, exponent, 1);
            if (!std::isfinite(output) || __builtin_add_overflow(grand_total, total, &grand_total)) return std::nullopt;
            outputs.push_back(output);
        }
    }
    const double output_sum = word_scaled_ratio_to_double(grand_total, exponent, 1);
    if (!std::isfinite(output_sum)) return std::nullopt;
    return shortcuts::named_dict({{"output", float_buffers::float_rows(outputs, static_cast<std::size_t>(shape.out_w))},
                                  {"output_sum", zv::float_value(output_sum)}});
}

// The same outputs on the Fractions of the entries, for any finite doubles.
Result<RuntimeValue> conv2d_fraction_outputs(const RuntimeValue& image, const RuntimeValue& kernel,
                                             const Conv2dShape& shape) {
    const std::vector<std::vector<RuntimeValue>> X = conv2d_rows(image);
    const std::vector<std::vector<RuntimeValue>> K = conv2d_rows(kernel);
    const std::int64_t H = static_cast<std::int64_t>(X.size());
    const std::int64_t W = static_cast<std::int64_t>(X.front().size());
    const std::int64_t kh = static_cast<std::int64_t>(K.size());
    const std::int64_t kw = static_cast<std::int64_t>(K.front().size());
    const std::int64_t p = shape.padding;
    const std::int64_t s = shape.stride;
    const std::int64_t oh = shape.out_h;
    const std::int64_t ow = shape.out_w;
    // The padded grid of exact zeros, the image's exact values inside.
    const RuntimeValue zero_cell = zv::list_value({TRY(zv::value_fraction(zv::int_value(0)))});
    const RuntimeValue padded_width = zv::int_value(W + 2 * p);
    std::vector<std::vector<RuntimeValue>> P;
    P.reserve(static_cast<std::size_t>(H + 2 * p));
    for (std::int64_t r = 0; r < H + 2 * p; ++r) P.push_back(shortcuts::items_of(TRY(zv::value_mul(zero_cell, padded_width))));
    for (std::int64_t i = 0; i < H; ++i) {
        for (std::int64_t j = 0; j < W; ++j) {
            P[static_cast<std::size_t>(i + p)][static_cast<std::size_t>(j + p)] =
                TRY(to_fraction(X[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)]));
        }
    }
    std::vector<std::vector<RuntimeValue>> Kf;
    for (const std::vector<RuntimeValue>& row : K) {
        std::vector<RuntimeValue> exact;
        for (const RuntimeValue& entry : row) exact.push_back(TRY(to_fraction(entry)));
        Kf.push_back(std::move(exact));
    }

    std::vector<RuntimeValue> rows;
    std::vector<RuntimeValue> row_sums;
    rows.reserve(static_cast<std::size_t>(oh));
    for (std::int64_t i = 0; i < oh; ++i) {
        std::vector<RuntimeValue> row;
        row.reserve(static_cast<std::size_t>(ow));
        for (std::int64_t j = 0; j < ow; ++j) {
            std::vector<RuntimeValue> products;
            products.reserve(static_cast<std::size_t>(kh * kw));
            for (std::int64_t a = 0; a < kh; ++a) {
                const std::vector<RuntimeValue>& grid_row = P[static_cast<std::size_t>(i * s + a)];
                for (std::int64_t b = 0; b < kw; ++b) {
                    products.push_back(TRY(zv::value_mul(grid_row[static_cast<std::size_t>(j * s + b)],
                                                         Kf[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)])));
                }
            }
            row.push_back(TRY(zv::value_sum(zv::list_value(std::move(products)))));
        }
        RuntimeValue row_value = zv::list_value(std::move(row));
        row_sums.push_back(TRY(zv::value_sum(row_value)));
        rows.push_back(std::move(row_value));
    }
    const RuntimeValue output_sum = TRY(zv::value_sum(zv::list_value(std::move(row_sums))));
    return shortcuts::named_dict({{"output", zv::list_value(std::move(rows))}, {"output_sum", output_sum}});
}

}  // namespace ml_conv2d_forward_impl

// Inputs in declared order: image, kernel, stride, padding. Gives
// {"output": [[...]], "output_sum": s} finished, or a rejection.
Result<RuntimeValue> ml_conv2d_forward(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& stride = args[2];
    const RuntimeValue& padding = args[3];

    const RuntimeValue image = TRY(read_matrix("image", args[0], 1, 1));
    const RuntimeValue kernel = TRY(read_matrix("kernel", args[1], 1, 1));
    const float_buffers::FloatMatrix X = float_buffers::float_matrix_of(image);
    const float_buffers::FloatMatrix K = float_buffers::float_matrix_of(kernel);
    TRY_STATUS(
        ensure(TRY(ml_conv2d_forward_impl::conv2d_whole_at_least(stride, 1)), "stride must be a whole number >= 1"));
    TRY_STATUS(
        ensure(TRY(ml_conv2d_forward_impl::conv2d_whole_at_least(padding, 0)), "padding must be a whole number >= 0"));
    TRY_STATUS(ensure(TRY(zv::value_le(padding, zv::int_value(100))), "padding must be at most 100"));

    const auto H = static_cast<std::int64_t>(X.rows);
    const auto W = static_cast<std::int64_t>(X.columns);
    const auto kh = static_cast<std::int64_t>(K.rows);
    const auto kw = static_cast<std::int64_t>(K.columns);
    const std::int64_t p = ml_conv2d_forward_impl::conv2d_count(padding);
    TRY_STATUS(ensure(kh <= H + 2 * p && kw <= W + 2 * p, "the kernel is larger than the padded image"));

    const RuntimeValue one = zv::int_value(1);
    const std::int64_t oh = ml_conv2d_forward_impl::conv2d_count(
        TRY(zv::value_add(TRY(zv::value_floordiv(zv::int_value(H + 2 * p - kh), stride)), one)));
    const std::int64_t ow = ml_conv2d_forward_impl::conv2d_count(
        TRY(zv::value_add(TRY(zv::value_floordiv(zv::int_value(W + 2 * p - kw), stride)), one)));
    TRY_STATUS(ensure(ml_conv2d_forward_impl::conv2d_within_budget({oh, ow, kh, kw}),
                      "the convolution is too large (more than 1000000 products)"));

    // i * s stays within the padded grid: with s beyond the room left there
    // is one window only, at i = 0.
    const ml_conv2d_forward_impl::Conv2dShape shape{
        .padding = p, .stride = ml_conv2d_forward_impl::conv2d_count(stride), .out_h = oh, .out_w = ow};
    if (std::optional<RuntimeValue> outputs = ml_conv2d_forward_impl::conv2d_word_outputs(X, K, shape)) {
        return finalise_outputs(*outputs);
    }
    return finalise_outputs(TRY(ml_conv2d_forward_impl::conv2d_fraction_outputs(image, kernel, shape)));
}

DispatchEntry ml_conv2d_forward_entry() {
    return {.key = "ml_conv2d_forward",
            .computation = &ml_conv2d_forward,
            .inputs = {"image", "kernel", "stride", "padding"}};
}

}  // namespace orbista
