// Request values as lists, and the items and rows of vector and matrix texts.
#include <string>

#include "zv/request/input_from_json.hpp"
#include "zv/request/text_readers.hpp"
#include "zv/unicode/unicode.hpp"
#include "vector_items.hpp"

namespace zv {

std::optional<std::vector<InputValue>> input_as_list(const InputValue& value) {
    const JsonValue* json = value.as_json();
    if (json == nullptr) return std::nullopt;
    std::vector<InputValue> items;
    if (json->is_array()) {
        items.reserve(json->items().size());
        for (const JsonValue& element : json->items()) items.push_back(input_from_json(element));
        return items;
    }
    if (json->is_object()) {
        // As a dict holds them: each name once, where it first appears.
        std::vector<std::string> names;
        for (const JsonValue::Member& member : json->members()) {
            bool seen = false;
            for (const std::string& name : names) seen = seen || name == member.name;
            if (!seen) names.push_back(member.name);
        }
        items.reserve(names.size());
        for (std::string& name : names) items.push_back(text_input(std::move(name)));
        return items;
    }
    return std::nullopt;
}

std::vector<std::string> split_vector_text(std::string_view text) {
    std::vector<std::string> items;
    vector_items::for_each_item(text, [&](std::string_view item) {
        items.emplace_back(item);
        return true;
    });
    return items;
}

std::vector<std::string> split_bracket_rows(std::string_view text) {
    std::vector<std::string> rows;
    vector_items::for_each_bracket_row(text, [&](std::string_view row) {
        rows.emplace_back(row);
        return true;
    });
    return rows;
}

std::vector<std::vector<std::string>> split_matrix_text(std::string_view text) {
    std::vector<std::vector<std::string>> rows;
    vector_items::for_each_matrix_row(text, [&](std::string_view row) {
        rows.push_back(split_vector_text(row));
        return true;
    });
    return rows;
}

}  // namespace zv
