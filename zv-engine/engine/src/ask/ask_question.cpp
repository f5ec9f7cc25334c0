// Answering a question in words: length checks, the documented pass, the
// word scores, the candidate readings and the choice among them.
#include "zv/pack/pack_lookups.hpp"
#include "zv/base/text_lists.hpp"
#include "zv/ask/ask_question.hpp"

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "zv/ask/ask_debug.hpp"
#include "zv/ask/asked_output.hpp"
#include "zv/ask/capability_search.hpp"
#include "zv/ask/documented_form.hpp"
#include "zv/ask/formula_reading.hpp"
#include "zv/ask/question_index.hpp"
#include "zv/ask/question_words.hpp"
#include "zv/ask/read_for_capability.hpp"
#include "zv/ask/reading_order.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/ask/text_sorts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::ask_question_detail {

// Answers a free-text question against a model pack in stages. ask_question rejects over-long,
// over-tokenised or empty input, tokenises the question and strips it to the kept tokens. It then
// tries documented question forms first; any match is answered from those forms alone. Otherwise
// the kept words become query terms, and word_scores ranks capabilities. candidate_readings reads
// formula candidates and the best-scoring procedures. After sorting, adding meaning doubts and an
// optional narrowing to relation readings, choose_reading either answers one reading or reports
// the choice as ambiguous.
constexpr float candidate_threshold = 0.3f;
constexpr float well_ahead_factor = 1.5f;
constexpr std::size_t out_of_scope_alternatives = 4;
constexpr std::size_t incomplete_alternatives = 4;

// Negation and direction words. If any appears among the question's words, every candidate gets a
// doubt saying the reader does not handle it.
constexpr std::array<std::string_view, 27> meaning_changing_words = {
    "no",      "not",       "nor",      "without",   "excluding", "except",     "ignoring",
    "ignore",  "neither",   "instead",  "rather",    "never",     "cannot",     "cant",
    "dont",    "doesnt",    "isnt",     "arent",     "wont",      "shouldnt",   "neglect",
    "neglecting", "omit",   "omitting", "clockwise", "counterclockwise", "anticlockwise",
};

// form points into the index's forms, so a hit is valid only while that index lives.
struct DocumentedHit {
    const DocumentedForm* form;
    RequestInputs inputs;
};

// A keyless form is marked by "!" and its outcome. Keyless forms with different outcomes therefore
// count as different texts, and these marked texts are dropped from alternatives later.
std::string hit_text(const DocumentedHit& hit) {
    return hit.form->key.empty() ? "!" + hit.form->outcome : hit.form->key;
}

// Names are compared in order and values through their JSON form, so the same pairs in a different
// order count as different inputs.
bool same_inputs(const RequestInputs& a, const RequestInputs& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].first != b[i].first) return false;
        if (!json_equal(input_value_json(a[i].second), input_value_json(b[i].second))) return false;
    }
    return true;
}

// At most documented_max_hits matches are kept, in the index's form order.
std::vector<DocumentedHit> documented_hits(const QuestionIndex& index, std::span<const QuestionToken> kept) {
    std::vector<DocumentedHit> hits;
    for (const DocumentedForm& form : index.forms) {
        if (hits.size() == documented_max_hits) break;
        if (auto inputs = match_documented_form(form, kept)) hits.push_back({&form, std::move(*inputs)});
    }
    // A question that a keyed form reads is answered by solve, whose own
    // rejection is the documented outcome of a keyless twin (an INVALID_INPUT
    // question also matches its procedure's template by slots).
    const bool any_keyed = std::any_of(hits.begin(), hits.end(), [](const DocumentedHit& h) { return !h.form->key.empty(); });
    if (any_keyed) std::erase_if(hits, [](const DocumentedHit& h) { return h.form->key.empty(); });
    return hits;
}

AskResult with_member(AskResult result, std::string_view name, JsonValue value) {
    result.append_member(std::string(name), std::move(value));
    return result;
}

