// The formula context of a question: reader terms, stated values, asked words
// and the asked label.
#include "zv/pack/pack_lookups.hpp"
#include "zv/ask/formula_context.hpp"

#include <algorithm>

#include "zv/ask/question_words.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/ask/text_sorts.hpp"

namespace zv::formula_context_detail {

// Shortest one-word phrase, in bytes, that may match as the start of a longer question word;
// phrase_begins_a_word uses it.
constexpr std::size_t sign_prefix_min_bytes = 6;

// Gives null when the pack's terms are not a JSON object or lack the name, so callers still have
// to check the table's own type.
const JsonValue* term_table(const ModelPack& pack, std::string_view name) {
    return pack.terms.is_object() ? pack.terms.find(name) : nullptr;
}

// Keeps only the string items of an array table; a missing or non-array table gives an empty list.
std::vector<std::string> text_elements(const ModelPack& pack, std::string_view name) {
    std::vector<std::string> texts;
    const JsonValue* table = term_table(pack, name);
    if (table == nullptr || !table->is_array()) return texts;
    for (const JsonValue& item : table->items())
        if (item.is_string()) texts.push_back(item.as_string());
    return texts;
}

// Gives an empty string when the member is missing or not a string, so a malformed context entry
// gets an empty phrase, which phrase_occurs never matches.
std::string text_member(const JsonValue& object, std::string_view name) {
    const JsonValue* member = object.is_object() ? object.find(name) : nullptr;
    return member != nullptr && member->is_string() ? member->as_string() : std::string();
}

std::string wording_note(std::string_view phrase) {
    return "the wording '" + std::string(phrase) + "' is not read by this reader";
}

// A one-word phrase of at least 6 bytes also matches a longer word it begins.
bool phrase_begins_a_word(const std::vector<std::string>& phrase, const std::vector<std::string>& words) {
    // Example: "acceler" (7 bytes) begins "acceleration" and so matches, while "accel" (5 bytes)
    // or any two-word phrase matches only as whole words.
    if (phrase.size() != 1 || phrase.front().size() < sign_prefix_min_bytes) return false;
    return std::any_of(words.begin(), words.end(), [&](const std::string& w) { return w.starts_with(phrase.front()); });
}

// Unsupported phrases add a note only on a whole-word match, while sign and refine phrases also
// match by prefix. Each matching phrase adds its own note, so one question can carry several.
void add_wording_notes(const ModelPack& pack, FormulaContext& ctx) {
    for (const std::string& phrase : text_elements(pack, "unsupported"))
        if (phrase_occurs(name_words(phrase), ctx.words)) ctx.notes.push_back(wording_note(phrase));
    for (const std::string_view table : {"sign", "refine"}) {
        for (const std::string& phrase : text_elements(pack, table)) {
            const auto words = name_words(phrase);
            if (phrase_occurs(words, ctx.words) || phrase_begins_a_word(words, ctx.words))
                ctx.notes.push_back(wording_note(phrase));
        }
    }
}

// insert_text into the tag set keeps a tag once, even when several entries with different phrases
// give it.
void add_context_tags(const ModelPack& pack, FormulaContext& ctx) {
    const JsonValue* context = term_table(pack, "context");
    if (context == nullptr || !context->is_array()) return;
    for (const JsonValue& entry : context->items())
        if (phrase_occurs(name_words(text_member(entry, "phrase")), ctx.words))
            insert_text(ctx.tags, text_member(entry, "tag"));
}

// Lists are not read as values here; each list token only adds a note.
void add_stated_values(std::span<const QuestionToken> tokens, FormulaContext& ctx) {
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const QuestionToken& token = tokens[i];
        if (token.kind == TokenKind::List) {
            ctx.notes.emplace_back("a list of values");
            continue;
        }
        // A number right after "^" is an exponent, as in "10 ^ 3", not a stated value of its own.
        if (token.kind != TokenKind::Number || (i > 0 && tokens[i - 1].text == "^")) continue;
        StatedValue value;
        value.text = token.text;
        std::size_t unit_tokens = 0;
        // With a unit the value text becomes, e.g., "3 m" and takes the unit's dimension; without
        // one the dimension keeps its default.
        if (const auto unit = read_unit_after(tokens, tokens.size(), i)) {
            value.text += " " + unit->text;
            value.dimension = unit->unit.dims;
            unit_tokens = unit->tokens;
        }
        value.context_words = context_words(tokens, i, unit_tokens);
        ctx.values.push_back(std::move(value));
        // Skips the unit's tokens, so a number inside the unit is not read again as a value; the
        // loop's ++i then moves past the unit.
        i += unit_tokens;
    }
}

// Reads ctx.values, so it must run after add_stated_values. A kind in kind_tags adds its tag when
// any stated value has the kind's dimension; dimensionless kinds are skipped.
void add_kind_tags(const ModelPack& pack, FormulaContext& ctx) {
    if (pack.kinds.empty() || ctx.values.empty()) return;
    const JsonValue* kind_tags = term_table(pack, "kind_tags");
    if (kind_tags == nullptr || !kind_tags->is_object()) return;
    for (const JsonValue::Member& member : kind_tags->members()) {
        const Kind* kind = find_kind(pack, member.name);
        if (kind == nullptr || is_dimensionless(kind->dims)) continue;
        const bool stated = std::any_of(ctx.values.begin(), ctx.values.end(),
                                        [&](const StatedValue& v) { return v.dimension == kind->dims; });
        if (stated) insert_text(ctx.tags, member.value.is_string() ? member.value.as_string() : std::string());
    }
}

