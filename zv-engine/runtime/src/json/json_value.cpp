// Construction, typed access and editing of JsonValue.
#include <cassert>
#include <utility>
#include <cmath>
#include <limits>

#include "zv/json/json.hpp"
#include "zv/num/number_text.hpp"

namespace zv {

JsonValue JsonValue::boolean(bool b) { return JsonValue(std::in_place_type<bool>, b); }

// JSON has no NaN or infinity, so non-finite input becomes null; finite values are stored as the
// text from float_number_text.
JsonValue JsonValue::number(double x) {
    if (!std::isfinite(x)) return JsonValue();
    return JsonValue(std::in_place_type<NumberText>, NumberText{float_number_text(x)});
}

// Numbers are kept as decimal text; number_literal stores its text exactly as given, so "1.0"
// stays "1.0".
JsonValue JsonValue::integer(std::int64_t n) {
    return JsonValue(std::in_place_type<NumberText>, NumberText{std::to_string(n)});
}

std::optional<JsonValue> JsonValue::number_literal(std::string_view text) {
    if (!is_json_number_literal(text)) return std::nullopt;
    return JsonValue(std::in_place_type<NumberText>, NumberText{std::string(text)});
}

JsonValue JsonValue::string(std::string text) {
    return JsonValue(std::in_place_type<StringText>, StringText{std::move(text)});
}

JsonValue JsonValue::array() { return JsonValue(std::in_place_type<Array>, Array{}); }

JsonValue JsonValue::object() { return JsonValue(std::in_place_type<Object>, Object{}); }

// Reordering either the variant alternatives or JsonType would break this cast.
JsonType JsonValue::type() const {
    // The variant's alternatives are listed in JsonType order.
    return static_cast<JsonType>(storage_.index());
}

// With assertions disabled, a non-bool reads as false.
bool JsonValue::as_bool() const {
    const bool* b = std::get_if<bool>(&storage_);
    assert(b && "JsonValue::as_bool on a non-bool");
    return b ? *b : false;
}

const std::string& JsonValue::number_text() const {
    // A static empty string is returned on a type mismatch when assertions are off, so the
    // returned reference stays valid.
    static const std::string none;
    const NumberText* n = std::get_if<NumberText>(&storage_);
    assert(n && "JsonValue::number_text on a non-number");
    return n ? n->text : none;
}

const std::string& JsonValue::as_string() const {
    static const std::string none;
    const StringText* s = std::get_if<StringText>(&storage_);
    assert(s && "JsonValue::as_string on a non-string");
    return s ? s->text : none;
}

const JsonValue::Array& JsonValue::items() const {
    static const Array none;
    const Array* a = std::get_if<Array>(&storage_);
    assert(a && "JsonValue::items on a non-array");
    return a ? *a : none;
}

const JsonValue::Object& JsonValue::members() const {
    static const Object none;
    const Object* o = std::get_if<Object>(&storage_);
    assert(o && "JsonValue::members on a non-object");
    return o ? *o : none;
}

// A linear search; when names repeat, the first match wins.
const JsonValue* JsonValue::find(std::string_view name) const {
    const Object* o = std::get_if<Object>(&storage_);
    if (!o) return nullptr;
    for (const Member& m : *o)
        if (m.name == name) return &m.value;
    return nullptr;
}

// Reuses the const search; the pointer it returns points into this non-const object.
JsonValue* JsonValue::find(std::string_view name) {
    return const_cast<JsonValue*>(std::as_const(*this).find(name));
}

// Replaces the value of the first member with that name, or appends a new member when there is
// none.
void JsonValue::set(std::string_view name, JsonValue value) {
    if (JsonValue* existing = find(name)) {
        *existing = std::move(value);
        return;
    }
    append_member(std::string(name), std::move(value));
}

// Appends without checking for duplicates; on a non-object it does nothing once assertions are
// off.
void JsonValue::append_member(std::string name, JsonValue value) {
    Object* o = std::get_if<Object>(&storage_);
    assert(o && "JsonValue::append_member on a non-object");
    if (o) o->push_back(Member{std::move(name), std::move(value)});
}

void JsonValue::push_back(JsonValue value) {
    Array* a = std::get_if<Array>(&storage_);
    assert(a && "JsonValue::push_back on a non-array");
    if (a) a->push_back(std::move(value));
}

// Does nothing for scalar values.
void JsonValue::reserve(std::size_t count) {
    if (Array* a = std::get_if<Array>(&storage_)) a->reserve(count);
    else if (Object* o = std::get_if<Object>(&storage_)) o->reserve(count);
}

// Values holding different JSON types are never equal.
bool operator==(const JsonValue& a, const JsonValue& b) { return a.storage_ == b.storage_; }

}  // namespace zv