// The caller must pass at least one hit. Hits agree only when they give a single distinct text and
// every hit shares the first hit's target and inputs.
AskResult answer_documented(const ModelPack& pack, std::span<const QuestionToken> tokens,
                            const std::vector<DocumentedHit>& hits) {
    std::vector<std::string> texts;
    for (const DocumentedHit& hit : hits) texts.push_back(hit_text(hit));
    sort_texts(texts);
    dedup_sorted_texts(texts);
    const DocumentedHit& first = hits.front();
    const bool agree = texts.size() == 1 && std::all_of(hits.begin(), hits.end(), [&](const DocumentedHit& hit) {
                           return hit.form->target == first.form->target && same_inputs(hit.inputs, first.inputs);
                       });
    if (agree && !first.form->key.empty()) {
        CapabilityReading reading;
        reading.key = first.form->key;
        reading.inputs = first.inputs;
        reading.target = first.form->target;
        // When the key names a procedure, the asked output read from the full token list replaces
        // the form's target.
        if (const Procedure* procedure = find_procedure(pack, reading.key))
            reading.target = asked_output(*procedure, tokens);
        return answer_reading(pack, reading, "form", JsonValue::array());
    }
    if (agree) {
        // Agreeing keyless forms report their documented outcome, or UNRECOGNIZED_FORMAT when it
        // is empty.
        const std::string& outcome = first.form->outcome.empty() ? "UNRECOGNIZED_FORMAT" : first.form->outcome;
        return with_member(plain_ask_result(outcome,
                                            "This documented question is not answered by the package: see the "
                                            "capability's guide for what it computes."),
                           "reading", JsonValue::string("form"));
    }
    // On disagreement only keyed capabilities are offered, so the list is empty when every hit was
    // keyless.
    std::erase_if(texts, [](const std::string& text) { return text.starts_with('!'); });
    AskResult result = plain_ask_result("AMBIGUOUS",
                                        "This question matches documented questions of different capabilities, or "
                                        "reads its values differently: choose one.");
    result.append_member("alternatives", alternatives_json(pack, texts));
    result.append_member("reading", JsonValue::string("form"));
    return result;
}

// Builds one term per distinct word form, each with a single alternative of weight 1. Non-word
// tokens and stop words are skipped, and building stops after query_max_words terms.
std::vector<QueryTerm> query_terms(std::span<const QuestionToken> kept) {
    std::vector<QueryTerm> terms;
    WordSet yielded;
    for (const QuestionToken& token : kept) {
        if (terms.size() == query_max_words) break;
        if (token.kind != TokenKind::Word) continue;
        std::string form = word_form(without_apostrophes(token.lower));
        if (is_stop_word(form) || yielded.contains(form)) continue;
        insert_text(yielded, form);
        terms.push_back(QueryTerm{{TermAlternative{std::move(form), 1.0f}}});
    }
    return terms;
}

// Notes that begin with "the wording" are copied as doubts onto every procedure reading.
bool is_wording_note(const std::string& note) { return note.size() >= 11 && note.starts_with("the wording"); }

