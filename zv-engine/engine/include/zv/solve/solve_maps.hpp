// The per-request maps of solve: the text recorded for every input read, with
// its insert helper, and the SI rows of an answer (the SI values themselves
// are the formulas' symbol values).
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zv/base/text_hash.hpp"
#include "zv/formula/symbol_values.hpp"

namespace zv {

// Input name to the text read for it.
using InputTextMap = std::unordered_map<std::string, std::string, TransparentTextHash, std::equal_to<>>;

// Replaces the text of a name already present; gives the replaced text.
std::optional<std::string> insert_text_value(InputTextMap& map, std::string name, std::string text);

// (name, value) in the order of `order`. Every name of the order list is
// expected in the map; one that is not gives NaN rather than a crash.
std::vector<std::pair<std::string, double>> si_rows(std::span<const std::string> order, const ValueMap& map);

}  // namespace zv
