// Request values as lists, and the items and rows of vector and matrix texts.
#include <string>

#include "zv/request/input_from_json.hpp"
#include "zv/request/text_readers.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace list_readers {

bool is_item_separator(char32_t cp) { return cp == U',' || cp == U';' || unicode::is_white_space(cp); }

bool is_blank(std::string_view text) { return unicode::trim_white_space(text).empty(); }

// The text without the "[" and "]" characters at either end, however many.
std::string_view strip_brackets(std::string_view text) {
    const std::size_t first = text.find_first_not_of("[]");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of("[]");
    return text.substr(first, last - first + 1);
}

// The end of a row junction "]" ws? ","? ws? "[" that starts at `close`
// (a "]"), just past its "["; nullopt when there is none.
std::optional<std::size_t> junction_end(std::string_view text, std::size_t close) {
    auto skip_white_space = [&](std::size_t i) {
        while (i < text.size()) {
            const unicode::Decoded d = unicode::decode_at(text, i);
            if (!unicode::is_white_space(d.code_point)) break;
            i += d.length;
        }
        return i;
    };
    std::size_t i = skip_white_space(close + 1);
    if (i < text.size() && text[i] == ',') i = skip_white_space(i + 1);
    if (i < text.size() && text[i] == '[') return i + 1;
    return std::nullopt;
}

}  // namespace list_readers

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
    std::string_view body = unicode::trim_white_space(text);
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']') body = body.substr(1, body.size() - 2);

    std::vector<std::string> items;
    std::size_t piece_start = 0;
    for (auto it = unicode::code_points(body).begin(), end = unicode::code_points(body).end(); it != end; ++it) {
        if (!list_readers::is_item_separator(*it)) continue;
        if (it.offset() > piece_start) items.emplace_back(body.substr(piece_start, it.offset() - piece_start));
        piece_start = it.next_offset();
    }
    if (piece_start < body.size()) items.emplace_back(body.substr(piece_start));
    return items;
}

std::vector<std::string> split_bracket_rows(std::string_view text) {
    std::vector<std::string> rows;
    std::string row;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ']') {
            if (const auto next = list_readers::junction_end(text, i)) {
                rows.push_back(std::move(row));
                row.clear();
                i = *next;
                continue;
            }
        }
        row.push_back(text[i]);
        ++i;
    }
    rows.push_back(std::move(row));
    return rows;
}

std::vector<std::vector<std::string>> split_matrix_text(std::string_view text) {
    const std::string_view body = unicode::trim_white_space(text);
    std::vector<std::string> row_texts;
    if (body.starts_with("[[")) {
        row_texts = split_bracket_rows(list_readers::strip_brackets(body));
    } else {
        std::size_t start = 0;
        while (true) {
            const std::size_t semicolon = body.find(';', start);
            row_texts.emplace_back(body.substr(start, semicolon == std::string_view::npos ? body.npos : semicolon - start));
            if (semicolon == std::string_view::npos) break;
            start = semicolon + 1;
        }
    }
    std::vector<std::vector<std::string>> rows;
    for (const std::string& row_text : row_texts) {
        if (list_readers::is_blank(row_text)) continue;
        rows.push_back(split_vector_text(row_text));
    }
    return rows;
}

}  // namespace zv
