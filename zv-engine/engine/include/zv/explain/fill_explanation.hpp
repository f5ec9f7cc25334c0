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
// copied unchanged. Values are shown by explanation_value_text.
std::optional<std::string> fill_explanation(std::string_view template_text, const JsonValue& answer_document);

}  // namespace zv
