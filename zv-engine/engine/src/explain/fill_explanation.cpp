// Filling an explanation template from an answer document in one pass.
#include <string_view>

#include "zv/explain/explanation_value_text.hpp"
#include "zv/explain/fill_explanation.hpp"
#include <zv/unicode/unicode.hpp>

namespace zv {
namespace fill_explanation_detail {

enum class Namespace { In, Out, Val, Unit };

std::optional<Namespace> namespace_of(std::string_view text) {
    if (text == "in") return Namespace::In;
    if (text == "out") return Namespace::Out;
    if (text == "val") return Namespace::Val;
    if (text == "unit") return Namespace::Unit;
    return std::nullopt;
}


// An ASCII letter or "_", then letters, digits and "_".
bool is_placeholder_name(std::string_view name) {
    if (name.empty() || !(unicode::is_ascii_letter(name[0]) || name[0] == '_')) return false;
    for (const char c : name)
        if (!(unicode::is_ascii_letter(c) || unicode::is_ascii_digit(c) || c == '_')) return false;
    return true;
}

struct Placeholder {
    Namespace space;
    std::string_view name;
    std::size_t end;  // offset just past the closing "}"
};

// The placeholder whose "{" stands at `open`, when it is well formed.
std::optional<Placeholder> read_placeholder(std::string_view text, std::size_t open) {
    const std::size_t colon = text.find(':', open + 1);
    if (colon == std::string_view::npos) return std::nullopt;
    const auto space = namespace_of(text.substr(open + 1, colon - open - 1));
    if (!space) return std::nullopt;
    const std::size_t close = text.find('}', colon + 1);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view name = text.substr(colon + 1, close - colon - 1);
    if (!is_placeholder_name(name)) return std::nullopt;
    return Placeholder{*space, name, close + 1};
}

// The entry of `name` in the document's "inputs" or "outputs" map; a member
// that is absent or not an object counts as an empty map.
const JsonValue* find_entry(const JsonValue& document, std::string_view map, std::string_view name) {
    const JsonValue* entries = document.find(map);
    if (entries == nullptr || !entries->is_object()) return nullptr;
    return entries->find(name);
}

// The unit of an entry: "" when absent or null, a string as it is, another
// value as its JSON text; "1" counts as no unit.
std::string unit_text(const JsonValue& entry) {
    const JsonValue* unit = entry.find("unit");
    if (unit == nullptr || unit->is_null()) return std::string();
    std::string text = unit->is_string() ? unit->as_string() : write_json(*unit);
    if (text == "1") text.clear();
    return text;
}

// Writes the filled placeholder; false when it cannot be filled.
bool fill_placeholder(const Placeholder& placeholder, const JsonValue& document, std::string& out) {
    const JsonValue* entry = nullptr;
    switch (placeholder.space) {
    case Namespace::In: entry = find_entry(document, "inputs", placeholder.name); break;
    case Namespace::Out: entry = find_entry(document, "outputs", placeholder.name); break;
    case Namespace::Val:
    case Namespace::Unit:
        // Outputs first: a name that is both an output and an input shows the output.
        entry = find_entry(document, "outputs", placeholder.name);
        if (entry == nullptr) entry = find_entry(document, "inputs", placeholder.name);
        break;
    }
    if (entry == nullptr || !entry->is_object()) return false;

    const std::string unit = unit_text(*entry);
    if (placeholder.space == Namespace::Unit) {
        if (unit.empty()) return false;
        out += unit;
        return true;
    }
    const JsonValue* value = entry->find("value");
    if (value == nullptr) return false;
    const auto text = explanation_value_text(*value);
    if (!text) return false;
    out += *text;
    if (!unit.empty()) {
        out += ' ';
        out += unit;
    }
    return true;
}

}  // namespace fill_explanation_detail

std::optional<std::string> fill_explanation(std::string_view template_text, const JsonValue& answer_document) {
    std::string out;
    out.reserve(template_text.size() + 32);
    bool all_filled = true;
    std::size_t at = 0;
    while (at < template_text.size()) {
        const std::size_t open = template_text.find('{', at);
        if (open == std::string_view::npos) {
            out.append(template_text.substr(at));
            break;
        }
        out.append(template_text.substr(at, open - at));
        const auto placeholder = fill_explanation_detail::read_placeholder(template_text, open);
        if (!placeholder) {
            out.push_back('{');
            at = open + 1;
            continue;
        }
        if (!fill_explanation_detail::fill_placeholder(*placeholder, answer_document, out)) all_filled = false;
        at = placeholder->end;
    }
    if (!all_filled) return std::nullopt;
    return out;
}

}  // namespace zv
