// Loading the model data document into a ModelPack, and the lookups the
// engine performs on a loaded pack.
#include <zv/base/text_failure.hpp>
#include <string>
#include <string_view>
#include <utility>

#include "record_readers.hpp"

namespace zv {
namespace {

using pack_detail::record_list;


std::string syntax_error_text(const JsonParseError& error) {
    return error.message + " at line " + std::to_string(error.line) + " column " + std::to_string(error.column);
}

LoadResult<KindMap> read_kinds(const JsonValue& document) {
    const JsonValue* kinds = find_member(document, "kinds");
    if (kinds == nullptr || !kinds->is_object()) return text_failure("no kinds");
    KindMap map;
    map.reserve(kinds->members().size());
    for (const JsonValue::Member& member : kinds->members()) {
        auto kind = pack_detail::read_kind(member.name, member.value);
        if (!kind) return std::unexpected(std::move(kind).error());
        map.insert_or_assign(member.name, std::move(*kind));
    }
    return map;
}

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

}  // namespace

LoadResult<ModelPack> load_model_pack(std::string_view text) {
    auto parsed = parse_json(text);
    if (!parsed) return text_failure(syntax_error_text(parsed.error()));
    const JsonValue& document = *parsed;

    ModelPack pack;
    auto kinds = read_kinds(document);
    if (!kinds) return std::unexpected(std::move(kinds).error());
    pack.kinds = std::move(*kinds);

    const JsonValue* relations = find_member(document, "relations");
    if (relations == nullptr || !relations->is_array()) return text_failure("no relations");
    pack.relations.reserve(relations->items().size());
    for (const JsonValue& element : relations->items()) {
        auto relation = read_relation(element, pack.kinds);
        if (!relation) return std::unexpected(std::move(relation).error());
        pack.relations.push_back(std::move(*relation));
    }

    const auto procedures = record_list(document, "procedures");
    pack.procedures.reserve(procedures.size());
    for (const JsonValue& element : procedures) {
        auto procedure = pack_detail::read_procedure(element);
        if (!procedure) return std::unexpected(std::move(procedure).error());
        pack.procedures.push_back(std::move(*procedure));
    }

    pack.labels = read_labels(document);
    pack.model = read_text_field(document, "model");
    pack.distribution = read_text_field(document, "distribution");
    pack.version = read_text_field(document, "version");
    if (const JsonValue* terms = find_member(document, "terms")) pack.terms = *terms;
    const auto forms = record_list(document, "forms");
    pack.forms.assign(forms.begin(), forms.end());
    return pack;
}

const Procedure* find_procedure(const ModelPack& pack, std::string_view key) {
    for (const Procedure& procedure : pack.procedures)
        if (procedure.key == key) return &procedure;
    return nullptr;
}

const Relation* find_relation(const ModelPack& pack, std::string_view key) {
    for (const Relation& relation : pack.relations)
        if (relation.key == key) return &relation;
    return nullptr;
}

const Kind* find_kind(const ModelPack& pack, std::string_view name) {
    const auto it = pack.kinds.find(name);
    return it != pack.kinds.end() ? &it->second : nullptr;
}

const std::pair<std::string, std::string>* find_label(const ModelPack& pack, std::string_view name) {
    const auto it = pack.labels.find(name);
    return it != pack.labels.end() ? &it->second : nullptr;
}

}  // namespace zv