// Formula readings come first, and only when the pack has relations; in that case notes is
// replaced by the formula notes. scored must not be empty, because front() is read. ask_question
// returns earlier when it is empty.
std::vector<CapabilityReading> candidate_readings(const ModelPack& pack, const QuestionIndex& index,
                                                  std::span<const QuestionToken> tokens,
                                                  std::span<const ScoredCapability> scored,
                                                  std::vector<std::string>& notes) {
    std::vector<CapabilityReading> candidates;
    if (!pack.relations.empty()) {
        FormulaReadings formula = read_formula_candidates(pack, index, tokens, scored);
        candidates = std::move(formula.readings);
        notes = std::move(formula.notes);
    }
    // The cut is 0.3 of the first score: with a first score of 10, procedures scoring under 3 are
    // not read, and the loop stops at the first one below it.
    const float threshold = scored.front().score * candidate_threshold;
    for (std::size_t i = 0; i < scored.size() && i < candidates_looked_at; ++i) {
        if (scored[i].score < threshold) break;
        const Procedure* procedure = find_procedure(pack, index.capabilities[scored[i].index].key);
        if (procedure == nullptr) continue;
        CapabilityReading reading = read_for_capability(pack, index, *procedure, tokens);
        // The word score and the reading's own score add up, e.g. 4.0 and 0.5 give 4.5.
        reading.score = scored[i].score + reading.reading_score;
        for (const std::string& note : notes)
            if (is_wording_note(note)) reading.doubts.push_back(note);
        candidates.push_back(std::move(reading));
    }
    return candidates;
}

// Only the first listed word found adds a doubt, and the same doubt goes onto every candidate.
void add_meaning_doubts(std::span<const QuestionToken> tokens, std::vector<CapabilityReading>& candidates) {
    for (const std::string& word : question_words(tokens)) {
        const auto& table = meaning_changing_words;
        if (std::find(table.begin(), table.end(), word) == table.end()) continue;
        const std::string doubt = "the word '" + word + "' changes the meaning in a way this reader does not read";
        for (CapabilityReading& candidate : candidates) candidate.doubts.push_back(doubt);
        return;
    }
}

// Keeps the members of a result already answered but replaces outcome and message and drops
// "answer", so the alternatives and request remain.
AskResult as_ambiguous(AskResult result, std::string message) {
    result.set("outcome", JsonValue::string("AMBIGUOUS"));
    remove_answer_key(result);
    result.set("message", JsonValue::string(std::move(message)));
    return result;
}

}  // namespace zv::ask_question_detail

