/*
 * Recognises two kinds of Boolean text: a list of name-to-truth-value assignments, and a formula
 * over named variables. Small character and word predicates in logic_readers scan ASCII names,
 * blanks and operator spellings. read_boolean_assignments and boolean_formula_variables each walk
 * the text with one index and return nullopt as soon as a character cannot be accounted for.
 * text_holds_logic accepts text that either reader accepts. Both readers cap the text at
 * most_logic_text_bytes and the variables at most_logic_variables.
 */
#include "zv/figures/logic_readers.hpp"

#include <algorithm>

#include "zv/unicode/unicode.hpp"

namespace zv::logic_readers {

bool is_name_start(char c) { return unicode::is_ascii_letter(static_cast<unsigned char>(c)) || c == '_'; }
bool is_name_char(char c) { return is_name_start(c) || unicode::is_ascii_digit(static_cast<unsigned char>(c)); }
bool is_alnum(char c) {
    const auto u = static_cast<unsigned char>(c);
    return unicode::is_ascii_letter(u) || unicode::is_ascii_digit(u);
}

// Tab, line feed, form feed, carriage return and space.
bool is_blank(char c) { return c == '\t' || c == '\n' || c == '\f' || c == '\r' || c == ' '; }

// Returns the first index at or after i that is not blank, also passing commas and semicolons when
// also_separators is set, or text.size() when only those remain; e.g. "  ,a" from 0 with
// separators gives 3.
std::size_t skip(std::string_view text, std::size_t i, bool also_separators) {
    while (i < text.size() && (is_blank(text[i]) || (also_separators && (text[i] == ',' || text[i] == ';')))) ++i;
    return i;
}

// Returns i unchanged when no name starts there, so callers detect a missing name by end == i.
std::size_t name_end(std::string_view text, std::size_t i) {
    if (i >= text.size() || !is_name_start(text[i])) return i;
    ++i;
    while (i < text.size() && is_name_char(text[i])) ++i;
    return i;
}

// Compared ignoring ASCII case, so "TRUE" and "F" pass while "yes" and "10" do not.
bool is_truth_word(std::string_view value) {
    for (const std::string_view word : {"true", "false", "t", "f", "1", "0"})
        if (unicode::equals_ascii_lower(value, word)) return true;
    return false;
}

bool is_operator_word(std::string_view word) {
    for (const std::string_view op : {"and", "or", "not", "xor", "iff", "nor", "nand", "xnor", "implies"})
        if (unicode::equals_ascii_lower(word, op)) return true;
    return false;
}

// Compares whole decoded code points, so a multi-byte operator character counts as one operator.
bool is_operator_symbol(char32_t cp) {
    switch (cp) {
        case U'!': case U'&': case U'^': case U'|': case U'~':
        case 0x00AC: case 0x2192: case 0x2194: case 0x21D2: case 0x21D4: case 0x2227: case 0x2228: case 0x2295:
            return true;
        default:
            return false;
    }
}

}  // namespace zv::logic_readers

namespace zv {

std::optional<std::vector<BooleanAssignment>> read_boolean_assignments(std::string_view text) {
    // Empty or oversized text is never an assignment list.
    if (text.empty() || text.size() > most_logic_text_bytes) return std::nullopt;
    std::vector<BooleanAssignment> assignments;
    std::size_t i = 0;
    while (true) {
        // Separators are skipped only before a name, so "a=1,b=0" and "a: 1; b: 0" both read.
        i = logic_readers::skip(text, i, true);
        if (i >= text.size()) break;
        const std::size_t end = logic_readers::name_end(text, i);
        if (end == i) return std::nullopt;
        const std::string_view name = text.substr(i, end - i);
        // Only blanks, not separators, may stand around the ':' or '=' between name and value.
        i = logic_readers::skip(text, end, false);
        if (i >= text.size() || (text[i] != ':' && text[i] != '=')) return std::nullopt;
        i = logic_readers::skip(text, i + 1, false);
        // The value is the run of ASCII letters and digits, e.g. "true" in "a = true,b=0", ending
        // at the comma.
        const std::size_t value_start = i;
        while (i < text.size() && logic_readers::is_alnum(text[i])) ++i;
        if (!logic_readers::is_truth_word(text.substr(value_start, i - value_start))) return std::nullopt;
        // A repeated name voids the whole list rather than overriding the earlier one; names
        // compare byte for byte, so "a" and "A" differ.
        for (const BooleanAssignment& known : assignments)
            if (known.name == name) return std::nullopt;
        // Checked before the push, so at most most_logic_variables assignments are kept.
        if (assignments.size() == most_logic_variables) return std::nullopt;
        // Keeps the byte span of the value in text, not its truth.
        assignments.push_back(BooleanAssignment{std::string(name), value_start, i});
    }
    // Text holding only blanks and separators yields nothing.
    if (assignments.empty()) return std::nullopt;
    return assignments;
}

std::optional<FormulaVariables> boolean_formula_variables(std::string_view text) {
    if (text.size() > most_logic_text_bytes) return std::nullopt;
    FormulaVariables found;
    std::size_t operators = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const unicode::Decoded d = unicode::decode_at(text, i);
        const char32_t cp = d.code_point;
        // The raw byte after this one; it is checked only after ASCII code points, so the
        // two-character operators are pure ASCII.
        const char next = i + 1 < text.size() ? text[i + 1] : '\0';
        if (unicode::is_white_space(cp) || cp == U'(' || cp == U')') {
            i += d.length;
        } else if (logic_readers::is_operator_symbol(cp)) {
            ++operators;
            i += d.length;
        } else if (cp == U'-' || cp == U'=') {
            // A '-' or '=' is allowed only as the start of "->" or "=>".
            if (next != '>') return std::nullopt;
            ++operators;
            i += 2;
        } else if (cp == U'<') {
            if (!(text.substr(i).starts_with("<->") || text.substr(i).starts_with("<=>"))) return std::nullopt;
            ++operators;
            i += 3;
        } else if (cp == U'0' || cp == U'1') {
            // A lone 0 or 1 is a constant; "10", "0x" and "1.5" reject the formula, and other
            // digits fall through to the final reject.
            if (logic_readers::is_alnum(next) || next == '.') return std::nullopt;
            i += 1;
        } else if (cp < 0x80 && logic_readers::is_name_start(static_cast<char>(cp))) {
            const std::size_t end = logic_readers::name_end(text, i);
            const std::string_view word = text.substr(i, end - i);
            if (logic_readers::is_operator_word(word)) {
                ++operators;
            } else if (!unicode::equals_ascii_lower(word, "true") && !unicode::equals_ascii_lower(word, "false")) {
                found.occurrences.push_back(VariableOccurrence{i, end, std::string(word)});
            }
            i = end;
        } else {
            return std::nullopt;
        }
    }
    // Names compare as bytes: std::string orders like memcmp.
    for (const VariableOccurrence& occurrence : found.occurrences) found.variables.push_back(occurrence.name);
    std::sort(found.variables.begin(), found.variables.end());
    found.variables.erase(std::unique(found.variables.begin(), found.variables.end()), found.variables.end());
    // Needs at least one operator and one variable: "a" alone is rejected, "not a" accepted.
    if (operators == 0 || found.variables.empty() || found.variables.size() > most_logic_variables) return std::nullopt;
    return found;
}

bool text_holds_logic(std::string_view text) {
    // Assignment reading is tried first; the formula reader runs only when it fails.
    return read_boolean_assignments(text).has_value() || boolean_formula_variables(text).has_value();
}

}  // namespace zv
