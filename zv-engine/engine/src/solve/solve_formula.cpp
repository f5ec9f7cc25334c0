// The formula path of solve: a request for a relation is read quantity by
// quantity into SI values, defaults fill the rest, the target is chosen, the
// relation solved for it and its result checked before it is shown.
#include "zv/solve/solve_formula.hpp"

#include <cmath>
#include <utility>

#include "zv/solve/answers.hpp"
#include "zv/base/text_lists.hpp"
#include "zv/pack/pack_lookups.hpp"
#include "zv/request/split_quantity.hpp"
#include "zv/solve/relation_residual.hpp"
#include "zv/solve/solve_for_target.hpp"
#include "zv/solve/target_failure_messages.hpp"
#include "zv/units/unit_text.hpp"
#include "zv/num/number_text.hpp"
#include "zv/py/text_forms.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv {
namespace solve_formula_detail {

// A result with fewer certain digits than this is not shown as solved.
constexpr double certain_digits_bound = 1e-5;

// Returns a copy of the text with every underscore replaced by `replacement`; kind names and
// situation tags are stored with underscores and are shown with spaces, so "heat_capacity" becomes
// "heat capacity".
std::string underscores_as(std::string_view text, char replacement) {
    std::string out(text);
    for (char& c : out)
        if (c == '_') c = replacement;
    return out;
}

// The reverse of `underscores_as` for blanks only: a typed phrase such as "heat capacity" becomes
// "heat_capacity", which can then be compared with stored kind names.
std::string blanks_as_underscores(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c == ' ') c = '_';
    return out;
}

// Returns null rather than throwing when the kind is absent, so callers can turn a missing kind
// into an answer or skip a default.
const Kind* find_kind_in(const KindMap& kinds, std::string_view name) {
    const auto found = kinds.find(name);
    return found == kinds.end() ? nullptr : &found->second;
}

// Builds, for example, "'x' is not an input of <key>. It takes: <list>." The list is the text from
// `relation_symbols_list`.
std::string invalid_input_message(std::string_view name, std::string_view key, std::string_view symbols_list) {
    std::string message = "'";
    message += name;
    message += "' is not an input of ";
    message += key;
    message += ". It takes: ";
    message += symbols_list;
    message += '.';
    return message;
}

// Every refusal caused by the question itself goes through here, so all of them share the
// `InvalidInput` outcome.
SolveResult invalid(std::string message) {
    return failure_answer(Outcome::InvalidInput, std::move(message));
}

// The unique name among the symbols that `matches` selects, or nullopt (none or several).
template <class Predicate>
std::optional<std::string> unique_symbol(std::span<const RelationSymbol> symbols, Predicate matches) {
    // `found` holds the first match; a second match returns nullopt at once, so an ambiguous
    // selector never picks one symbol arbitrarily.
    const RelationSymbol* found = nullptr;
    for (const RelationSymbol& symbol : symbols) {
        if (!matches(symbol)) continue;
        if (found != nullptr) return std::nullopt;
        found = &symbol;
    }
    return found ? std::optional<std::string>(found->name) : std::nullopt;
}

// `unique_symbol` cannot tell no match from several matches. This count lets
// `resolve_quantity_name` make that distinction.
std::size_t count_symbols(std::span<const RelationSymbol> symbols, auto matches) {
    std::size_t count = 0;
    for (const RelationSymbol& symbol : symbols)
        if (matches(symbol)) ++count;
    return count;
}

// The working state of one request.
struct FormulaRequest {
    // `pack` and `relation` are references, so a request must not outlive the pack it reads from.
    // `key` names the relation in user-facing messages only.
    const ModelPack& pack;
    const Relation& relation;
    std::string_view key;
    // Computed once when the request is built, because both an unknown input and an unknown target
    // quote it.
    std::string symbols_list;
    // Values in SI units, keyed by symbol name; it holds inputs and defaults, never the solved
    // target.
    ValueMap values;
    InputTextMap texts;
    // Names in the order they were first recorded. It fixes the row order of the answer's SI and
    // input tables.
    std::vector<std::string> order;
    std::vector<std::string> assumptions;

    // The name is appended to `order` only on its first value. A repeated input overwrites the
    // value but keeps its first place, so `order` has no duplicates and every name in it has a
    // value.
    void record(const std::string& symbol, double si) {
        if (!value_map_contains(values, symbol)) order.push_back(symbol);
        insert_si_value(values, symbol, si);
    }

