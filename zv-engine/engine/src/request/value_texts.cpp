// The texts by which messages show request values, in the runtime's text forms.
#include <string>
#include <type_traits>
#include <variant>

#include "zv/request/value_texts.hpp"
#include "zv/request/input_from_json.hpp"
#include "zv/num/number_text.hpp"
#include "zv/py/text_forms.hpp"

namespace zv {
namespace value_texts {

// Deeper nesting than a request can carry from the JSON reader is shown as
// "..." so that a value built by hand cannot exhaust the stack.
constexpr int kMaxShownDepth = 1000;

// Writes a JSON value in the runtime's text forms. Null becomes None, booleans become True or
// False and strings are quoted by str_repr. Arrays become "[a, b]" and objects "{k: v}", with each
// key also passed through str_repr and members kept in members() order. depth counts the enclosing
// containers, so json_value_text starts it at 0.
void append_json_text(std::string& out, const JsonValue& value, int depth) {
    switch (value.type()) {
        case JsonType::Null:
            out += "None";
            return;
        case JsonType::Bool:
            out += value.as_bool() ? "True" : "False";
            return;
        case JsonType::Number:
            // A number that json_number_integer reads as a whole value is written by int_to_text
            // with no fraction; every other number goes through float_repr.
            if (const auto n = json_number_integer(value)) {
                out += int_to_text(*n);
            } else {
                out += float_repr(json_number_double(value));  // "nan" when it reads as no finite double
            }
            return;
        case JsonType::String:
            out += str_repr(value.as_string());
            return;
        case JsonType::Array:
        case JsonType::Object:
            break;
    }
    // The depth check comes after the scalar cases, so scalars always print and only containers
    // are cut. A container reached at depth 1000, which sits inside 1000 printed containers, shows
    // as "...".
    if (depth >= kMaxShownDepth) {
        out += "...";
        return;
    }
    if (value.is_array()) {
        out += '[';
        bool first = true;
        for (const JsonValue& item : value.items()) {
            if (!first) out += ", ";
            first = false;
            append_json_text(out, item, depth + 1);
        }
        out += ']';
        return;
    }
    out += '{';
    bool first = true;
    for (const JsonValue::Member& member : value.members()) {
        if (!first) out += ", ";
        first = false;
        out += str_repr(member.name);
        out += ": ";
        append_json_text(out, member.value, depth + 1);
    }
    out += '}';
}

// Picks the text for each InputValue alternative. text_of decides only how a Text alternative
// looks. Int and Float alternatives are formatted the same way for every caller, and every other
// alternative is shown through json_value_text.
template <class TextOf>
std::string value_text(const InputValue& value, TextOf text_of) {
    return std::visit(
        [&](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, InputValue::Text>) {
                return text_of(v.value);
            } else if constexpr (std::is_same_v<V, InputValue::Int>) {
                return int_to_text(v.value);
            } else if constexpr (std::is_same_v<V, InputValue::Float>) {
                return float_repr(v.value);
            } else {
                return json_value_text(v.value);
            }
        },
        value.data);
}

}  // namespace value_texts

std::string json_value_text(const JsonValue& value) {
    std::string out;
    value_texts::append_json_text(out, value, 0);
    return out;
}

std::string input_value_text(const InputValue& value) {
    // Text values come out quoted by str_repr, so a text can be told apart from a number with the
    // same digits; plain_value_text below returns the text unchanged.
    return value_texts::value_text(value, [](const std::string& text) { return str_repr(text); });
}

std::string plain_value_text(const InputValue& value) {
    return value_texts::value_text(value, [](const std::string& text) { return text; });
}

}  // namespace zv
