// Kept question range, units after numbers, input values as JSON, JSON
// equality.
#include "zv/units/unit_text.hpp"
#include "zv/ask/stated_values.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace zv::stated_values {

// Leading phrases, tried in this order; after a match the trial starts over.
constexpr std::array<std::array<std::string_view, 2>, 19> leading_phrases = {{
    {"please", ""},    {"can", "you"},    {"could", "you"}, {"what", "is"}, {"what", "are"},
    {"what's", ""},    {"whats", ""},     {"find", ""},     {"compute", ""}, {"calculate", ""},
    {"determine", ""}, {"evaluate", ""},  {"give", ""},     {"get", ""},     {"obtain", ""},
    {"tell", "me"},    {"work", "out"},   {"me", ""},       {"the", ""},
}};

// An empty second word marks a one-word phrase.
std::size_t phrase_length(const std::array<std::string_view, 2>& phrase) { return phrase[1].empty() ? 1 : 2; }

// Matches whole word tokens by their lowercase text; a symbol token never matches.
bool phrase_at(std::span<const QuestionToken> tokens, std::size_t start, std::size_t end,
               const std::array<std::string_view, 2>& phrase) {
    const std::size_t k = phrase_length(phrase);
    // A phrase never takes the last token.
    if (k >= end - start) return false;
    for (std::size_t i = 0; i < k; ++i) {
        const QuestionToken& token = tokens[start + i];
        if (token.kind != TokenKind::Word || token.lower != phrase[i]) return false;
    }
    return true;
}

// Only a token whose entire text is one of these symbols counts.
bool is_unit_symbol(std::string_view text) {
    static constexpr std::array<std::string_view, 8> symbols = {"/", "^", "*", "(", ")", "°", "%", "-"};
    return std::find(symbols.begin(), symbols.end(), text) != symbols.end();
}

}  // namespace zv::stated_values

namespace zv {

// Compares the difference against the larger magnitude times the tolerance; for example, 100 and
// 100.5 at a tolerance of 0.01 give 0.5 against 1.0, so they are close. The 1e-300 floor keeps two
// zeros equal. A NaN or infinity is never close to anything, not even itself.
bool close_values(double a, double b, double tolerance) {
    if (!std::isfinite(a) || !std::isfinite(b)) return false;
    const double scale = std::max({std::fabs(a), std::fabs(b), 1e-300});
    return std::fabs(a - b) <= scale * tolerance;
}

// Returns the half-open token range [start, end) left after removing leading request phrases and
// then trailing ".", "?" and "!" symbols. Because phrases are removed first, a trailing "?" still
// counts as a token when a phrase is tested: "what is?" loses "what is" and then "?", leaving an
// empty range.
std::pair<std::size_t, std::size_t> strip_question(std::span<const QuestionToken> tokens) {
    std::size_t start = 0;
    std::size_t end = tokens.size();
    bool matched = true;
    while (matched) {
        matched = false;
        for (const auto& phrase : stated_values::leading_phrases) {
            if (stated_values::phrase_at(tokens, start, end, phrase)) {
                start += stated_values::phrase_length(phrase);
                matched = true;
                break;
            }
        }
    }
    while (end > start) {
        const QuestionToken& last = tokens[end - 1];
        if (last.kind != TokenKind::Symbol || (last.text != "." && last.text != "?" && last.text != "!")) break;
        --end;
    }
    return {start, end};
}

// Builds text from up to 7 tokens after the number at p and keeps the longest prefix that
// parse_unit_text accepts, together with how many tokens it used. The first token must be a word,
// "%" or "°". Every later token must be glued to the one before it. A number may appear only after
// the first token, as in an exponent.
std::optional<UnitReading> read_unit_after(std::span<const QuestionToken> tokens, std::size_t n, std::size_t p) {
    n = std::min(n, tokens.size());
    std::optional<UnitReading> best;
    std::string text;
    for (std::size_t i = 1; i <= 7; ++i) {
        if (p + i >= n) break;
        const QuestionToken& t = tokens[p + i];
        if (i >= 2 && t.spaced) break;
        if (t.kind == TokenKind::Symbol) {
            if (!stated_values::is_unit_symbol(t.text)) break;
            if (i == 1 && t.text != "%" && t.text != "°") break;
        } else if (t.kind == TokenKind::List) {
            break;
        } else if (t.kind == TokenKind::Number && i == 1) {
            break;
        }
        text += t.text;
        const char last = text.back();
        // A text ending in an operator or "(" is incomplete: it is not parsed, but the walk goes
        // on so that "m/" can grow into "m/s".
        if (last == '(' || last == '*' || last == '-' || last == '/' || last == '^') continue;
        if (auto unit = parse_unit_text(text)) best = UnitReading{text, i, *unit};
    }
    return best;
}

// Tries text, then integer, then float. Anything else is assumed to hold JSON.
JsonValue input_value_json(const InputValue& value) {
    if (const std::string* text = value.as_text()) return JsonValue::string(*text);
    if (const auto n = value.as_int()) return JsonValue::integer(*n);
    if (const auto x = value.as_float()) return JsonValue::number(*x);
    return *value.as_json();
}

// Unlike numeric_values_equal, numbers are equal only when their number_text matches. Objects need
// the same member count, and every member of a must be found by name in b with an equal value, so
// member order does not matter.
bool json_equal(const JsonValue& a, const JsonValue& b) {
    if (a.type() != b.type()) return false;
    switch (a.type()) {
    case JsonType::Null: return true;
    case JsonType::Bool: return a.as_bool() == b.as_bool();
    case JsonType::Number: return a.number_text() == b.number_text();
    case JsonType::String: return a.as_string() == b.as_string();
    case JsonType::Array: {
        const auto& x = a.items();
        const auto& y = b.items();
        if (x.size() != y.size()) return false;
        for (std::size_t i = 0; i < x.size(); ++i)
            if (!json_equal(x[i], y[i])) return false;
        return true;
    }
    case JsonType::Object: {
        if (a.members().size() != b.members().size()) return false;
        for (const JsonValue::Member& member : a.members()) {
            const JsonValue* other = b.find(member.name);
            if (other == nullptr || !json_equal(member.value, *other)) return false;
        }
        return true;
    }
    }
    // Reached only for a type value outside those listed.
    return false;
}

// Takes the texts by value and moves each one into the set.
void add_texts_to_set(WordSet& set, std::vector<std::string> texts) {
    for (std::string& text : texts) insert_text(set, std::move(text));
}

}  // namespace zv
