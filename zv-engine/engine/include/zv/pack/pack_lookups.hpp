// Lookups on a loaded model pack and its records: procedures, relations,
// kinds and labels by name, a relation's symbols by name, and the unit text
// of a kind.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "zv/pack/model_pack.hpp"

namespace zv {

// nullptr when absent. Procedures and relations are searched in stored order,
// the first equal key winning.
const Procedure* find_procedure(const ModelPack& pack, std::string_view key);
const Relation* find_relation(const ModelPack& pack, std::string_view key);
const Kind* find_kind(const ModelPack& pack, std::string_view name);
const std::pair<std::string, std::string>* find_label(const ModelPack& pack, std::string_view name);

// The first symbol named exactly so, or nullptr.
const RelationSymbol* find_relation_symbol(std::span<const RelationSymbol> symbols, std::string_view name);

// "" for the kind "number" (whatever unit the model gives it), the kind's unit
// text when the map holds the kind, "" otherwise. Answers show this unit.
std::string kind_unit_text(const KindMap& kinds, std::string_view kind_name);
std::string kind_unit_text(const ModelPack& pack, std::string_view kind_name);

// The unit text of a kind as the model gives it ("number" included), "" when
// the kind is not in the map. Messages of the formula path show this unit.
std::string kind_unit_or_empty(const KindMap& kinds, std::string_view kind_name);

}  // namespace zv
