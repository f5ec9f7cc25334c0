// The texts by which messages show request values, in the runtime's text
// forms (None, True, 3, 2.5, 'a', [1, 'a'], {'k': True}).
#pragma once

#include <string>

#include "zv/json/json.hpp"
#include "zv/request/input_value.hpp"

namespace zv {

// The text messages show for a JSON value, as the runtime would show the
// matching value: None, True, False, 3, 2.5, 'a', [1, 'a'], {'k': True}.
std::string json_value_text(const JsonValue& value);

// The quoted text of an input value: a text as its str repr ('abc'), an Int
// in decimal, a Float by float_repr, Json by json_value_text.
std::string input_value_text(const InputValue& value);
// The same, with a text unquoted and unchanged.
std::string plain_value_text(const InputValue& value);

}  // namespace zv