    // Reads one request input; an answer when it cannot be read.
    std::optional<SolveResult> read_input(const std::string& name, const InputValue& value);
    // Fills the defaults of the symbols still unknown, other than the target.
    void apply_defaults(const std::optional<std::string>& target);
    // The answer that carries the target and the SI values read.
    SolveResult answer(Outcome outcome, std::string message, const std::string& target) const;
};

// Resolves the name to a symbol, finds the symbol's kind, splits the value into number and unit,
// and checks that the unit's dimension matches the kind. Only then does it store the SI value and
// the shown text; any earlier failure returns an answer and stores nothing.
std::optional<SolveResult> FormulaRequest::read_input(const std::string& name, const InputValue& value) {
    const auto symbol_name = resolve_quantity_name(relation.symbols, pack, name);
    if (!symbol_name) return invalid(invalid_input_message(name, key, symbols_list));
    const RelationSymbol* symbol = find_relation_symbol(relation.symbols, *symbol_name);
    const Kind* kind = symbol ? find_kind_in(pack.kinds, symbol->kind) : nullptr;
    if (kind == nullptr) {
        // The loader refuses a symbol of an unknown kind; a pack built otherwise
        // is a defect of its model data, not of the question.
        return failure_answer(Outcome::InternalError,
                              std::string(relation.name) + ": the quantity " + *symbol_name +
                                  " has a kind this model does not define, so it cannot be read. " +
                                  std::string(defect_message));
    }

    // The kind's own unit is passed along with the value being split. If either the split or the
    // unit parse fails, the same unit-read answer is given.
    const auto quantity = split_quantity(value, kind->unit);
    if (!quantity) return unit_read_failure_answer(value, *kind, name);
    const auto unit = parse_unit_text(quantity->unit);
    if (!unit) return unit_read_failure_answer(value, *kind, name);
    // Units are accepted by dimension, not by name, so any unit of the right dimension passes,
    // while a length given for a time is refused with the kind's unit as a hint.
    if (unit->dims != kind->dims) {
        return invalid(name + " is a " + underscores_as(kind->name, ' ') + ": its unit must be like " + kind->unit +
                       ", not '" + quantity->unit + "'.");
    }
    // A difference of two values carries no offset (a step of 1 °C is 1 K).
    const double offset = kind->difference ? 0.0 : unit->offset;
    // The SI value is number × scale + offset. For a unit with scale 1 and offset 273.15, an input
    // of 20 gives 293.15. For a difference kind it gives 20.
    record(*symbol_name, quantity->number * unit->scale + offset);
    // The shown text keeps the number as given, to 6 digits, and the unit as written, not the SI
    // value. It is trimmed so that an empty unit leaves no trailing blank.
    const std::string shown = format_number(quantity->number, 6) + " " + quantity->unit;
    insert_text_value(texts, *symbol_name, std::string(unicode::trim_white_space(shown)));
    return std::nullopt;
}

// A default whose unit does not parse, or whose dimension disagrees with its kind, is skipped
// silently. That symbol stays unknown and is later reported as a needed input rather than failing
// the request.
void FormulaRequest::apply_defaults(const std::optional<std::string>& target) {
    for (const RelationSymbol& symbol : relation.symbols) {
        if (!symbol.default_value || value_map_contains(values, symbol.name)) continue;
        if (target && *target == symbol.name) continue;
        const SymbolDefault& fallback = *symbol.default_value;
        const auto unit = parse_unit_text(fallback.unit);
        if (!unit) continue;
        // A default is held to the same rules as a given value: its unit must
        // have the kind's dimension, and a difference takes no offset.
        const Kind* kind = find_kind_in(pack.kinds, symbol.kind);
        if (kind == nullptr || unit->dims != kind->dims) continue;
        const double offset = kind->difference ? 0.0 : unit->offset;
        record(symbol.name, fallback.value * unit->scale + offset);
        // The shown text of a default is "default: " followed by its assumption, or by nothing
        // when it has none.
        insert_text_value(texts, symbol.name, "default: " + fallback.assumption.value_or(std::string()));
        // Each default that is used adds one assumption. Without its own text, a default for
        // symbol T is listed as "default T".
        assumptions.push_back(fallback.assumption ? *fallback.assumption : "default " + symbol.name);
    }
}

// Every answer starts as a failure answer with the given outcome. `solve_formula` then fills in
// the value and details only on success or defect.
SolveResult FormulaRequest::answer(Outcome outcome, std::string message, const std::string& target) const {
    SolveResult result = failure_answer(std::move(outcome), std::move(message));
    result.solved_for = target;
    // The SI rows follow `order` and come from `values`, which never holds the target, so the
    // target has no SI row.
    result.si = si_rows(order, values);
    return result;
}

