// Loading the model data document into a ModelPack: the whole document, one
// relation record, and the formula term lists records carry.
#pragma once

#include <string_view>
#include <vector>

#include "zv/base/text_failure.hpp"
#include "zv/formula/formula_expr.hpp"
#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"

namespace zv {

// Reads the model data text into a complete pack or gives the first error:
// "no kinds", "bad dimension of {}", "no relations", the relation and formula
// reading errors, or the JSON reader's message with " at line {} column {}".
// `native` stays empty.
TextResult<ModelPack> load_model_pack(std::string_view text);

// Reads one element of "relations". Every name of "order" must be a member of
// "symbols" and every symbol's kind a key of `kinds`.
TextResult<Relation> read_relation(const JsonValue& element, const KindMap& kinds);

// The formula trees of an array; "expected a list" for any other value.
TextResult<std::vector<FormulaExpr>> read_formula_terms(const JsonValue& value);

}  // namespace zv
