// The lenient field readers of model data: a key that is absent or holds the
// wrong JSON type gives the field's default instead of an error.
#include <string>
#include <string_view>
#include <vector>

#include "zv/pack/json_fields.hpp"

namespace zv {

const JsonValue* find_member(const JsonValue& object, std::string_view key) {
    // An element that is not an object reads as a record whose keys are all absent.
    if (!object.is_object()) return nullptr;
    const auto& members = object.members();
    for (auto it = members.rbegin(); it != members.rend(); ++it)
        if (it->name == key) return &it->value;
    return nullptr;
}

std::string read_text_field(const JsonValue& object, std::string_view key) {
    const JsonValue* value = find_member(object, key);
    if (value == nullptr || !value->is_string()) return {};
    return value->as_string();
}

std::vector<std::string> read_text_list(const JsonValue& object, std::string_view key) {
    std::vector<std::string> texts;
    const JsonValue* value = find_member(object, key);
    if (value == nullptr || !value->is_array()) return texts;
    texts.reserve(value->items().size());
    for (const JsonValue& item : value->items())
        if (item.is_string()) texts.push_back(item.as_string());
    return texts;
}

bool read_flag(const JsonValue& object, std::string_view key, bool fallback) {
    const JsonValue* value = find_member(object, key);
    if (value == nullptr || !value->is_bool()) return fallback;
    return value->as_bool();
}

}  // namespace zv
