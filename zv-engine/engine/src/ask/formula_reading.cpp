// Formula readings: target, situation, value assignment, implied values,
// needs and doubts of each relation among the best-scored capabilities.
#include "zv/pack/pack_lookups.hpp"
#include "zv/pack/model_pack_loader.hpp"
#include "zv/ask/formula_reading.hpp"

#include <algorithm>
#include <cmath>
#include <map>

#include "zv/ask/asked_output.hpp"
#include "zv/ask/assign_by_scores.hpp"
#include "zv/ask/formula_context.hpp"
#include "zv/ask/question_words.hpp"
#include "zv/ask/text_sorts.hpp"
#include "zv/num/number_text.hpp"

namespace zv::formula_reading {

// Margin passed to assign_by_scores when placing stated values in symbols.
constexpr float value_margin = 1.25f;
// Extra score when the symbol is the only given one with the value's dimension.
constexpr float lone_dimension_bonus = 1.0f;

// Example: "heat_flux" becomes "heat flux" for doubt text.
std::string spaced_tag(std::string tag) {
    std::replace(tag.begin(), tag.end(), '_', ' ');
    return tag;
}

// A label role of "plain" accepts any symbol role; any other label role must equal the symbol's.
bool role_matches(const std::string& label_role, const std::string& role) {
    return label_role == "plain" || label_role == role;
}

WordSet word_set_of(std::string_view text) {
    WordSet set;
    for (std::string& word : content_words(text)) insert_text(set, std::move(word));
    return set;
}

// The symbol's description words and the words of every label of its kind
// and role.
WordSet symbol_word_set(const ModelPack& pack, const RelationSymbol& symbol) {
    // value_scores compares a stated value's context words against this set.
    WordSet set = word_set_of(symbol.desc);
    for (const auto& [phrase, pair] : pack.labels)
        if (pair.first == symbol.kind && pair.second == symbol.role)
            for (std::string& word : content_words(phrase)) insert_text(set, std::move(word));
    return set;
}

// Expects ctx.asked_label to be set, which read_relation checks. Among several candidates, the one
// sharing the most asked forms with its description wins, but only if it shares at least one and
// strictly more than the runner-up; counts 2 and 2 give null.
const RelationSymbol* choose_target(const Relation& relation, const FormulaContext& ctx) {
    const AskedLabel& label = *ctx.asked_label;
    std::vector<std::pair<std::size_t, const RelationSymbol*>> counted;
    for (const RelationSymbol& symbol : relation.symbols)
        if (symbol.kind == label.kind && role_matches(label.role, symbol.role)) counted.emplace_back(0, &symbol);
    if (counted.empty()) return nullptr;
    if (counted.size() == 1) return counted.front().second;
    for (auto& [count, symbol] : counted) count = common_word_count(ctx.asked_forms, word_set_of(symbol->desc));
    stable_sort_by(counted, [](const auto& a, const auto& b) { return a.first > b.first; });
    if (counted[0].first > 0 && counted[0].first != counted[1].first) return counted[0].second;
    return nullptr;
}

bool any_tag_set(const std::vector<std::string>& tags, const WordSet& set) {
    return std::any_of(tags.begin(), tags.end(), [&](const std::string& tag) { return set.contains(tag); });
}

ScoreMatrix value_scores(const ModelPack& pack, const QuestionIndex& index, const FormulaContext& ctx,
                         const std::vector<const RelationSymbol*>& given, const std::vector<WordSet>& word_sets) {
    // One row per stated value and one column per given symbol, all zero, so a pair whose kind or
    // dimension does not fit keeps zero.
    ScoreMatrix scores = repeat_score_row(std::vector<float>(given.size(), 0.0f), ctx.values.size());
    if (ctx.values.empty() || given.empty() || pack.kinds.empty()) return scores;
    for (std::size_t v = 0; v < ctx.values.size(); ++v) {
        const StatedValue& value = ctx.values[v];
        for (std::size_t g = 0; g < given.size(); ++g) {
            const Kind* kind = find_kind(pack, given[g]->kind);
            if (kind == nullptr || kind->dims != value.dimension) continue;
            // Counts the given symbols of the value's dimension, including g itself. Example: "5
            // s" with a single time symbol among the givens scores its context score + 1.0; with
            // two time symbols only the context words decide.
            std::size_t same_dimension = 0;
            for (const RelationSymbol* other : given) {
                const Kind* other_kind = find_kind(pack, other->kind);
                if (other_kind != nullptr && other_kind->dims == value.dimension) ++same_dimension;
            }
            float score = context_score(value.context_words, word_sets[g], index.word_weights);
            if (same_dimension == 1) score += lone_dimension_bonus;
            scores[v][g] = score;
        }
    }
    return scores;
}

// Stated values are named before this runs, and already named symbols are passed over, so a stated
// value keeps precedence over an implied one.
void add_implied_values(const ModelPack& pack, const FormulaContext& ctx,
                        const std::vector<const RelationSymbol*>& given,
                        std::map<std::string, InputValue>& named) {
    const JsonValue* implied = pack.terms.is_object() ? pack.terms.find("implied") : nullptr;
    if (implied == nullptr || !implied->is_array()) return;
    const auto text_of = [](const JsonValue& entry, std::string_view name, std::string fallback) {
        const JsonValue* member = entry.is_object() ? entry.find(name) : nullptr;
        return member != nullptr && member->is_string() ? member->as_string() : fallback;
    };
    for (const JsonValue& entry : implied->items()) {
        const JsonValue* phrase = entry.is_object() ? entry.find("phrase") : nullptr;
        if (phrase == nullptr || !phrase->is_string() || !phrase_occurs(name_words(phrase->as_string()), ctx.words))
            continue;
        const std::string kind = text_of(entry, "kind", "");
        // The role defaults to "plain" but is compared exactly below, unlike role_matches.
        const std::string role = text_of(entry, "role", "plain");
        for (const RelationSymbol* symbol : given) {
            if (symbol->kind != kind || symbol->role != role || named.contains(symbol->name)) continue;
            const JsonValue* value = entry.find("value");
            // A missing or non-numeric value becomes NaN, which float_repr then formats.
            const double x = value != nullptr && value->is_number() ? value->number_as_double() : std::nan("");
            named.emplace(symbol->name, text_input(float_repr(x) + " " + text_of(entry, "unit", "")));
            // Each implied entry fills at most one symbol: the first given symbol that fits.
            break;
        }
    }
}

// A symbol without a default must be given; a symbol with a default is needed only when one of its
// unless tags is set.
bool is_needed(const RelationSymbol& symbol, const FormulaContext& ctx) {
    if (!symbol.default_value) return true;
    const auto& unless = symbol.default_value->unless;
    return !unless.empty() && !ctx.tags.empty() && any_tag_set(unless, ctx.tags);
}

// Example: kind "mass_flow" adds the forms of "mass" and "flow"; a role without underscores adds
// its whole form.
WordSet target_words(const RelationSymbol& target) {
    WordSet words = word_set_of(target.desc);
    for (const std::string_view text : {std::string_view(target.kind), std::string_view(target.role)}) {
        std::size_t start = 0;
        while (true) {
            const std::size_t bar = text.find('_', start);
            insert_text(words, word_form(text.substr(start, bar == std::string_view::npos ? bar : bar - start)));
            if (bar == std::string_view::npos) break;
            start = bar + 1;
        }
    }
    return words;
}

// Gives no reading when there is no asked label, no single target, an excluded situation is
// tagged, or any stated value stays unplaced. Unmet requirements only add doubts.
std::optional<CapabilityReading> read_relation(const ModelPack& pack, const QuestionIndex& index,
                                               const FormulaContext& ctx, const Relation& relation, float score) {
    if (!ctx.asked_label) return std::nullopt;
    const RelationSymbol* target = choose_target(relation, ctx);
    if (target == nullptr) return std::nullopt;
    CapabilityReading reading;
    reading.key = relation.key;
    reading.target = target->name;
    for (const std::string& tag : relation.requirements)
        if (!ctx.tags.contains(tag)) reading.doubts.push_back("the situation '" + spaced_tag(tag) + "' is not stated");
    if (!ctx.tags.empty() && any_tag_set(relation.exclusions, ctx.tags)) return std::nullopt;

    std::vector<const RelationSymbol*> given;
    std::vector<WordSet> word_sets;
    for (const RelationSymbol& symbol : relation.symbols) {
        if (symbol.name == target->name) continue;
        given.push_back(&symbol);
        word_sets.push_back(symbol_word_set(pack, symbol));
    }
    // Rows are the stated values and every row must be placed, so a question stating more values
    // than the relation has given symbols gets no reading.
    const Assignment assignment = assign_by_scores(value_scores(pack, index, ctx, given, word_sets), value_margin);
    if (!assignment.unassigned_rows.empty()) return std::nullopt;

    std::map<std::string, InputValue> named;
    for (const auto& [v, g] : assignment.pairs) named.insert_or_assign(given[g]->name, text_input(ctx.values[v].text));
    if (!given.empty()) add_implied_values(pack, ctx, given, named);
    for (const RelationSymbol* symbol : given)
        if (!named.contains(symbol->name) && is_needed(*symbol, ctx)) reading.needs.push_back(symbol->name);
    // Inputs follow the relation's symbol order, not the order of assignment.
    for (const RelationSymbol& symbol : relation.symbols)
        if (const auto it = named.find(symbol.name); it != named.end()) reading.inputs.emplace_back(symbol.name, it->second);

    // Every reading carries all context notes among its doubts.
    reading.doubts.insert(reading.doubts.end(), ctx.notes.begin(), ctx.notes.end());
    // Each residual asked word that is neither among the target's own words nor a generic data
    // word adds a doubt.
    if (!ctx.residual_words.empty()) {
        const WordSet own = target_words(*target);
        for (const std::string& word : ctx.residual_words)
            if (!own.contains(word) && !is_generic_data_word(word))
                reading.doubts.push_back("the asked '" + word + "' is not part of " + target->desc);
    }
    reading.score = score;
    // Left at zero here, so only the passed-in capability score is set.
    reading.reading_score = 0.0f;
    return reading;
}

}  // namespace zv::formula_reading

namespace zv {

FormulaReadings read_formula_candidates(const ModelPack& pack, const QuestionIndex& index,
                                        std::span<const QuestionToken> tokens,
                                        std::span<const ScoredCapability> scored) {
    FormulaContext ctx = formula_context(pack, tokens);
    FormulaReadings result;
    // Only the first formula_candidates_looked_at entries of scored are read, in their given
    // order.
    for (std::size_t i = 0; i < scored.size() && i < formula_candidates_looked_at; ++i) {
        const IndexedCapability& capability = index.capabilities[scored[i].index];
        const Relation* relation = find_relation(pack, capability.key);
        if (relation == nullptr) continue;
        if (auto reading = formula_reading::read_relation(pack, index, ctx, *relation, scored[i].score))
            result.readings.push_back(std::move(*reading));
    }
    // Added after the loop, so this note reaches only result.notes; with no asked label,
    // read_relation yields no readings anyway.
    if (!ctx.asked_label) ctx.notes.emplace_back("the asked quantity is not named");
    result.notes = std::move(ctx.notes);
    return result;
}

}  // namespace zv