// Runs after both tag passes. It adds the same note once per listed tag that is present, so two
// present tags give it twice.
void add_role_default_notes(const ModelPack& pack, FormulaContext& ctx) {
    if (ctx.tags.empty()) return;
    const JsonValue* table = term_table(pack, "role_default_tags");
    if (table == nullptr || !table->is_array()) return;
    for (const JsonValue& item : table->items()) {
        const std::string tag = item.is_string() ? item.as_string() : std::string();
        if (ctx.tags.contains(tag)) ctx.notes.emplace_back("the wording sets which state a stated quantity belongs to");
    }
}

// A leading "how" in the asked clause is kept as an asked word. Hyphenated words are split, so
// "half-life" gives "half" and "life". Stop words are dropped only from asked_forms.
void add_asked_words(std::span<const QuestionToken> tokens, FormulaContext& ctx) {
    const auto [start, end] = asked_clause(tokens);
    if (start < tokens.size() && tokens[start].lower == "how") ctx.asked_words.emplace_back("how");
    for (const std::string& word : asked_phrase_words(tokens))
        for (const std::string_view piece : hyphen_pieces(word)) ctx.asked_words.emplace_back(piece);
    for (const std::string& word : ctx.asked_words) {
        std::string form = word_form(word);
        if (!is_stop_word(form)) insert_text(ctx.asked_forms, std::move(form));
    }
}

// Points into pack.labels, so the labels can be sorted without copying; these pointers are valid
// only while the pack lives.
struct LabelRef {
    const std::string* phrase;
    const std::string* kind;
    const std::string* role;
};

void find_asked_label(const ModelPack& pack, FormulaContext& ctx) {
    std::vector<LabelRef> labels;
    labels.reserve(pack.labels.size());
    for (const auto& [phrase, pair] : pack.labels) labels.push_back({&phrase, &pair.first, &pair.second});
    // The sort fixes the scan order, so the chosen label does not depend on the order in which
    // pack.labels iterates.
    stable_sort_by(labels, [](const LabelRef& a, const LabelRef& b) {
        if (*a.phrase != *b.phrase) return *a.phrase < *b.phrase;
        if (*a.kind != *b.kind) return *a.kind < *b.kind;
        return *a.role < *b.role;
    });
    std::optional<AskedLabel> best;
    std::size_t best_count = 0;
    bool ambiguous = false;
    for (const LabelRef& label : labels) {
        std::vector<std::string> words = name_words(*label.phrase);
        // The longest matching phrase wins, so phrases shorter than the current best are skipped.
        // A phrase with more words than the asked words cannot occur in them.
        if (words.empty() || words.size() < best_count || words.size() > ctx.asked_words.size()) continue;
        if (!phrase_occurs(words, ctx.asked_words)) continue;
        // Example: with asked words "mean free path", a match on "path" is replaced by "mean free
        // path" (3 words), and ambiguity resets because only ties of equal length count.
        if (words.size() > best_count) {
            best_count = words.size();
            best = AskedLabel{*label.kind, *label.role, std::move(words)};
            ambiguous = false;
        } else if (*label.kind != best->kind || *label.role != best->role) {
            ambiguous = true;
        }
    }
    // Residual words are computed from best even when ambiguity later leaves asked_label empty.
    WordSet label_forms;
    if (best)
        for (const std::string& word : best->words) insert_text(label_forms, word_form(word));
    for (const std::string& form : ctx.asked_forms)
        if (!label_forms.contains(form) && form != "how") ctx.residual_words.push_back(form);
    sort_texts(ctx.residual_words);
    if (!ambiguous) ctx.asked_label = std::move(best);
}

}  // namespace zv::formula_context_detail

namespace zv {

// Matches a contiguous run: "free path" occurs in "mean free path", but "mean path" does not. An
// empty phrase never occurs.
bool phrase_occurs(std::span<const std::string> phrase, std::span<const std::string> words) {
    if (phrase.empty() || phrase.size() > words.size()) return false;
    for (std::size_t start = 0; start + phrase.size() <= words.size(); ++start)
        if (std::equal(phrase.begin(), phrase.end(), words.begin() + static_cast<std::ptrdiff_t>(start))) return true;
    return false;
}

// The order of these steps matters: kind tags read the stated values, role notes read every tag,
// and the label search reads the asked words and forms.
FormulaContext formula_context(const ModelPack& pack, std::span<const QuestionToken> tokens) {
    namespace fc = formula_context_detail;
    FormulaContext ctx;
    ctx.words = question_words(tokens);
    fc::add_wording_notes(pack, ctx);
    fc::add_context_tags(pack, ctx);
    fc::add_stated_values(tokens, ctx);
    fc::add_kind_tags(pack, ctx);
    fc::add_role_default_notes(pack, ctx);
    fc::add_asked_words(tokens, ctx);
    fc::find_asked_label(pack, ctx);
    return ctx;
}

}  // namespace zv
