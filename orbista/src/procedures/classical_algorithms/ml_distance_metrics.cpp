// Distances and cosine similarity between two vectors, in floats. Every sum is
// the correctly rounded fsum, so the order of the coordinates changes nothing;
// the cosine distance is formed from the unrounded similarity, so two equal
// vectors give 2.22e-16 rather than 0.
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
#include <cmath>
#include <limits>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_distance_metrics_impl {

// Coordinates beyond about 1e154 make a square, a product or a sum leave the
// double range. Left alone, an infinite norm would turn the cosine similarity
// into 0 or NaN and an overflowing sum would surface as a defect; both are
// refused with their cause.
constexpr std::string_view kDistanceOverflow =
    "the vectors are too large in magnitude (a sum of squares or products overflows)";

// An Overflow error of the runtime becomes the rejection above; other errors
// pass unchanged.
Result<RuntimeValue> distance_overflow_checked(Result<RuntimeValue> value) {
    if (!value && value.error().kind == zv::ErrorKind::Overflow) {
        TRY_STATUS(ensure(false, kDistanceOverflow));
    }
    return value;
}

Result<RuntimeValue> distance_fsum(std::vector<RuntimeValue> terms) {
    return distance_overflow_checked(zv::value_fsum(zv::list_value(std::move(terms))));
}

// sqrt(fsum(v * v)). A sum of squares beyond the double range is a norm of
// inf here, so that the zero-vector test still comes first; the caller
// refuses an infinite norm right after it.
Result<RuntimeValue> distance_norm(const std::vector<RuntimeValue>& values) {
    std::vector<RuntimeValue> squares;
    squares.reserve(values.size());
    for (const RuntimeValue& v : values) squares.push_back(TRY(zv::value_mul(v, v)));
    Result<RuntimeValue> sum = zv::value_fsum(zv::list_value(std::move(squares)));
    if (!sum && sum.error().kind == zv::ErrorKind::Overflow) return zv::float_value(std::numeric_limits<double>::infinity());
    return zv::math_call("sqrt", TRY(std::move(sum)));
}

bool distance_is_finite(const RuntimeValue& x) { return !x.is(zv::ValueKind::Float) || std::isfinite(x.as_float()); }

}  // namespace ml_distance_metrics_impl

// Inputs in declared order: x, z. Gives {"euclidean", "manhattan",
// "chebyshev", "cosine_similarity", "cosine_distance"} finished, or a
// rejection: the vector readers for "x" and "z", "x and z must have the same
// length", "cosine similarity needs two non-zero vectors".
Result<RuntimeValue> ml_distance_metrics(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue x = TRY(read_number_vector("x", args[0], 1));
    const RuntimeValue z = TRY(read_number_vector("z", args[1], 1));
    TRY_STATUS(require_same_length(x, z, "x", "z"));
    const std::vector<RuntimeValue> xs = shortcuts::items_of(x);
    const std::vector<RuntimeValue> zs = shortcuts::items_of(z);

    const RuntimeValue norm_x = TRY(ml_distance_metrics_impl::distance_norm(xs));
    const RuntimeValue norm_z = TRY(ml_distance_metrics_impl::distance_norm(zs));
    const RuntimeValue zero = zv::int_value(0);
    bool non_zero = TRY(zv::value_lt(zero, norm_x));
    if (non_zero) non_zero = TRY(zv::value_lt(zero, norm_z));
    TRY_STATUS(ensure(non_zero, "cosine similarity needs two non-zero vectors"));
    TRY_STATUS(ensure(
        ml_distance_metrics_impl::distance_is_finite(norm_x) && ml_distance_metrics_impl::distance_is_finite(norm_z),
        ml_distance_metrics_impl::kDistanceOverflow));

    const std::array<RuntimeValue, 2> sources{x, z};
    const std::vector<RuntimeValue> pairs = shortcuts::items_of(TRY(zv::value_zip(sources)));
    std::vector<RuntimeValue> products;
    std::vector<RuntimeValue> squares;
    std::vector<RuntimeValue> absolutes;
    products.reserve(pairs.size());
    squares.reserve(pairs.size());
    absolutes.reserve(pairs.size());
    const RuntimeValue two = zv::int_value(2);
    for (const RuntimeValue& pair : pairs) {
        const std::vector<RuntimeValue>& ab = pair.tuple_cell().items;
        products.push_back(TRY(zv::value_mul(ab[0], ab[1])));
    }
    const RuntimeValue dot = TRY(ml_distance_metrics_impl::distance_fsum(std::move(products)));
    const RuntimeValue norms = TRY(zv::value_mul(norm_x, norm_z));
    TRY_STATUS(
        ensure(ml_distance_metrics_impl::distance_is_finite(dot) && ml_distance_metrics_impl::distance_is_finite(norms),
               ml_distance_metrics_impl::kDistanceOverflow));
    const RuntimeValue cosine_similarity = TRY(zv::value_truediv(dot, norms));

    for (const RuntimeValue& pair : pairs) {
        const std::vector<RuntimeValue>& ab = pair.tuple_cell().items;
        const RuntimeValue difference = TRY(zv::value_sub(ab[0], ab[1]));
        squares.push_back(TRY(ml_distance_metrics_impl::distance_overflow_checked(zv::value_pow(difference, two))));
    }
    const RuntimeValue euclidean =
        TRY(zv::math_call("sqrt", TRY(ml_distance_metrics_impl::distance_fsum(std::move(squares)))));

    for (const RuntimeValue& pair : pairs) {
        const std::vector<RuntimeValue>& ab = pair.tuple_cell().items;
        absolutes.push_back(TRY(zv::value_abs(TRY(zv::value_sub(ab[0], ab[1])))));
    }
    const RuntimeValue absolute_list = zv::list_value(std::move(absolutes));
    const RuntimeValue manhattan = TRY(ml_distance_metrics_impl::distance_fsum(shortcuts::items_of(absolute_list)));
    const RuntimeValue chebyshev = TRY(zv::value_min_max(std::span<const RuntimeValue>(&absolute_list, 1), true));
    const RuntimeValue cosine_distance = TRY(zv::value_sub(zv::int_value(1), cosine_similarity));

    return finalise_outputs(shortcuts::named_dict({{"euclidean", euclidean},
                                                   {"manhattan", manhattan},
                                                   {"chebyshev", chebyshev},
                                                   {"cosine_similarity", cosine_similarity},
                                                   {"cosine_distance", cosine_distance}}));
}

DispatchEntry ml_distance_metrics_entry() {
    return {.key = "ml_distance_metrics", .computation = &ml_distance_metrics, .inputs = {"x", "z"}};
}

}  // namespace orbista
