// A pull reader over one JSON document. Typed readers walk the document value
// by value and build their records directly; where they want a generic value
// (a formula tree, say) they read that one value as a JsonValue. The grammar,
// its checks and its error texts are those of parse_json, which reads through
// a cursor too.
#pragma once

#include "zv/json/json.hpp"

#include <cstddef>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

template <class T>
using JsonRead = std::expected<T, JsonParseError>;

class JsonCursor {
public:
    explicit JsonCursor(std::string_view text) : text_(text) {}

    // Refuses a byte order mark and skips the white space before the value.
    JsonRead<void> begin_document();
    // After the document's value: only white space may follow.
    JsonRead<void> end_document();

    // The type of the value that starts at the next non-blank character, or
    // nullopt when none can start there (reading it then says why).
    std::optional<JsonType> peek_type();

    // One whole value, of any type.
    JsonRead<JsonValue> read_value();
    // One whole value, checked like read_value but not kept.
    JsonRead<void> skip_value();
    // A string value.
    JsonRead<std::string> read_string();

    // An array: begin_array at its '[', then next_item before every item,
    // which says whether one follows (true) or consumes the ']' (false).
    JsonRead<void> begin_array();
    JsonRead<bool> next_item();

    // An object: begin_object at its '{', then next_member before every
    // member, which reads the member's name and its ':' or consumes the '}'.
    JsonRead<void> begin_object();
    JsonRead<std::optional<std::string>> next_member();

    // Byte offset of the next unread character.
    std::size_t offset() const { return pos_; }
    // An error at a byte offset of the document, with its line and column.
    JsonParseError error_at(std::size_t offset, std::string message) const;

private:
    std::string_view text_;
    std::size_t pos_ = 0;
    // One entry per open array or object: whether an item was read in it, so
    // that the next one must come after a comma.
    std::vector<bool> open_;

    std::unexpected<JsonParseError> fail(std::size_t offset, std::string message) const;
    std::unexpected<JsonParseError> expecting(std::string_view what) const;
    bool at_end() const { return pos_ >= text_.size(); }
    char peek() const { return at_end() ? '\0' : text_[pos_]; }
    void skip_space();

    JsonRead<void> enter(char open);
    JsonRead<bool> next_in(char close, std::string_view separator_or_close);
    JsonRead<JsonValue> literal(std::string_view word, JsonValue value);
    JsonRead<JsonValue> number();
    int hex4() const;
    JsonRead<void> escape(std::string& out);
};

}  // namespace zv
