// The whole-document reader: one value read through a JsonCursor, with only
// white space around it.
#include "zv/json/json_cursor.hpp"

#include "zv/base/result.hpp"

#include <string>

namespace zv {

std::string JsonParseError::text() const {
    return "line " + std::to_string(line) + ", column " + std::to_string(column) + ": " + message;
}

std::expected<JsonValue, JsonParseError> parse_json(std::string_view text) {
    JsonCursor cursor(text);
    TRY_STATUS(cursor.begin_document());
    JsonValue value = TRY(cursor.read_value());
    TRY_STATUS(cursor.end_document());
    return value;
}

}  // namespace zv
