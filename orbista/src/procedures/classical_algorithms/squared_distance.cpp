// The squared Euclidean distance kernel: differences squared by the runtime,
// summed by fsum so that the order of the coordinates cannot change the result.
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/work_budget.hpp>

#include <array>
#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

namespace squared_distance_impl {

bool squared_distance_all_floats(const std::vector<zv::RuntimeValue>& xs, const std::vector<zv::RuntimeValue>& ys,
                                 std::size_t pairs) {
    for (std::size_t i = 0; i < pairs; ++i)
        if (!xs[i].is(zv::ValueKind::Float) || !ys[i].is(zv::ValueKind::Float)) return false;
    return true;
}

// The squares of the differences (one work step each) as the runtime forms
// them (Overflow beyond the double range), then their correctly rounded sum;
// coordinate i of either point is x(i) or y(i).
template <class X, class Y>
zv::Result<double> squared_distance_kernel(std::size_t pairs, X x, Y y) {
    TRY_STATUS(zv::work_steps(pairs));
    // Points of up to 16 coordinates keep their squares on the stack.
    std::array<double, 16> few{};
    std::vector<double> many;
    if (pairs > few.size()) many.resize(pairs);
    const std::span<double> squares =
        pairs > few.size() ? std::span<double>(many) : std::span<double>(few.data(), pairs);
    for (std::size_t i = 0; i < pairs; ++i) squares[i] = TRY(zv::float_power(x(i) - y(i), 2.0)).as_float();
    return zv::fsum_doubles(squares);
}

}  // namespace squared_distance_impl

zv::Result<double> squared_distance_of_doubles(std::span<const double> a, std::span<const double> b) {
    return squared_distance_impl::squared_distance_kernel(
        a.size() < b.size() ? a.size() : b.size(), [&](std::size_t i) { return a[i]; },
        [&](std::size_t i) { return b[i]; });
}

zv::Result<zv::RuntimeValue> squared_distance(const zv::RuntimeValue& a, const zv::RuntimeValue& b) {
    // Points of Floats, those of every caller, take the runtime's operations
    // on the doubles themselves, without a runtime value per pair.
    if (a.is(zv::ValueKind::List) && b.is(zv::ValueKind::List)) {
        const std::vector<zv::RuntimeValue> xs = shortcuts::items_of(a);
        const std::vector<zv::RuntimeValue> ys = shortcuts::items_of(b);
        const std::size_t pairs = xs.size() < ys.size() ? xs.size() : ys.size();
        if (squared_distance_impl::squared_distance_all_floats(xs, ys, pairs)) {
            return zv::float_value(TRY(squared_distance_impl::squared_distance_kernel(
                pairs, [&](std::size_t i) { return xs[i].as_float(); }, [&](std::size_t i) { return ys[i].as_float(); })));
        }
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
