// Reading records straight from a JsonCursor: keys matched exactly, an
// undeclared key skipped with its value, a key given twice "duplicate field
// `{}`", a required key that never came "missing field `{}`". Shared by the
// catalogue index and the model descriptor.
#pragma once

#include <zv/base/result.hpp>
#include <zv/json/json_cursor.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zv::record_reader {

struct FieldSpec {
    std::string_view key;
    bool required = false;
};

// How records may be written besides a JSON object.
enum class RecordForms : std::uint8_t {
    ObjectOnly,
    // Also a JSON array of the field values in declared order; values left
    // out at the end take their defaults unless a required field is among them.
    ObjectOrArray,
};

// "invalid type: {found}, expected {expected}" for the value that starts at
// the cursor; when no value starts there, the grammar error instead.
JsonParseError invalid_type(JsonCursor& cursor, std::string_view expected);

// "invalid length {count}, expected {expected}"
std::string invalid_length_message(std::size_t count, std::string_view expected);

// Checks, without reading it, that the next value has the type.
JsonRead<void> expect_type(JsonCursor& cursor, JsonType type, std::string_view expected);

JsonRead<std::string> read_text(JsonCursor& cursor);
// JSON null reads as none.
JsonRead<std::optional<std::string>> read_optional_text(JsonCursor& cursor);
// Any value; JSON null reads as none.
JsonRead<std::optional<JsonValue>> read_optional_value(JsonCursor& cursor);
// A JSON integer from 0 to 255.
JsonRead<std::uint8_t> read_u8(JsonCursor& cursor);

// Index of the field with that key, or fields.size().
std::size_t find_field(std::span<const FieldSpec> fields, std::string_view key);

// read_item(cursor) reads one element and returns JsonRead<void>.
template <class ReadItem>
JsonRead<void> read_array(JsonCursor& cursor, std::string_view expected, ReadItem&& read_item) {
    TRY_STATUS(expect_type(cursor, JsonType::Array, expected));
    TRY_STATUS(cursor.begin_array());
    while (TRY(cursor.next_item())) TRY_STATUS(read_item(cursor));
    return {};
}

// read_entry(key, cursor) reads the value of one member; keys are not checked
// for repeats here (a map keeps whatever its reader does with a later entry).
template <class ReadEntry>
JsonRead<void> read_map(JsonCursor& cursor, std::string_view expected, ReadEntry&& read_entry) {
    TRY_STATUS(expect_type(cursor, JsonType::Object, expected));
    TRY_STATUS(cursor.begin_object());
    while (std::optional<std::string> key = TRY(cursor.next_member())) TRY_STATUS(read_entry(std::move(*key), cursor));
    return {};
}

// An array of exactly fields.size() elements, read_field(index, cursor) for
// each; `expected` describes the whole ("a capability of 3 texts").
template <class ReadField>
JsonRead<void> read_tuple(JsonCursor& cursor, std::size_t size, std::string_view expected, ReadField&& read_field) {
    TRY_STATUS(expect_type(cursor, JsonType::Array, expected));
    const std::size_t start = cursor.offset();
    TRY_STATUS(cursor.begin_array());
    std::size_t count = 0;
    while (TRY(cursor.next_item())) {
        if (count < size) {
            TRY_STATUS(read_field(count, cursor));
        } else {
            TRY_STATUS(cursor.skip_value());
        }
        ++count;
    }
    if (count != size) return std::unexpected(cursor.error_at(start, invalid_length_message(count, expected)));
    return {};
}

// One record. `name` describes it in errors ("struct CapData"); a field read
// by read_field(index, cursor) consumes exactly its value.
template <class ReadField>
JsonRead<void> read_record(JsonCursor& cursor, std::string_view name, std::span<const FieldSpec> fields,
                           RecordForms forms, ReadField&& read_field) {
    const std::optional<JsonType> type = cursor.peek_type();
    if (type == JsonType::Object) {
        TRY_STATUS(cursor.begin_object());
        std::uint64_t seen = 0;  // records have far fewer than 64 fields
        while (std::optional<std::string> key = TRY(cursor.next_member())) {
            const std::size_t index = find_field(fields, *key);
            if (index == fields.size()) {
                TRY_STATUS(cursor.skip_value());
                continue;
            }
            const std::uint64_t bit = std::uint64_t{1} << index;
            if ((seen & bit) != 0)
                return std::unexpected(cursor.error_at(cursor.offset(), "duplicate field `" + *key + "`"));
            seen |= bit;
            TRY_STATUS(read_field(index, cursor));
        }
        for (std::size_t i = 0; i < fields.size(); ++i) {
            if (fields[i].required && (seen & (std::uint64_t{1} << i)) == 0)
                return std::unexpected(
                    cursor.error_at(cursor.offset(), "missing field `" + std::string(fields[i].key) + "`"));
        }
        return {};
    }
    if (type == JsonType::Array && forms == RecordForms::ObjectOrArray) {
        const std::string expected = std::string(name) + " with " + std::to_string(fields.size()) + " elements";
        const std::size_t start = cursor.offset();
        TRY_STATUS(cursor.begin_array());
        std::size_t count = 0;
        while (TRY(cursor.next_item())) {
            if (count < fields.size()) {
                TRY_STATUS(read_field(count, cursor));
            } else {
                TRY_STATUS(cursor.skip_value());
            }
            ++count;
        }
        bool short_of_required = false;
        for (std::size_t i = count; i < fields.size(); ++i) short_of_required = short_of_required || fields[i].required;
        if (short_of_required || count > fields.size())
            return std::unexpected(cursor.error_at(start, invalid_length_message(count, expected)));
        return {};
    }
    return std::unexpected(invalid_type(cursor, name));
}

}  // namespace zv::record_reader
