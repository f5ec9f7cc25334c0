// The text of one answer value inside an explanation paragraph.
#pragma once

#include <optional>
#include <string>

#include "zv/json/json.hpp"

namespace zv {

// The text of one value in an explanation: booleans "yes"/"no", integers as
// written ("-0" as "0"), other numbers with 6 significant digits, strings
// unchanged, arrays "[a, b]", {"re", "im"} objects "1 - 2i", other objects
// "{k: v}". nullopt for null, and for a container holding a value without text.
std::optional<std::string> explanation_value_text(const JsonValue& value);

}  // namespace zv
