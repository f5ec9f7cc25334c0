// Readers that look at an answer's values to decide what a figure can show.
#pragma once

#include <optional>
#include <vector>

#include "zv/json/json.hpp"

namespace zv {

// A JSON array of 1 to 40 rows, each an array of finite numbers, the first
// row of 1 to 40 entries and every other row as long; anything else nullopt.
std::optional<std::vector<std::vector<double>>> matrix_from_json(const JsonValue& value);

}  // namespace zv
