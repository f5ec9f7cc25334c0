// Lookups on a loaded model pack and its records.
#include "zv/pack/pack_lookups.hpp"

namespace zv {

const Procedure* find_procedure(const ModelPack& pack, std::string_view key) {
    // A linear scan in pack order, so with duplicate keys the earlier record wins. It gives
    // nullptr when nothing matches.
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

const RelationSymbol* find_relation_symbol(std::span<const RelationSymbol> symbols, std::string_view name) {
    for (const RelationSymbol& symbol : symbols)
        if (symbol.name == name) return &symbol;
    return nullptr;
}

// An unknown kind also gives empty text.
std::string kind_unit_text(const KindMap& kinds, std::string_view kind_name) {
    // The dimensionless kind shows no unit, whatever unit text the model gives it.
    if (kind_name == "number") return std::string();
    const auto found = kinds.find(kind_name);
    return found == kinds.end() ? std::string() : found->second.unit;
}

std::string kind_unit_text(const ModelPack& pack, std::string_view kind_name) {
    return kind_unit_text(pack.kinds, kind_name);
}

// Unlike kind_unit_text, the "number" kind is not special here, so any unit text the model gives
// it comes through.
std::string kind_unit_or_empty(const KindMap& kinds, std::string_view kind_name) {
    const auto found = kinds.find(kind_name);
    return found == kinds.end() ? std::string() : found->second.unit;
}

}  // namespace zv
