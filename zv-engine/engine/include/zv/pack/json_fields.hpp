// The lenient field readers of model data records: a key that is absent or
// holds the wrong JSON type gives the field's default instead of an error.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "zv/json/json.hpp"

namespace zv {

// A member is looked up by name; when an object repeats a name the last one
// counts, as a map would keep it. nullptr when absent or not an object.
const JsonValue* find_member(const JsonValue& object, std::string_view key);
// The string under the key, or the empty text for anything else.
std::string read_text_field(const JsonValue& object, std::string_view key);
// The string elements of the array under the key; other elements are dropped.
std::vector<std::string> read_text_list(const JsonValue& object, std::string_view key);
// The boolean under the key, or `fallback` for anything else.
bool read_flag(const JsonValue& object, std::string_view key, bool fallback);

}  // namespace zv