// Falls back to the bare name when the symbol is unknown, so a message always has some text for
// it.
std::string meaning_of(const Relation& relation, std::string_view name) {
    const RelationSymbol* symbol = find_relation_symbol(relation.symbols, name);
    return symbol ? relation_symbol_meaning(*symbol) : std::string(name);
}

// The message of a result with fewer than the needed certain digits.
std::string uncertain_digits_message(const Relation& relation, const KindMap& kinds, const std::string& target,
                                     double value, double relative_bound) {
    // Certain digits = floor(−log10 of the bound), never below 0. A bound of 3e-4 gives 3.52, so
    // 3; a bound of 0.05 gives 1, which takes the cancellation message. A NaN bound makes fmax
    // return 0, so it also takes that message.
    const double digits = std::fmax(std::floor(-std::log10(relative_bound)), 0.0);
    const std::string meaning = meaning_of(relation, target);
    const std::string advice =
        " Give the inputs with more significant digits, or check that they are not almost equal by mistake.";
    if (digits < 2.0) {
        return relation.name + ": with these inputs " + meaning + " (" + target +
               ") cannot be computed reliably: nearly equal quantities cancel in the formula." + advice;
    }
    // A relative bound above 1e-5 leaves at most 4 certain digits.
    const unsigned count = digits >= 4.0 ? 4u : static_cast<unsigned>(digits);
    std::string unit;
    if (const RelationSymbol* symbol = find_relation_symbol(relation.symbols, target)) {
        unit = kind_unit_or_empty(kinds, symbol->kind);
        // A unit of "1" marks a plain number and is left out, so no "≈ 0.5 1" appears.
        if (unit == "1") unit.clear();
    }
    return relation.name + ": with these inputs only about " + std::to_string(count) + " significant digits of " +
           meaning + " (" + target + ") are certain (nearly equal quantities cancel in the formula): " + meaning +
           " ≈ " + format_number(value, count) + (unit.empty() ? "" : " " + unit) + "." + advice;
}

}  // namespace solve_formula_detail

// Uses the symbol's description when it has one, otherwise its kind with spaces.
std::string relation_symbol_meaning(const RelationSymbol& symbol) {
    return symbol.desc.empty() ? solve_formula_detail::underscores_as(symbol.kind, ' ') : symbol.desc;
}

// Each entry reads "name (kind words[/role], unit)"; the role is omitted when it is "plain". For
// example, a plain symbol v of kind speed yields "v (speed, <unit of speed>)".
std::string relation_symbols_list(std::span<const RelationSymbol> symbols, const KindMap& kinds) {
    std::string out;
    for (const RelationSymbol& symbol : symbols) {
        if (!out.empty()) out += ", ";
        out += symbol.name + " (" + solve_formula_detail::underscores_as(symbol.kind, ' ');
        if (symbol.role != "plain") out += "/" + symbol.role;
        out += ", " + kind_unit_or_empty(kinds, symbol.kind) + ")";
    }
    return out;
}

// A name with no symbol gets an empty kind. The meaning uses the description, else the kind as
// stored, with its underscores.
std::vector<std::string> needed_quantity_texts(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                               std::span<const std::string> missing) {
    std::vector<std::string> out;
    out.reserve(missing.size());
    for (const std::string& name : missing) {
        const RelationSymbol* symbol = find_relation_symbol(symbols, name);
        const std::string kind = symbol ? symbol->kind : std::string();
        const std::string meaning = symbol && !symbol->desc.empty() ? symbol->desc : kind;
        out.push_back(name + " (" + meaning + ", " + kind_unit_or_empty(kinds, kind) + ")");
    }
    return out;
}

// One placeholder argument per symbol except `left_out`, the target or the left-hand side, for use
// in an example call.
std::vector<std::string> example_arguments(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                           std::string_view left_out) {
    std::vector<std::string> out;
    for (const RelationSymbol& symbol : symbols) {
        if (symbol.name == left_out) continue;
        out.push_back(symbol.name + "='... " + kind_unit_or_empty(kinds, symbol.kind) + "'");
    }
    return out;
}

std::vector<std::string> situation_texts(std::span<const std::string> requirements) {
    std::vector<std::string> out;
    out.reserve(requirements.size());
    for (const std::string& tag : requirements) out.push_back(solve_formula_detail::underscores_as(tag, ' '));
    return out;
}

