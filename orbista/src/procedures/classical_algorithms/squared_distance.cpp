// The squared Euclidean distance kernel: differences squared by the runtime,
// summed by fsum so that the order of the coordinates cannot change the result.
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

namespace squared_distance_impl {

// The Floats of a List, or nullopt when it holds anything else.
std::optional<std::vector<double>> squared_distance_floats(const zv::RuntimeValue& v) {
    if (!v.is(zv::ValueKind::List)) return std::nullopt;
    std::vector<double> xs;
    for (const zv::RuntimeValue& x : shortcuts::items_of(v)) {
        if (!x.is(zv::ValueKind::Float)) return std::nullopt;
        xs.push_back(x.as_float());
    }
    return xs;
}

}  // namespace squared_distance_impl

zv::Result<zv::RuntimeValue> squared_distance(const zv::RuntimeValue& a, const zv::RuntimeValue& b) {
    // Two lists of Floats, as the readers make them: the same subtraction,
    // float power and fsum without a runtime tuple per coordinate.
    const std::optional<std::vector<double>> p = squared_distance_impl::squared_distance_floats(a);
    const std::optional<std::vector<double>> q = p ? squared_distance_impl::squared_distance_floats(b) : std::nullopt;
    if (p && q) {
        std::vector<zv::RuntimeValue> squares;
        const std::size_t pairs = std::min(p->size(), q->size());
        squares.reserve(pairs);
        for (std::size_t i = 0; i < pairs; ++i) {
            TRY_STATUS(zv::work_step());
            squares.push_back(TRY(zv::float_power((*p)[i] - (*q)[i], 2.0)));
        }
        // fsum of at most two terms is their sum, one correctly rounded
        // addition, with fsum's Overflow when two finite terms leave the range.
        if (pairs == 0) return zv::float_value(0.0);
        if (pairs == 1) return squares[0];
        if (pairs == 2) {
            const double a = squares[0].as_float();
            const double b = squares[1].as_float();
            const double sum = a + b;
            if (std::isfinite(a) && std::isfinite(b) && std::isinf(sum)) return zv::overflow_error();
            return zv::float_value(sum);
        }
        return zv::value_fsum(zv::list_value(std::move(squares)));
    }
    const std::array<zv::RuntimeValue, 2> pair_sources{a, b};
    const zv::RuntimeValue pairs = TRY(zv::value_zip(pair_sources));
    const zv::RuntimeValue two = zv::int_value(2);
    std::vector<zv::RuntimeValue> squares;
    for (const zv::RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const std::vector<zv::RuntimeValue>& coordinates = pair.tuple_cell().items;
        const zv::RuntimeValue difference = TRY(zv::value_sub(coordinates[0], coordinates[1]));
        squares.push_back(TRY(zv::value_pow(difference, two)));
    }
    return zv::value_fsum(zv::list_value(std::move(squares)));
}

}  // namespace orbista
