// The formula path of solve: a capability given as a relation over symbols.
// Every request input is read as a quantity of its symbol's kind and turned
// into SI, defaults fill what is not given, the target is chosen (or what is
// missing is asked for), the relation is solved for it and the result checked
// before the answer is built.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/solve/solve_maps.hpp"
#include "zv/solve/solve_result.hpp"

namespace zv {

// Solves `relation` for `target` (chosen from what is left unknown when none
// is given). Always a complete answer.
SolveResult solve_formula(const ModelPack& pack, const Relation& relation, std::string_view key,
                          std::span<const std::pair<std::string, InputValue>> inputs,
                          const std::optional<std::string>& target);

// The symbol a request name stands for: the exact symbol name; a "kind/role"
// pair naming exactly one symbol; a kind (trimmed, lower-cased, blanks and
// "_" alike) held by exactly one symbol; a label phrase of the pack; a desc
// equal to the phrase. nullopt when the name stays unresolved or ambiguous.
std::optional<std::string> resolve_quantity_name(std::span<const RelationSymbol> symbols, const ModelPack& pack,
                                                 std::string_view name);

// The meaning messages give a symbol: its desc, else its kind with "_" as blanks.
std::string relation_symbol_meaning(const RelationSymbol& symbol);

// "{name} ({kind with blanks}[/{role}], {unit})" for every symbol, joined by ", ".
std::string relation_symbols_list(std::span<const RelationSymbol> symbols, const KindMap& kinds);

// "{name} ({desc or kind}, {unit})" for every missing symbol, in the given order.
std::vector<std::string> needed_quantity_texts(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                               std::span<const std::string> missing);

// "{name}='... {unit}'" for every symbol except `left_out`, in model order.
std::vector<std::string> example_arguments(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                           std::string_view left_out);

// The "requires" tags with "_" as blanks.
std::vector<std::string> situation_texts(std::span<const std::string> requirements);

// One row per name of `order`: the unit of its symbol's kind, its SI value
// and the text shown for it.
std::vector<InputRow> relation_input_rows(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                          std::span<const std::string> order, const ValueMap& values,
                                          const InputTextMap& texts);

}  // namespace zv
