// Request values as lists, and the items and rows of vector and matrix texts.
#include <string>
#include <string_view>
#include <unordered_set>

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
        // As a dict holds them: each name once, where it first appears. The
        // names are compared by hash, so that a request of many members is
        // read in time proportional to its size.
        const JsonValue::Object& members = json->members();
        std::unordered_set<std::string_view> seen;
        seen.reserve(members.size());
        items.reserve(members.size());
        for (const JsonValue::Member& member : members)
            if (seen.insert(member.name).second) items.push_back(text_input(member.name));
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
