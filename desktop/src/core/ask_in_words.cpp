/*
 * Turns a typed question into an AskRecord. ask_in_words trims the question, hands it to the
 * engine's ask, and branches on whether the result names a "capability" string. When it does,
 * read_record builds an AskRead: the hit is scored by a second engine search, the inputs are split
 * into form texts, and at most six alternatives are kept without duplicates. Otherwise
 * not_read_record offers the result's alternatives, or the engine's own search hits when there are
 * none, with a default message. The engine is a bundle of function objects, so tests can replace
 * ask, search and search_hits.
 */
#include "core/ask_in_words.hpp"

#include "core/model_descriptors.hpp"

#include <zv/ask/ask_question.hpp>
#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <utility>

namespace desktop {

namespace ask_in_words_impl {

// Caps both AskRead::alternatives and AskNotRead::hits, matching the "at most 6" the header
// promises.
constexpr std::size_t max_offered = 6;
// read_score looks only this deep, so a capability ranked past the twentieth hit scores 0.
constexpr std::size_t score_search_limit = 20;

// Null when the object is null or is not an object, so lookups can be chained without checks, as
// in member_of(request, "inputs") when request was itself null.
const zv::JsonValue* member_of(const zv::JsonValue* object, std::string_view name) {
    return object != nullptr && object->is_object() ? object->find(name) : nullptr;
}

// Folds "missing" and "wrong type" into one null result, so callers test a single pointer.
const zv::JsonValue* typed(const zv::JsonValue* value, zv::JsonType type) {
    return value != nullptr && value->type() == type ? value : nullptr;
}

std::string text_or_empty(const zv::JsonValue* value) {
    return value != nullptr && value->is_string() ? value->as_string() : std::string();
}

bool ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The hits named by the reader's "alternatives", in order.
std::vector<SearchHit> alternative_hits(const zv::JsonValue& result) {
    std::vector<SearchHit> hits;
    const zv::JsonValue* alternatives = typed(result.find("alternatives"), zv::JsonType::Array);
    if (alternatives == nullptr) return hits;
    // Every alternative is given the first built-in model's id, so the duplicate test in
    // read_record compares keys within that one model.
    const std::string_view model_id = builtin_models()[0].id;
    for (const zv::JsonValue& element : alternatives->items()) {
        const zv::JsonValue* capability = typed(member_of(&element, "capability"), zv::JsonType::String);
        if (capability == nullptr) continue;
        hits.push_back(make_search_hit(model_id, capability->as_string(), text_or_empty(member_of(&element, "name")), {},
                                       0.0f));
    }
    return hits;
}

// The score of `key` among the engine's hits for the question, else 0.
float read_score(const AskEngine& engine, std::string_view question, std::string_view key) {
    // The engine's search returns JSON text; text that does not parse, or is not an array, gives
    // 0, and the first element whose key matches decides the score.
    const auto parsed = zv::parse_json(engine.search(question, score_search_limit));
    if (!parsed || !parsed->is_array()) return 0.0f;
    for (const zv::JsonValue& element : parsed->items()) {
        const zv::JsonValue* hit_key = typed(member_of(&element, "key"), zv::JsonType::String);
        if (hit_key != nullptr && hit_key->as_string() == key) return hit_score(element.find("score"));
    }
    return 0.0f;
}

AskRead read_record(const AskEngine& engine, std::string_view question, const zv::JsonValue& result,
                    const std::string& key) {
    const std::string_view model_id = builtin_models()[0].id;
    AskRead read;
    // The hit's score comes from a separate search on the same trimmed question, not from the ask
    // result.
    read.hit = make_search_hit(model_id, key, text_or_empty(result.find("name")), {},
                               read_score(engine, question, key));

    // Inputs come from result.request.inputs, falling back to a top-level result.inputs when the
    // request is missing or has no object "inputs".
    const zv::JsonValue* request = typed(result.find("request"), zv::JsonType::Object);
    const zv::JsonValue* inputs = typed(member_of(request, "inputs"), zv::JsonType::Object);
    if (inputs == nullptr) inputs = typed(result.find("inputs"), zv::JsonType::Object);
    if (inputs != nullptr) {
        for (const zv::JsonValue::Member& member : inputs->members()) {
            // String values are split, so "3 kg" gives value 3 and unit kg; other JSON types are
            // rendered by read_value_text with no unit.
            if (member.value.is_string())
                read.inputs.push_back(split_read_text(member.name, member.value.as_string()));
            else
                read.inputs.push_back({member.name, read_value_text(member.value), {}});
        }
    }
    // target stays empty unless request.target is a string.
    if (const zv::JsonValue* target = typed(member_of(request, "target"), zv::JsonType::String))
        read.target = target->as_string();

    // Keeps the result's order, stops at six, and drops any alternative that names the chosen hit
    // or one already kept: with chosen "a" and alternatives a, b, b, c, it keeps b and c.
    for (SearchHit& hit : alternative_hits(result)) {
        if (read.alternatives.size() == max_offered) break;
        auto same = [&](const SearchHit& other) { return other.model_id == hit.model_id && other.key == hit.key; };
        if (same(read.hit) || std::any_of(read.alternatives.begin(), read.alternatives.end(), same)) continue;
        read.alternatives.push_back(std::move(hit));
    }

    read.outcome = text_or_empty(result.find("outcome"));
    const zv::JsonValue* answer = result.find("answer");
    // A missing "answer" member counts as unanswered, just like a null one or an "AMBIGUOUS"
    // outcome.
    read.answered = read.outcome != "AMBIGUOUS" && answer != nullptr && !answer->is_null();
    read.message = text_or_empty(result.find("message"));
    if (const zv::JsonValue* needs = typed(result.find("needs"), zv::JsonType::Array)) {
        // Needs that are not strings are dropped silently.
        for (const zv::JsonValue& need : needs->items())
            if (need.is_string()) read.needs.push_back(need.as_string());
    }
    return read;
}

AskNotRead not_read_record(const AskEngine& engine, std::string_view question, const zv::JsonValue& result) {
    AskNotRead not_read;
    not_read.hits = alternative_hits(result);
    // The result's message is kept only for an "AMBIGUOUS" outcome; for any other outcome the
    // default text below takes its place.
    if (text_or_empty(result.find("outcome")) == "AMBIGUOUS") not_read.message = text_or_empty(result.find("message"));
    // The engine's search is asked only when the result offered no usable alternatives.
    if (not_read.hits.empty()) not_read.hits = engine.search_hits(question, max_offered);
    // Either source is cut to its first six hits.
    if (not_read.hits.size() > max_offered) not_read.hits.resize(max_offered);
    if (not_read.message.empty())
        not_read.message =
            "No model reads this question. Try other words, use a worked example's wording, or search on the left.";
    return not_read;
}

}  // namespace ask_in_words_impl

// The static is initialised once, and every lambda reads the first built-in model, so that model's
// data must be loadable when ask or search_hits first runs.
const AskEngine& builtin_ask_engine() {
    // Never destroyed: a detached worker may still ask while main returns.
    static const AskEngine* const engine = new AskEngine{
        .ask = [](std::string_view question) { return zv::ask_question(builtin_models()[0].model(), question); },
        .search = &builtin_engine_search,
        .search_hits = [](std::string_view query, std::size_t limit) { return search_hits(query, limit); }};
    return *engine;
}

AskRecord ask_in_words(std::string_view question) { return ask_in_words(question, builtin_ask_engine()); }

AskRecord ask_in_words(std::string_view question, const AskEngine& engine) {
    const std::string_view trimmed = zv::unicode::trim_white_space(question);
    // A blank or whitespace-only question never reaches the engine: it gets a prompt and no hits.
    if (trimmed.empty()) return AskNotRead{"Type a question, e.g. one of the worked examples.", {}};
    // The trimmed text is both what is asked and what read_score later searches.
    const zv::JsonValue result = engine.ask(trimmed);
    const zv::JsonValue* capability = result.find("capability");
    // A "capability" that is present but not a string is treated as nothing read.
    if (capability != nullptr && capability->is_string())
        return ask_in_words_impl::read_record(engine, trimmed, result, capability->as_string());
    return ask_in_words_impl::not_read_record(engine, trimmed, result);
}

// Scans an optional sign, then digits and dots, then an optional exponent. Traces: "3 kg" splits
// into 3 and kg; "3kg" has no blank after the number and stays whole; "1e5 m" gives 1e5 and m; "1e
// m" stops after 1, leaving "e m", and stays whole.
ReadInput split_read_text(std::string name, std::string_view text) {
    const std::string_view t = zv::unicode::trim_white_space(text);
    ReadInput input{std::move(name), {}, {}};
    if (t.empty()) return input;
    std::size_t i = (t[0] == '+' || t[0] == '-') ? 1 : 0;
    // Records whether a sign was consumed, so the tests below can demand at least one character
    // after it.
    const std::size_t sign = i;
    while (i < t.size() && (t[i] == '.' || ask_in_words_impl::ascii_digit(t[i]))) ++i;
    // An exponent counts only after a mantissa and only when a digit follows the optional sign, so
    // in "2e" the scan stays before the e.
    if (i > sign && i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < t.size() && (t[j] == '+' || t[j] == '-')) ++j;
        if (j < t.size() && ask_in_words_impl::ascii_digit(t[j])) {
            while (j < t.size() && ask_in_words_impl::ascii_digit(t[j])) ++j;
            i = j;
        }
    }
    const std::string_view number = t.substr(0, i);
    const std::string_view rest = t.substr(i);
    // Rejects mantissas made only of dots or a sign, such as "." or "+.".
    const bool digit = std::any_of(number.begin(), number.end(), ask_in_words_impl::ascii_digit);
    // Decodes the first code point, so a non-ASCII white space also counts as the gap before the
    // unit.
    const bool rest_starts_blank =
        !rest.empty() && zv::unicode::is_white_space(zv::unicode::decode_at(rest, 0).code_point);
    // Splits only with a numeric prefix that holds a digit, a blank gap and a non-empty unit; in
    // every other case the whole trimmed text becomes the value and the unit stays empty.
    if (i > sign && digit && rest_starts_blank && !zv::unicode::trim_white_space(rest).empty()) {
        input.value_text = std::string(number);
        input.unit_text = std::string(zv::unicode::trim_white_space(rest));
    } else {
        input.value_text = std::string(t);
    }
    return input;
}

// Arrays fall through the switch to the code below.
std::string read_value_text(const zv::JsonValue& value) {
    switch (value.type()) {
        case zv::JsonType::Null: return {};
        case zv::JsonType::Bool: return value.as_bool() ? "true" : "false";
        case zv::JsonType::String: return value.as_string();
        case zv::JsonType::Number: return value.number_text();
        case zv::JsonType::Object: return zv::write_json(value);
        case zv::JsonType::Array: break;
    }
    const auto& items = value.items();
    // An empty array counts as flat and gives the empty text.
    const bool flat = std::all_of(items.begin(), items.end(), [](const zv::JsonValue& item) {
        return !item.is_array() && !item.is_object();
    });
    if (!flat) return zv::write_json(value);
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0) text += ", ";
        // Strings join without quotes and other scalars as JSON: ["a", 1, null] gives "a, 1,
        // null".
        text += items[i].is_string() ? items[i].as_string() : zv::write_json(items[i]);
    }
    return text;
}

}  // namespace desktop
