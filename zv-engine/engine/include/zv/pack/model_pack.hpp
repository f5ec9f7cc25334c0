// The in-memory domain model: procedures, relations, quantity kinds and labels
// as read from the model data document (zv/pack/model_pack_loader.hpp), plus
// the native entry the domain model installs beside them. Built once, then
// read by every thread without locks.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "zv/base/text_hash.hpp"
#include "zv/formula/formula_expr.hpp"
#include "zv/json/json.hpp"
#include "zv/native/native_result.hpp"
#include "zv/units/dimensions.hpp"

namespace zv {

// A quantity kind: the unit its values are shown in and its dimension.
struct Kind {
    std::string name;
    std::string unit;
    Dimensions dims{};
    // A difference of two values: converted to SI without the unit's offset.
    bool difference = false;
};

// An inclusive bound of an input and the text messages show for it ("1",
// "1000", "0.5", "1e-08", "2.0").
struct InputBound {
    double value = 0.0;
    std::string text;
};

struct InputSpec {
    std::string symbol;
    std::string kind;
    std::string meaning;
    bool required = true;
    // "number", "integer", "boolean", "choice", "text", "vector", "matrix",
    // "edges", or empty (read as a number).
    std::string type;
    std::vector<std::string> choices;
    std::optional<InputBound> min;
    std::optional<InputBound> max;
    std::optional<std::uint64_t> min_length;
    std::optional<std::uint64_t> max_length;
};

struct OutputSpec {
    std::string symbol;
    std::string kind;
    std::string meaning;
    // The formula a procedure that is not native evaluates for this output.
    std::optional<FormulaExpr> expr;
};

// Holds when the value of `diff` stands in the relation `op` (">", "<", ">=",
// "<=", "!=") to zero.
struct Condition {
    std::string text;
    FormulaExpr diff;
    std::string op;
};

struct Equation {
    FormulaExpr lhs;
    FormulaExpr rhs;
};

// One capability computed by a procedure.
struct Procedure {
    std::string key;
    std::string name;
    std::string method;
    std::string primary;  // symbol of the output that gives the answer's value
    std::vector<InputSpec> inputs;
    std::vector<OutputSpec> outputs;
    std::vector<Condition> conditions;
    std::vector<Equation> equations;
    std::vector<std::string> assumptions;
    std::string structured_example;
    std::string topic;
    std::vector<std::string> keywords;
    std::vector<std::string> templates;
    std::vector<std::string> questions;
    bool native = false;
};

// The value a relation symbol takes when the request does not give one.
struct SymbolDefault {
    double value = 0.0;
    std::string unit;
    std::optional<std::string> assumption;
    std::vector<std::string> unless;
};

struct RelationSymbol {
    std::string name;
    std::string kind;          // always a key of the pack's kinds
    std::string role = "plain";
    std::string sign = "any";
    std::string desc;
    std::optional<SymbolDefault> default_value;
};

// One solved form of a relation for one target symbol.
struct RelationForm {
    std::optional<FormulaExpr> alt;
    std::vector<FormulaExpr> variants;
    FormulaExpr form;
    std::vector<FormulaExpr> terms;
    std::vector<FormulaExpr> bounded_terms;
};

using RelationForms = std::unordered_map<std::string, std::vector<RelationForm>, TransparentTextHash, std::equal_to<>>;

// One capability given as formulas over named symbols.
struct Relation {
    std::string key;
    std::string name;
    std::string equation;
    std::string lhs;  // the default target
    std::vector<RelationSymbol> symbols;  // in the order of "order"
    std::vector<std::string> assumptions;
    std::vector<std::string> requirements;  // "requires": the situation it describes
    std::vector<std::string> exclusions;    // "excludes"
    std::vector<FormulaExpr> residual_terms;
    std::vector<FormulaExpr> residual_bounded;
    std::string family;
    std::vector<std::string> examples;
    RelationForms forms;  // target symbol name to its forms
    bool dimensions_consistent = false;
};

using KindMap = std::unordered_map<std::string, Kind, TransparentTextHash, std::equal_to<>>;
// A lower-case phrase to the (kind, role) pair it names.
using LabelMap =
    std::unordered_map<std::string, std::pair<std::string, std::string>, TransparentTextHash, std::equal_to<>>;

struct ModelPack {
    std::string model;
    std::string distribution;
    std::string version;
    std::vector<Relation> relations;
    std::vector<Procedure> procedures;
    std::vector<JsonValue> forms;  // documented questions, kept as written
    JsonValue terms;               // the question reader's term tables; null when absent
    KindMap kinds;
    LabelMap labels;
    // Empty after loading; the domain model sets it once before publishing the pack.
    NativeEntry native;
};

}  // namespace zv
