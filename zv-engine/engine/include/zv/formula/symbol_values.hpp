// The values formulas are evaluated over: the SI value of every input or
// symbol a request has read, by name.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>

#include "zv/base/text_hash.hpp"

namespace zv {

// Input or symbol name to SI value.
using ValueMap = std::unordered_map<std::string, double, TransparentTextHash, std::equal_to<>>;

// Replaces the value of a name already present (the entry keeps its key).
void insert_si_value(ValueMap& map, std::string name, double value);
bool value_map_contains(const ValueMap& map, std::string_view name);

}  // namespace zv
