// The project's JSON layer: values whose numbers keep their literal text and
// whose objects keep their members in order, a strict reader and a writer.
#pragma once

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace zv {

enum class JsonType : std::uint8_t { Null, Bool, Number, String, Array, Object };

class JsonValue {
public:
    using Array = std::vector<JsonValue>;
    struct Member;
    using Object = std::vector<Member>;

    // null
    JsonValue() = default;

    static JsonValue null() { return JsonValue(); }
    static JsonValue boolean(bool b);
    // A number written with float_number_text; NaN and the infinities give null.
    // Negative zero is kept ("-0.0"): add +0.0 first where it must not appear.
    static JsonValue number(double x);
    // Integers go through integer(): a bare number(3) would silently become 3.0.
    template <std::integral T>
    static JsonValue number(T) = delete;
    // Decimal digits, with "-" for negatives.
    static JsonValue integer(std::int64_t n);
    // A number kept exactly as written; nullopt unless `text` is a JSON number
    // literal (RFC 8259: "-"? int frac? exp?).
    static std::optional<JsonValue> number_literal(std::string_view text);
    // UTF-8 text; the writer replaces any invalid sequence with U+FFFD.
    static JsonValue string(std::string text);
    static JsonValue array();
    static JsonValue object();

    JsonType type() const;
    bool is_null() const { return type() == JsonType::Null; }
    bool is_bool() const { return type() == JsonType::Bool; }
    bool is_number() const { return type() == JsonType::Number; }
    bool is_string() const { return type() == JsonType::String; }
    bool is_array() const { return type() == JsonType::Array; }
    bool is_object() const { return type() == JsonType::Object; }

    // Typed access. Each requires the matching type (asserted); on a mismatch
    // a release build gets false, "", NaN, nullopt or an empty sequence.
    bool as_bool() const;
    // The number's literal text exactly as read or made ("-0", "1e400", "1.0").
    const std::string& number_text() const;
    // The double nearest the literal (ties to even); a literal beyond the range
    // gives an infinity, one below it zero (with the literal's sign).
    double number_as_double() const;
    // The literal's value when it is written as an integer (no fraction, no
    // exponent) that fits in 64 bits; "-0" gives 0. Otherwise nullopt.
    std::optional<std::int64_t> number_as_int64() const;
    const std::string& as_string() const;
    const Array& items() const;
    const Object& members() const;

    // Objects: the first member with that name, or nullptr (also for non-objects).
    const JsonValue* find(std::string_view name) const;
    JsonValue* find(std::string_view name);

    // Objects: replaces the value of the first member with that name, keeping
    // its place; appends a new member when there is none.
    void set(std::string_view name, JsonValue value);
    // Objects: appends a member even if the name is already present (the reader
    // keeps duplicates so that typed readers can report them).
    void append_member(std::string name, JsonValue value);
    // Arrays: appends an element.
    void push_back(JsonValue value);
    // Arrays and objects: reserves room for `count` elements or members.
    void reserve(std::size_t count);

    // Structural equality; numbers compare by literal text, so 1 != 1.0.
    friend bool operator==(const JsonValue&, const JsonValue&);

private:
    struct NumberText {
        std::string text;
        friend bool operator==(const NumberText&, const NumberText&) = default;
    };
    struct StringText {
        std::string text;
        friend bool operator==(const StringText&, const StringText&) = default;
    };
    using Storage = std::variant<std::monostate, bool, NumberText, StringText, Array, Object>;

    // The alternative is built in place: moving a whole variant in makes g++
    // warn that its other alternatives may be used uninitialized.
    template <class Alternative>
    JsonValue(std::in_place_type_t<Alternative>, Alternative value)
        : storage_(std::in_place_type<Alternative>, std::move(value)) {}

    Storage storage_;
};

struct JsonValue::Member {
    std::string name;
    JsonValue value;

    friend bool operator==(const Member&, const Member&) = default;
};

// True when `text` is a JSON number literal: "-"? ("0" | [1-9][0-9]*) ("." [0-9]+)? ([eE] [+-]? [0-9]+)?
bool is_json_number_literal(std::string_view text);

struct JsonParseError {
    std::string message;   // e.g. "expected ',' or ']'"
    std::size_t line = 1;    // 1-based; lines end at '\n'
    std::size_t column = 1;  // 1-based, counted in code points
    std::size_t offset = 0;  // byte offset of the error in the document

    // "line 3, column 7: expected ','"
    std::string text() const;

    friend bool operator==(const JsonParseError&, const JsonParseError&) = default;
};

// Nesting of arrays and objects deeper than this is refused.
inline constexpr int json_max_depth = 128;

// RFC 8259 strict: one value with optional surrounding white space, UTF-8
// checked, no comments, no trailing commas, no NaN/Infinity, no byte order mark.
std::expected<JsonValue, JsonParseError> parse_json(std::string_view text);

// Compact text without spaces: {"a":1,"b":[true,null]}.
std::string write_json(const JsonValue& value);

// Indented text, one element or member per line, ": " after member names;
// empty arrays and objects stay "[]" and "{}".
std::string write_json_indented(const JsonValue& value, int indent = 2);

}  // namespace zv
