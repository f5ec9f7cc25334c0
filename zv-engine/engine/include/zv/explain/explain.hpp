// Explanation paragraphs: a template whose placeholders {in:name},
// {out:name}, {val:name} and {unit:name} are filled from an answer document
// {"inputs": {name: {"value", "unit"}}, "outputs": {...}}. A template gives a
// paragraph only when every placeholder in it fills.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "zv/json/json.hpp"

namespace zv {

// The filled template, or nullopt when any placeholder cannot be filled.
// Text that does not form a placeholder ("{", "{foo:x}", "{in:1x}") is
// copied unchanged.
std::optional<std::string> fill_explanation(std::string_view template_text, const JsonValue& answer_document);

// The text of one value in an explanation: booleans "yes"/"no", integers as
// written ("-0" as "0"), other numbers with 6 significant digits, strings
// unchanged, arrays "[a, b]", {"re", "im"} objects "1 - 2i", other objects
// "{k: v}". nullopt for null, and for a container holding a value without text.
std::optional<std::string> explanation_value_text(const JsonValue& value);

}  // namespace zv
