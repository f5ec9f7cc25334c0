// Loading the model data document into a ModelPack.
#include <zv/base/text_failure.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "record_readers.hpp"
#include "zv/base/result.hpp"

namespace zv {
namespace model_pack_loader {


std::string syntax_error_text(const JsonParseError& error) {
    return error.message + " at line " + std::to_string(error.line) + " column " + std::to_string(error.column);
}

// The "kinds" member must be an object. Each member is read as a kind named by its key, and the
// first bad kind stops the load with its error. With duplicate keys, the later member replaces the
// earlier one in the map.
TextResult<KindMap> read_kinds(const JsonValue& document) {
    const JsonValue* kinds = find_member(document, "kinds");
    if (kinds == nullptr || !kinds->is_object()) return text_failure("no kinds");
    KindMap map;
    map.reserve(kinds->members().size());
    for (const JsonValue::Member& member : kinds->members()) {
        map.insert_or_assign(member.name, TRY(pack_detail::read_kind(member.name, member.value)));
    }
    return map;
}

// Labels are optional. A member that is not a two-element array is skipped silently, and a
// non-string item becomes empty text, so "x": ["a", 3] gives ("a", "").
LabelMap read_labels(const JsonValue& document) {
    LabelMap labels;
    const JsonValue* object = find_member(document, "labels");
    if (object == nullptr || !object->is_object()) return labels;
    const auto text_or_empty = [](const JsonValue& item) {
        return item.is_string() ? item.as_string() : std::string();
    };
    for (const JsonValue::Member& member : object->members()) {
        if (!member.value.is_array() || member.value.items().size() != 2) continue;
        const auto& items = member.value.items();
        labels.insert_or_assign(member.name, std::pair{text_or_empty(items[0]), text_or_empty(items[1])});
    }
    return labels;
}

}  // namespace model_pack_loader

TextResult<ModelPack> load_model_pack(std::string_view text) {
    auto parsed = parse_json(text);
    if (!parsed) return text_failure(model_pack_loader::syntax_error_text(parsed.error()));
    const JsonValue& document = *parsed;

    ModelPack pack;
    // Kinds are read before relations because each relation's symbols are checked against the kind
    // table.
    auto kinds = TRY(model_pack_loader::read_kinds(document));
    pack.kinds = std::move(kinds);

    const JsonValue* relations = find_member(document, "relations");
    // Relations are required. Procedures, labels, the text fields, terms and forms are optional
    // and read empty when absent.
    if (relations == nullptr || !relations->is_array()) return text_failure("no relations");
    pack.relations.reserve(relations->items().size());
    for (const JsonValue& element : relations->items()) {
        pack.relations.push_back(TRY(read_relation(element, pack.kinds)));
    }

    const auto procedures = pack_detail::record_list(document, "procedures");
    pack.procedures.reserve(procedures.size());
    for (const JsonValue& element : procedures) {
        pack.procedures.push_back(TRY(pack_detail::read_procedure(element)));
    }

    pack.labels = model_pack_loader::read_labels(document);
    pack.model = read_text_field(document, "model");
    pack.distribution = read_text_field(document, "distribution");
    pack.version = read_text_field(document, "version");
    // The terms member is copied whole, whatever its JSON type, while forms keep their raw JSON
    // elements.
    if (const JsonValue* terms = find_member(document, "terms")) pack.terms = *terms;
    const auto forms = pack_detail::record_list(document, "forms");
    pack.forms.assign(forms.begin(), forms.end());
    return pack;
}

}  // namespace zv