// Rows follow `order`. A name without a value gets NaN, and a name without a symbol keeps the
// row's unit as constructed.
std::vector<InputRow> relation_input_rows(std::span<const RelationSymbol> symbols, const KindMap& kinds,
                                          std::span<const std::string> order, const ValueMap& values,
                                          const InputTextMap& texts) {
    std::vector<InputRow> rows;
    rows.reserve(order.size());
    for (const std::string& name : order) {
        InputRow row;
        row.name = name;
        if (const RelationSymbol* symbol = find_relation_symbol(symbols, name))
            row.unit = kind_unit_or_empty(kinds, symbol->kind);
        const auto value = values.find(name);
        row.si = value != values.end() ? value->second : std::nan("");
        if (const auto text = texts.find(name); text != texts.end()) row.text = text->second;
        rows.push_back(std::move(row));
    }
    return rows;
}

// Tried in this order: an exact symbol name, then "kind/role", then a kind name, then a pack
// label, then a description. The first rule that applies decides, and later rules are not tried
// once it does.
std::optional<std::string> resolve_quantity_name(std::span<const RelationSymbol> symbols, const ModelPack& pack,
                                                 std::string_view name) {
    using namespace solve_formula_detail;
    if (const RelationSymbol* exact = find_relation_symbol(symbols, name)) return exact->name;

    // The phrase is trimmed, lowercased and given spaces for underscores, so "Heat_Capacity " and
    // "heat capacity" both match the same way.
    const std::string phrase = underscores_as(unicode::to_lower(unicode::trim_white_space(name)), ' ');

    // The slash form uses the raw name and returns even when nothing matches, so "speed/x" never
    // falls through to labels. A trailing slash, as in "speed/", means role "plain".
    if (const auto slash = name.find('/'); slash != std::string_view::npos) {
        const std::string_view kind = name.substr(0, slash);
        const std::string_view role = slash + 1 < name.size() ? name.substr(slash + 1) : std::string_view("plain");
        return unique_symbol(symbols, [&](const RelationSymbol& s) { return s.kind == kind && s.role == role; });
    }

    const std::string kind_name = blanks_as_underscores(phrase);
    if (auto by_kind = unique_symbol(symbols, [&](const RelationSymbol& s) { return s.kind == kind_name; }))
        return by_kind;

    // A label gives a kind and role. One symbol with both is chosen; several make the name
    // ambiguous (nullopt); none falls back to a unique symbol of that kind with any role.
    if (const auto* label = find_label(pack, phrase)) {
        const auto& [kind, role] = *label;
        const auto with_role = [&](const RelationSymbol& s) { return s.kind == kind && s.role == role; };
        const std::size_t matching = count_symbols(symbols, with_role);
        if (matching == 1) return unique_symbol(symbols, with_role);
        if (matching > 1) return std::nullopt;
        return unique_symbol(symbols, [&](const RelationSymbol& s) { return s.kind == kind; });
    }

    // Last resort: a case-insensitive match of the whole description. The description is
    // lowercased but its underscores are kept.
    return unique_symbol(symbols, [&](const RelationSymbol& s) {
        return !s.desc.empty() && unicode::to_lower(s.desc) == phrase;
    });
}

