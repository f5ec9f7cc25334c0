// The triplet loss, with its Euclidean distances measured in doubles with
// fsum.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/pymath/math_module.hpp>

#include <array>
#include <cstddef>
#include <utility>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_triplet_loss_impl {

// sqrt(fsum((x_i − y_i) ** 2)). Coordinates more than about 1e154 apart
// make a square, or the sum of the squares, leave the double range: the power
// fails with Overflow, the sum likewise, and a difference that itself
// overflowed squares to inf. Each is a property of the input and is refused
// as such, not answered as a defect or as an infinite distance.
Result<RuntimeValue> margin_euclidean_distance(const std::vector<RuntimeValue>& xs, const std::vector<RuntimeValue>& ys) {
    static constexpr std::string_view kTooFar =
        "a squared distance between the embeddings is too large to represent in floating point";
    std::vector<RuntimeValue> squares;
    for (std::size_t i = 0; i < xs.size() && i < ys.size(); ++i) {
        auto square = zv::value_pow(TRY(zv::value_sub(xs[i], ys[i])), zv::int_value(2));
        if (!square && square.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kTooFar));
        squares.push_back(TRY(std::move(square)));
    }
    auto total = zv::value_fsum(zv::list_value(std::move(squares)));
    if (!total && total.error().kind == zv::ErrorKind::Overflow) TRY_STATUS(ensure(false, kTooFar));
    const RuntimeValue sum = TRY(std::move(total));
    TRY_STATUS(ensure(zv::value_truthy(TRY(zv::math_call("isfinite", sum))), kTooFar));
    return zv::math_call("sqrt", sum);
}

}  // namespace ml_triplet_loss_impl

// Inputs: anchor, positive, negative (one length), margin (>= 0). Gives
// {"loss", "d_ap", "d_an"}.
Result<RuntimeValue> ml_triplet_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 4));
    const RuntimeValue& margin = args[3];
    const RuntimeValue a = TRY(read_number_vector("anchor", args[0], 1));
    const RuntimeValue p = TRY(read_number_vector("positive", args[1], 1));
    const RuntimeValue n = TRY(read_number_vector("negative", args[2], 1));
    // len(a) == len(p) == len(n), the negative's length looked at only when
    // the first two agree.
    bool same_length = zv::values_equal(TRY(zv::value_len(a)), TRY(zv::value_len(p)));
    if (same_length) same_length = zv::values_equal(TRY(zv::value_len(p)), TRY(zv::value_len(n)));
    TRY_STATUS(ensure(same_length, "anchor, positive and negative must have the same length"));
    TRY_STATUS(require_finite("margin", margin));
    TRY_STATUS(ensure(TRY(zv::value_le(zv::int_value(0), margin)), "the margin must be >= 0"));

    const std::vector<RuntimeValue> anchor = shortcuts::items_of(a);
    const RuntimeValue d_ap = TRY(ml_triplet_loss_impl::margin_euclidean_distance(anchor, shortcuts::items_of(p)));
    const RuntimeValue d_an = TRY(ml_triplet_loss_impl::margin_euclidean_distance(anchor, shortcuts::items_of(n)));
    const RuntimeValue shifted = TRY(zv::value_add(TRY(zv::value_sub(d_ap, d_an)), margin));
    const std::array<RuntimeValue, 2> pair{zv::float_value(0.0), shifted};
    const RuntimeValue loss = TRY(zv::value_min_max(pair, true));
    return finalise_outputs(shortcuts::named_dict({{"loss", loss}, {"d_ap", d_ap}, {"d_an", d_an}}));
}

DispatchEntry ml_triplet_loss_entry() {
    return {.key = "ml_triplet_loss",
            .computation = &ml_triplet_loss,
            .inputs = {"anchor", "positive", "negative", "margin"}};
}

}  // namespace orbista
