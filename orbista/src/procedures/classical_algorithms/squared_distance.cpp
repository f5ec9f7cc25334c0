// The squared Euclidean distance kernel: differences squared by the runtime,
// summed by fsum so that the order of the coordinates cannot change the result.
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/work_budget.hpp>

#include <array>
#include <cstddef>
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

// Points of Floats, those of every caller, take the runtime's operations on
// the doubles themselves: the difference (one work step each) and its square
// as the runtime forms them (Overflow beyond the double range), then the same
// correctly rounded sum, without a runtime value per pair.
zv::Result<zv::RuntimeValue> squared_distance_of_floats(const std::vector<zv::RuntimeValue>& xs,
                                                        const std::vector<zv::RuntimeValue>& ys, std::size_t pairs) {
    TRY_STATUS(zv::work_steps(pairs));
    std::vector<double> squares;
    squares.reserve(pairs);
    for (std::size_t i = 0; i < pairs; ++i)
        squares.push_back(TRY(zv::float_power(xs[i].as_float() - ys[i].as_float(), 2.0)).as_float());
    return zv::float_value(TRY(zv::fsum_doubles(squares)));
}

}  // namespace squared_distance_impl

zv::Result<zv::RuntimeValue> squared_distance(const zv::RuntimeValue& a, const zv::RuntimeValue& b) {
    if (a.is(zv::ValueKind::List) && b.is(zv::ValueKind::List)) {
        const std::vector<zv::RuntimeValue> xs = shortcuts::items_of(a);
        const std::vector<zv::RuntimeValue> ys = shortcuts::items_of(b);
        const std::size_t pairs = xs.size() < ys.size() ? xs.size() : ys.size();
        if (squared_distance_impl::squared_distance_all_floats(xs, ys, pairs))
            return squared_distance_impl::squared_distance_of_floats(xs, ys, pairs);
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
