// The text of one answer value inside an explanation paragraph.
#include <cmath>

#include "zv/explain/explanation_value_text.hpp"
#include "zv/num/number_text.hpp"

namespace zv {
namespace explanation_value_text_detail {

// Significant digits for numbers written with a point or an exponent, and for both parts of a
// complex value.
constexpr unsigned explanation_digits = 6;

// An integer literal passes through untouched, so 12345678901234567890 keeps all twenty digits
// instead of being rounded through a double; "1.5e3" goes through format_number instead.
std::string number_text(const JsonValue& number) {
    const std::string& literal = number.number_text();
    // A number written with a point or an exponent is rounded; an integer keeps
    // every digit it was written with.
    if (literal.find_first_of(".eE") != std::string::npos)
        return format_number(number.number_as_double(), explanation_digits);
    // Only the bare integer literal "-0" is rewritten; "-0.0" has a point and takes the rounding
    // path above.
    if (literal == "-0") return "0";
    return literal;
}

// {"re": a, "im": b} exactly: "a + bi" or "a - |b|i".
std::optional<std::optional<std::string>> complex_text(const JsonValue& object) {
    const auto& members = object.members();
    // A third member makes this an ordinary object, even when both re and im are present.
    if (members.size() != 2) return std::nullopt;
    const JsonValue* re = object.find("re");
    const JsonValue* im = object.find("im");
    if (re == nullptr || im == nullptr) return std::nullopt;
    if (!re->is_number() || !im->is_number()) return std::optional<std::string>();
    const double imaginary = im->number_as_double();
    std::string text = format_number(re->number_as_double(), explanation_digits);
    // signbit also catches -0.0, so an imaginary part of -0.0 reads " - 0i".
    text += std::signbit(imaginary) ? " - " : " + ";
    text += format_number(std::fabs(imaginary), explanation_digits);
    text += 'i';
    return std::optional<std::string>(std::move(text));
}

}  // namespace explanation_value_text_detail

// Gives nullopt for null, and for any array or object that holds a null or a non-numeric complex
// part at any depth, because each nested failure is passed up.
std::optional<std::string> explanation_value_text(const JsonValue& value) {
    switch (value.type()) {
    case JsonType::Null: return std::nullopt;
    case JsonType::Bool: return std::string(value.as_bool() ? "yes" : "no");
    case JsonType::Number: return explanation_value_text_detail::number_text(value);
    case JsonType::String: return value.as_string();
    case JsonType::Array: {
        std::string text = "[";
        bool first = true;
        for (const JsonValue& item : value.items()) {
            auto item_text = explanation_value_text(item);
            if (!item_text) return std::nullopt;
            if (!first) text += ", ";
            first = false;
            text += *item_text;
        }
        text += ']';
        return text;
    }
    case JsonType::Object: {
        // A complex-shaped object returns its inner result, which may be empty; any other object
        // falls through to a listing of its members, with names written without quotes.
        if (auto complex = explanation_value_text_detail::complex_text(value)) return std::move(*complex);
        std::string text = "{";
        bool first = true;
        for (const JsonValue::Member& member : value.members()) {
            auto member_text = explanation_value_text(member.value);
            if (!member_text) return std::nullopt;
            if (!first) text += ", ";
            first = false;
            text += member.name;
            text += ": ";
            text += *member_text;
        }
        text += '}';
        return text;
    }
    }
    // Reached only when type() returns a value outside the cases above.
    return std::nullopt;
}

}  // namespace zv
