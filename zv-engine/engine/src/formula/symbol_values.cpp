// The SI values of symbols by name.
#include "zv/formula/symbol_values.hpp"

#include <utility>

namespace zv {

void insert_si_value(ValueMap& map, std::string name, double value) {
    map.insert_or_assign(std::move(name), value);
}

bool value_map_contains(const ValueMap& map, std::string_view name) { return map.find(name) != map.end(); }

}  // namespace zv
