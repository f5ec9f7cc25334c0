/*
 * Non-template helpers behind the record_reader templates: type names and error messages, typed
 * reads of a string, an optional string, any value and a small integer, and field lookup by key.
 * The typed reads check the type with peek_type before consuming, so a wrong value is reported at
 * its own start offset and left unread.
 */
#include "record_reader.hpp"

#include <utility>

namespace zv::record_reader {

namespace record_reader_text {

// The final return covers a value outside the listed enumerators.
std::string_view type_word(JsonType type) {
    switch (type) {
    case JsonType::Null: return "null";
    case JsonType::Bool: return "boolean";
    case JsonType::Number: return "number";
    case JsonType::String: return "string";
    case JsonType::Array: return "array";
    case JsonType::Object: return "object";
    }
    return "value";
}

}  // namespace record_reader_text

// When peek_type finds no value, read_value is run only to obtain the parser's own error; if it
// succeeds after all, a generic "expected a value" is returned.
JsonParseError invalid_type(JsonCursor& cursor, std::string_view expected) {
    const std::optional<JsonType> type = cursor.peek_type();
    if (!type) {
        // Nothing readable starts here: the grammar says what is wrong.
        JsonRead<JsonValue> value = cursor.read_value();
        if (!value) return std::move(value).error();
        return cursor.error_at(cursor.offset(), "expected a value");
    }
    std::string message = "invalid type: ";
    message += record_reader_text::type_word(*type);
    message += ", expected ";
    message += expected;
    return cursor.error_at(cursor.offset(), std::move(message));
}

std::string invalid_length_message(std::size_t count, std::string_view expected) {
    return "invalid length " + std::to_string(count) + ", expected " + std::string(expected);
}

JsonRead<void> expect_type(JsonCursor& cursor, JsonType type, std::string_view expected) {
    if (cursor.peek_type() != type) return std::unexpected(invalid_type(cursor, expected));
    return {};
}

JsonRead<std::string> read_text(JsonCursor& cursor) {
    TRY_STATUS(expect_type(cursor, JsonType::String, "a string"));
    return cursor.read_string();
}

// A null is consumed and read as none; any other type must be a string.
JsonRead<std::optional<std::string>> read_optional_text(JsonCursor& cursor) {
    if (cursor.peek_type() == JsonType::Null) {
        TRY_STATUS(cursor.skip_value());
        return std::optional<std::string>();
    }
    return std::optional<std::string>(TRY(read_text(cursor)));
}

// Accepts any type; only JSON null becomes none.
JsonRead<std::optional<JsonValue>> read_optional_value(JsonCursor& cursor) {
    JsonValue value = TRY(cursor.read_value());
    if (value.is_null()) return std::optional<JsonValue>();
    return std::optional<JsonValue>(std::move(value));
}

// The error points at the number's start, taken before read_value moves the cursor: 255 reads as
// 255, while 256 or -1 fails with "invalid value: 256, expected an integer from 0 to 255".
JsonRead<std::uint8_t> read_u8(JsonCursor& cursor) {
    constexpr std::string_view expected = "an integer from 0 to 255";
    TRY_STATUS(expect_type(cursor, JsonType::Number, expected));
    const std::size_t start = cursor.offset();
    const JsonValue number = TRY(cursor.read_value());
    const std::optional<std::int64_t> value = number.number_as_int64();
    if (!value || *value < 0 || *value > 255)
        return std::unexpected(cursor.error_at(start, "invalid value: " + number.number_text() + ", expected " +
                                                          std::string(expected)));
    return static_cast<std::uint8_t>(*value);
}

// Linear search for the first exact key match; returning fields.size() means none, which
// read_record uses to skip the value.
std::size_t find_field(std::span<const FieldSpec> fields, std::string_view key) {
    for (std::size_t i = 0; i < fields.size(); ++i)
        if (fields[i].key == key) return i;
    return fields.size();
}

}  // namespace zv::record_reader