SolveResult solve_formula(const ModelPack& pack, const Relation& relation, std::string_view key,
                          std::span<const std::pair<std::string, InputValue>> inputs,
                          const std::optional<std::string>& requested_target) {
    using namespace solve_formula_detail;
    // `symbols_list` is built before any input is read; the maps start empty.
    FormulaRequest request{pack, relation, key, relation_symbols_list(relation.symbols, pack.kinds), {}, {}, {}, {}};

    // Inputs are read in the order given, and the first unreadable one ends the request with its
    // answer.
    for (const auto& [name, value] : inputs)
        if (auto failed = request.read_input(name, value)) return std::move(*failed);

    std::optional<std::string> target;
    if (requested_target) {
        // The target is resolved before defaults are applied, so that `apply_defaults` can leave
        // the target unfilled.
        target = resolve_quantity_name(relation.symbols, pack, *requested_target);
        if (!target) {
            return invalid("target '" + *requested_target + "' is not a quantity of " + std::string(key) +
                           ". It has: " + request.symbols_list + ".");
        }
        if (value_map_contains(request.values, *target))
            return invalid(*target + " is given as an input and asked for as the target.");
    }

    // Set after the inputs are read. The relation's own assumptions come first, then one per
    // default, then the situation.
    request.assumptions = relation.assumptions;
    request.apply_defaults(target);

    std::vector<std::string> unknowns;
    for (const RelationSymbol& symbol : relation.symbols)
        if (!value_map_contains(request.values, symbol.name)) unknowns.push_back(symbol.name);
    // When inputs and defaults together cover every symbol, there is nothing left to solve for.
    if (unknowns.empty()) {
        return invalid("every quantity of " + std::string(key) +
                       " is given; leave out the one to compute (or pass target=).");
    }
    // Without a requested target, the only unknown is chosen, or else the left-hand side if it is
    // unknown. With unknowns a and b and a known left-hand side, no target is chosen and both are
    // reported as needed.
    if (!target) {
        if (unknowns.size() == 1) {
            target = unknowns.front();
        } else if (texts_contain(unknowns, relation.lhs)) {
            target = relation.lhs;
        }
    }
    // The unknowns other than the target. Each of them blocks solving, because the relation is
    // solved for exactly one quantity.
    const std::vector<std::string> missing =
        texts_except(unknowns, target ? std::optional<std::string_view>(*target) : std::nullopt);
    if (!target || !missing.empty()) {
        const auto needed = needed_quantity_texts(relation.symbols, pack.kinds, missing);
        const auto example = example_arguments(relation.symbols, pack.kinds, target ? *target : relation.lhs);
        return failure_answer(Outcome::NeedsInput,
                              std::string(key) + " needs " + join_texts(needed, ", ") + ". Example: solve(" +
                                  str_repr(key) + ", " + join_texts(example, ", ") + ").");
    }

    // On failure, the answer still carries the target and the SI values read, through
    // `request.answer`.
    const auto solution = solve_for_target(relation, *target, request.values);
    if (!solution) {
        return request.answer(target_failure_outcome(solution.error()),
                              relation.name + ": " +
                                  target_failure_message(relation.symbols, pack.kinds, solution.error(), request.texts),
                              *target);
    }
    const double value = solution->value;

    // The check works on a copy, so the target value never enters `request.values` or the SI rows.
    ValueMap checked = request.values;
    insert_si_value(checked, *target, value);
    const auto residual = relation_residual(relation, checked);
    // A residual that cannot be computed is reported as the target having no real value, as an
    // `InvalidInput` outcome.
    if (!residual) {
        const TargetFailure no_value{TargetFailure::NoRealValue{*target}};
        return request.answer(Outcome::InvalidInput,
                              relation.name + ": " +
                                  target_failure_message(relation.symbols, pack.kinds, no_value, request.texts),
                              *target);
    }

    // A failed check is a defect of the relation's model data, and says so.
    std::optional<std::string> defect;
    // The residual check comes first, so a relation whose formulas fail numerically reports that
    // failure even when its units are also unchecked.
    if (!residual_is_acceptable(*residual)) {
        defect = std::string(failed_checks_message);
    } else if (!relation.dimensions_consistent) {
        defect = relation.name +
                 ": the formulas of this capability are not checked to agree in their units, so I am not showing a "
                 "value. This is a defect in the model data; please report it with the question.";
    }

    if (!defect) {
        // The bound is made relative to the value. For value 2.0 and bound 1e-4 it is 5e-5, above
        // 1e-5, so the answer is `OutOfScope` with floor(4.30) = 4 certain digits. A zero value
        // gives 0 and always passes.
        const double relative_bound = value == 0.0 ? 0.0 : solution->bound / std::fabs(value);
        // A bound that is not a number says nothing is certain.
        if (!(relative_bound <= certain_digits_bound)) {
            return request.answer(Outcome::OutOfScope,
                                  uncertain_digits_message(relation, pack.kinds, *target, value, relative_bound),
                                  *target);
        }
    }

    // The situation assumption is added only when the answer gets this far, after every check has
    // passed.
    if (!relation.requirements.empty())
        request.assumptions.push_back("the situation is: " + join_texts(situation_texts(relation.requirements), ", "));

    // With a defect, the outcome is `InternalError`, the message is the defect, and the value is
    // left unset. Otherwise the message is empty.
    SolveResult result = request.answer(defect ? Outcome::InternalError : Outcome::Solved,
                                        defect.value_or(std::string()), *target);
    if (!defect) result.value = value;
    const RelationSymbol* target_symbol = find_relation_symbol(relation.symbols, *target);
    result.unit = target_symbol ? kind_unit_or_empty(pack.kinds, target_symbol->kind) : std::string();
    result.target = *target;
    result.phrase = meaning_of(relation, *target);
    result.assumptions = std::move(request.assumptions);
    result.name = relation.name;
    result.equation = relation.equation;
    // The input rows use the same `order` as the SI rows, with the shown texts, including
    // "default: …" for defaults.
    result.inputs =
        relation_input_rows(relation.symbols, pack.kinds, request.order, request.values, request.texts);
    return result;
}

}  // namespace zv