namespace zv {

// Expects candidates in ranked order. top is the first reading; best is the first complete one.
// Complete rivals after best make the answer ambiguous. Otherwise best is answered when it is top
// itself, or when 1.5 times its score beats top's score.
AskResult choose_reading(const ModelPack& pack, const QuestionIndex& index, std::span<const ScoredCapability> scored,
                         const std::vector<CapabilityReading>& candidates, const std::vector<std::string>& notes) {
    namespace aq = ask_question_detail;
    if (candidates.empty()) {
        const std::string suffix = notes.empty() ? std::string() : " (" + join_texts(notes, "; ") + ")";
        AskResult result = plain_ask_result("OUT_OF_SCOPE", "No capability of this model reads this question" +
                                                                suffix +
                                                                ". Search the capabilities, or use a documented example.");
        result.append_member("alternatives",
                             alternatives_json(pack, first_hit_keys(scored, index, aq::out_of_scope_alternatives)));
        return result;
    }
    const auto best_it = std::find_if(candidates.begin(), candidates.end(),
                                      [](const CapabilityReading& c) { return c.complete(); });
    const CapabilityReading& top = candidates.front();
    // No reading is complete, so top is answered with up to four other keys as alternatives. It
    // returns NEEDS_INPUT.
    if (best_it == candidates.end()) {
        std::vector<std::string> keys;
        for (const CapabilityReading& c : candidates)
            if (c.key != top.key && keys.size() < aq::incomplete_alternatives) keys.push_back(c.key);
        return answer_reading(pack, top, "reader", alternatives_json(pack, keys));
    }
    const CapabilityReading& best = *best_it;
    std::vector<std::string> rivals;
    for (auto it = best_it + 1; it != candidates.end(); ++it)
        if (it->complete() && is_rival(best, *it, pack)) rivals.push_back(it->key);
    if (!rivals.empty()) {
        AskResult result = answer_reading(pack, best, "reader", alternatives_json(pack, rivals));
        std::vector<std::string> keys{best.key};
        keys.insert(keys.end(), rivals.begin(), rivals.end());
        return aq::as_ambiguous(std::move(result), "This question can be read by several capabilities (" +
                                                   join_texts(keys, ", ") + "): choose one.");
    }
    // For example, a best score of 2.0 gives 3.0: a top score of 2.9 answers best, while 3.1
    // answers top and marks the choice ambiguous.
    const float best_ahead = best.score * aq::well_ahead_factor;
    if (top.key == best.key || best_ahead > top.score)
        return answer_reading(pack, best, "reader", JsonValue::array());
    const std::array<std::string, 1> best_key{best.key};
    AskResult result = answer_reading(pack, top, "reader", alternatives_json(pack, best_key));
    return aq::as_ambiguous(std::move(result), "This could be " + capability_name_and_kind(pack, top.key).first +
                                               " or " + capability_name_and_kind(pack, best.key).first +
                                               ": choose one.");
}

// Capability and target are null and inputs is empty, so every outcome carries the same basic
// members.
AskResult plain_ask_result(std::string_view outcome, std::string message) {
    AskResult result = JsonValue::object();
    result.append_member("outcome", JsonValue::string(std::string(outcome)));
    result.append_member("capability", JsonValue::null());
    result.append_member("inputs", JsonValue::object());
    result.append_member("target", JsonValue::null());
    result.append_member("message", JsonValue::string(std::move(message)));
    return result;
}

AskResult ask_question(const ModelPack& pack, std::string_view question) {
    namespace aq = ask_question_detail;
    if (unicode::count_code_points(question) > question_max_chars)
        return plain_ask_result("INVALID_INPUT",
                                "The question is longer than " + std::to_string(question_max_chars) + " characters.");
    const QuestionTokens tokens = tokenise_question(question);
    // The token limit is exclusive: a question with exactly question_max_tokens tokens is
    // rejected.
    if (tokens.size() >= question_max_tokens)
        return plain_ask_result("INVALID_INPUT", "The question is too long to read.");
    if (tokens.empty())
        return plain_ask_result("UNRECOGNIZED_FORMAT", "Type a question, e.g. one of the documented examples.");

    const QuestionIndexHandle index = question_index(pack);
    const auto [start, end] = strip_question(tokens);
    // Documented forms and query terms use only the kept tokens, while readings, asked outputs and
    // meaning doubts use the full token list.
    const std::span<const QuestionToken> kept = std::span(tokens).subspan(start, end - start);

    const std::vector<aq::DocumentedHit> hits = aq::documented_hits(*index, kept);
    if (!hits.empty()) return aq::answer_documented(pack, tokens, hits);

    const std::vector<QueryTerm> terms = aq::query_terms(kept);
    const std::vector<ScoredCapability> scored = word_scores(*index, terms);
    if (scored.empty())
        return plain_ask_result("UNRECOGNIZED_FORMAT",
                                "No capability of this model matches these words. Search the capabilities or use one "
                                "of the documented examples.");

    std::vector<std::string> notes;
    std::vector<CapabilityReading> candidates = aq::candidate_readings(pack, *index, tokens, scored, notes);
    // Sorting happens before meaning doubts and narrowing, so choose_reading sees front() as the
    // best-ranked reading.
    if (candidates.size() >= 2) sort_readings(candidates);
    aq::add_meaning_doubts(tokens, candidates);
    // Narrowing by keep_readings_of happens only when some complete reading is a relation of the
    // pack.
    if (!pack.relations.empty()) {
        const bool formula_complete = std::any_of(candidates.begin(), candidates.end(), [&](const CapabilityReading& c) {
            return c.complete() && find_relation(pack, c.key) != nullptr;
        });
        if (formula_complete) keep_readings_of(candidates, pack.relations);
    }
    // Written after narrowing, so the debug lines show the list exactly as choose_reading receives
    // it.
    if (ask_debug_enabled()) write_ask_debug(candidates);
    return choose_reading(pack, *index, scored, candidates, notes);
}

}  // namespace zv
