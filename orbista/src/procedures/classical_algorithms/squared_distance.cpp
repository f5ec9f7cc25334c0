// The squared Euclidean distance kernel: differences squared by the runtime,
// summed by fsum so that the order of the coordinates cannot change the result.
#include <orbista/procedures/classical_algorithms/squared_distance.hpp>

#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>

#include <array>
#include <utility>
#include <vector>

namespace orbista {

zv::Result<zv::RuntimeValue> squared_distance(const zv::RuntimeValue& a, const zv::RuntimeValue& b) {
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
