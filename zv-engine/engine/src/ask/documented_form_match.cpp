// Matching a question against a documented form, and the comparisons of
// stated values and tokens that the form reader's checks use.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <type_traits>
#include <variant>

#include "zv/request/input_from_json.hpp"
#include "zv/units/unit_text.hpp"
#include "zv/ask/documented_form.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/ask/word_forms.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::documented_form_match {

// Whole numbers read from a slot stay within what a double holds exactly,
// with room to spare.
constexpr double max_whole_slot_value = 9e15;

// True when some input of the form is a slot at this token position; fixed inputs never count. It
// scans all inputs on each call, and structure_fits calls it once per token.
bool has_slot_at(const DocumentedForm& form, std::size_t position) {
    for (const StatedInput& input : form.inputs)
        if (const auto* slot = std::get_if<StatedInput::Slot>(&input.value); slot && slot->position == position)
            return true;
    return false;
}

// The element indices of the ListElement slots at a position.
std::vector<std::size_t> element_slots_at(const DocumentedForm& form, std::size_t position) {
    // Only slots written as ListElement contribute, so a NumberList or ListText slot at the same
    // position leaves this empty.
    std::vector<std::size_t> indices;
    for (const StatedInput& input : form.inputs) {
        const auto* slot = std::get_if<StatedInput::Slot>(&input.value);
        if (slot == nullptr || slot->position != position) continue;
        if (const auto* element = std::get_if<WrittenForm::ListElement>(&slot->written.form))
            indices.push_back(element->index);
    }
    return indices;
}

// Both tokens must read as stated lists of equal length, and every top-level item of the
// question's list must be a number. Items at slot indices may take any value; the others must
// equal the form's items numerically. With the form "[1, 2, 3]" and a slot at index 1, "[1, 7, 3]"
// fits, but "[1, 7, 4]" fails at index 2.
bool lists_fit_elements(const QuestionToken& asked, const QuestionToken& documented,
                        const std::vector<std::size_t>& indices) {
    const auto q = read_stated_list(asked.text);
    const auto t = read_stated_list(documented.text);
    if (!q || !t || q->items().size() != t->items().size()) return false;
    for (std::size_t i = 0; i < q->items().size(); ++i) {
        if (!q->items()[i].is_number()) return false;
        const bool slot = std::find(indices.begin(), indices.end(), i) != indices.end();
        if (!slot && !numeric_values_equal(q->items()[i], t->items()[i])) return false;
    }
    return true;
}

// It indexes form.tokens by question positions, so the caller must first check that both have the
// same length. At a slot position, only the token kind must agree, plus list agreement for element
// slots. Elsewhere the tokens must match exactly, or in lower case, or as lists with white space
// ignored.
bool structure_fits(const DocumentedForm& form, std::span<const QuestionToken> question) {
    for (std::size_t i = 0; i < question.size(); ++i) {
        const QuestionToken& asked = question[i];
        const QuestionToken& documented = form.tokens[i];
        if (has_slot_at(form, i)) {
            if (asked.kind != documented.kind) return false;
            const auto indices = element_slots_at(form, i);
            if (!indices.empty() && !lists_fit_elements(asked, documented, indices)) return false;
            continue;
        }
        if (form.unit_marks[i] != 0 || is_symbol_like(asked) || is_symbol_like(documented)) {
            if (asked.text != documented.text) return false;
            continue;
        }
        if (asked.kind == documented.kind && asked.lower == documented.lower) continue;
        if (asked.kind == TokenKind::List && documented.kind == TokenKind::List &&
            remove_white_space(asked.lower) == remove_white_space(documented.lower))
            continue;
        return false;
    }
    return true;
}

// Non-finite values never bind. A whole slot takes only integral values up to max_whole_slot_value
// in magnitude, so 3.0 gives the integer 3, while 3.5 and 1e16 give nothing.
std::optional<InputValue> plain_number(double x, bool whole) {
    if (!std::isfinite(x)) return std::nullopt;
    if (!whole) return float_input(x);
    if (x != std::trunc(x) || std::fabs(x) > max_whole_slot_value) return std::nullopt;
    return int_input(static_cast<std::int64_t>(x));
}

// The question's list at a slot and the form's own list there, of one depth.
std::optional<JsonValue> list_of_same_depth(const QuestionToken& asked, const QuestionToken& documented) {
    // Depth is measured along first elements only, so "[[1, 2]]" (depth 2) is refused against a
    // documented "[3]" (depth 1).
    if (documented.kind != TokenKind::List) return std::nullopt;
    auto q = read_stated_list(asked.text);
    const auto t = read_stated_list(documented.text);
    if (!q || !t || list_depth(*q) != list_depth(*t)) return std::nullopt;
    return q;
}

// It negates the question's number text: leading plus signs are dropped and a minus is put in
// front, then each "--" pair is removed. So "3" becomes "-3", "+5" becomes "-5", and "-5" becomes
// "--5" and then "5".
std::string quantity_number_text(const QuestionToken& asked, bool negated) {
    std::string number = asked.text;
    if (negated) {
        std::size_t plus = 0;
        while (plus < number.size() && number[plus] == '+') ++plus;
        number = "-" + number.substr(plus);
    }
    std::string out;
    for (std::size_t i = 0; i < number.size(); ++i) {
        if (number[i] == '-' && i + 1 < number.size() && number[i + 1] == '-') {
            ++i;
            continue;
        }
        out.push_back(number[i]);
    }
    return out;
}

// The slot's value comes from the question token's parsed value x in every case except
// QuantityText and the list forms, which work from the token's text.
std::optional<InputValue> read_slot(const StatedInput::Slot& slot, const QuestionToken& asked,
                                    const QuestionToken& documented) {
    const double x = asked.value;
    return std::visit(
        [&](const auto& form) -> std::optional<InputValue> {
            using Form = std::decay_t<decltype(form)>;
            if constexpr (std::is_same_v<Form, WrittenForm::PlainNumber>) {
                return plain_number(x, form.whole);
            } else if constexpr (std::is_same_v<Form, WrittenForm::Percentage>) {
                // A percentage is stored as a fraction, so 25 written before "%" yields 0.25.
                return float_input(x / 100.0);
            } else if constexpr (std::is_same_v<Form, WrittenForm::NumberWithUnit>) {
                const auto unit = parse_unit_text(form.unit);
                if (!unit) return std::nullopt;
                // The stated unit is parsed again at read time, and a unit that fails to parse
                // rejects the match. With scale 1000 and offset 0, a written 2 yields 2000.
                return float_input(x * unit->scale + unit->offset);
            } else if constexpr (std::is_same_v<Form, WrittenForm::QuantityText>) {
                std::string text = quantity_number_text(asked, form.negated);
                if (!form.unit.empty()) text += " " + form.unit;
                return text_input(std::move(text));
            } else if constexpr (std::is_same_v<Form, WrittenForm::ListElement>) {
                const auto list = read_stated_list(asked.text);
                if (!list || list->items().size() <= form.index) return std::nullopt;
                const JsonValue& element = list->items()[form.index];
                if (!element.is_number()) return std::nullopt;
                return plain_number(element.number_as_double(), form.whole);
            } else if constexpr (std::is_same_v<Form, WrittenForm::NumberList>) {
                auto list = list_of_same_depth(asked, documented);
                if (!list) return std::nullopt;
                return json_input(std::move(*list));
            } else {
                // This fails to compile if WrittenForm gains an alternative that no branch above
                // handles.
                static_assert(std::is_same_v<Form, WrittenForm::ListText>);
                if (!list_of_same_depth(asked, documented)) return std::nullopt;
                const std::string_view text = unicode::trim_white_space(asked.text);
                // Two or more code points keep the size - 2 below from underflowing. " [1, 2] " is
                // trimmed, its outer bytes are dropped to give "1, 2", and brackets are put back
                // when the form was documented with them.
                if (unicode::count_code_points(text) < 2) return std::nullopt;
                // Lists begin and end with one-byte brackets.
                const std::string rest(text.substr(1, text.size() - 2));
                return text_input(form.bracketed ? "[" + rest + "]" : rest);
            }
        },
        slot.written.form);
}

// A text read as a list, or as one once it is put in brackets.
std::optional<JsonValue> text_as_list(const std::string& text) {
    // A bare text such as "1, 2" can still be read once it is wrapped in brackets.
    if (auto list = read_stated_list(text)) return list;
    return read_stated_list("[" + text + "]");
}

// Items are compared with values_agree outside formula mode, so nested lists recurse through its
// array case.
bool lists_agree(const JsonValue& a, const JsonValue& b) {
    if (a.items().size() != b.items().size()) return false;
    for (std::size_t i = 0; i < a.items().size(); ++i)
        if (!values_agree(a.items()[i], b.items()[i], false)) return false;
    return true;
}

double number_or_nan(const JsonValue& number) {
    const double x = number.number_as_double();
    return std::isfinite(x) ? x : std::nan("");
}

// Both values must carry a numeric "si" member; everything else in them is ignored.
bool si_agrees(const JsonValue& a, const JsonValue& b) {
    const JsonValue* x = a.find("si");
    const JsonValue* y = b.find("si");
    if (x == nullptr || y == nullptr || !x->is_number() || !y->is_number()) return false;
    return close_values(x->number_as_double(), y->number_as_double(), 1e-6);
}

}  // namespace zv::documented_form_match

namespace zv {

// A fixed input is converted from its documented JSON. A slot is read from the question token at
// its position, together with the form's token there. The first slot that cannot be read rejects
// the whole match. Inputs come out in the form's input order.
std::optional<RequestInputs> match_documented_form(const DocumentedForm& form,
                                                   std::span<const QuestionToken> question) {
    namespace dm = documented_form_match;
    if (question.size() != form.tokens.size()) return std::nullopt;
    if (!dm::structure_fits(form, question)) return std::nullopt;
    RequestInputs inputs;
    inputs.reserve(form.inputs.size());
    for (const StatedInput& input : form.inputs) {
        if (const auto* fixed = std::get_if<StatedInput::Fixed>(&input.value)) {
            inputs.emplace_back(input.name, input_from_json(fixed->value));
            continue;
        }
        const auto& slot = std::get<StatedInput::Slot>(input.value);
        auto value = dm::read_slot(slot, question[slot.position], form.tokens[slot.position]);
        if (!value) return std::nullopt;
        inputs.emplace_back(input.name, std::move(*value));
    }
    return inputs;
}

bool values_agree(const JsonValue& a, const JsonValue& b, bool formula) {
    namespace dm = documented_form_match;
    // In formula mode only the "si" members are compared, so two values differing elsewhere still
    // agree.
    if (formula) return dm::si_agrees(a, b);
    if (a.is_number() && b.is_number())
        return close_values(dm::number_or_nan(a), dm::number_or_nan(b), 1e-6);
    // Two texts are compared as lists when both read as lists. Otherwise they are compared token
    // by token, with number tokens compared by value, so two texts whose numbers are written
    // differently can still agree.
    if (a.is_string() && b.is_string()) {
        const auto x = dm::text_as_list(a.as_string());
        const auto y = dm::text_as_list(b.as_string());
        if (x && y) return dm::lists_agree(*x, *y);
        const QuestionTokens ta = tokenise_question(a.as_string());
        const QuestionTokens tb = tokenise_question(b.as_string());
        return ta.size() == tb.size() && !tokens_differ(ta, tb);
    }
    // In the mixed cases the text side is read as a list and compared with the array item by item.
    if (a.is_string() && b.is_array()) {
        const auto x = dm::text_as_list(a.as_string());
        return x && dm::lists_agree(*x, b);
    }
    if (a.is_array() && b.is_string()) {
        const auto y = dm::text_as_list(b.as_string());
        return y && dm::lists_agree(a, *y);
    }
    if (a.is_array() && b.is_array()) return dm::lists_agree(a, b);
    return json_equal(a, b);
}

// Only the shorter length is compared, so callers that need equal lengths check them separately.
// Number tokens use close_values with its default tolerance; all other tokens need identical text.
bool tokens_differ(std::span<const QuestionToken> a, std::span<const QuestionToken> b) {
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].kind == TokenKind::Number && b[i].kind == TokenKind::Number) {
            if (!close_values(a[i].value, b[i].value)) return true;
        } else if (a[i].text != b[i].text) {
            return true;
        }
    }
    return false;
}

// A word that is not a stop word is symbol-like when it has fewer than three code points or an
// uppercase letter after its first: "x", "dt" and "pH" qualify, but "Force" does not. ASCII
// letters are tested against A–Z directly.
bool is_symbol_like(const QuestionToken& token) {
    if (token.kind != TokenKind::Word || is_stop_word(token.lower)) return false;
    std::size_t count = 0;
    bool upper_after_first = false;
    for (const char32_t c : unicode::code_points(token.text)) {
        if (count > 0 && (unicode::is_ascii_letter(c) ? (c >= U'A' && c <= U'Z') : unicode::is_uppercase(c)))
            upper_after_first = true;
        ++count;
    }
    return count < 3 || upper_after_first;
}

// It copies each code point's bytes unless the code point is valid white space, so invalid byte
// sequences are kept as they are.
std::string remove_white_space(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (auto it = unicode::code_points(text).begin(); it != unicode::code_points(text).end(); ++it) {
        if (it.valid() && unicode::is_white_space(*it)) continue;
        out.append(text.substr(it.offset(), it.next_offset() - it.offset()));
    }
    return out;
}

// Only the first element of each level is followed. A non-array has depth 0, "[]" has depth 1, and
// both "[[1, 2], [3]]" and "[[]]" have depth 2.
std::size_t list_depth(const JsonValue& list) {
    std::size_t depth = 0;
    const JsonValue* level = &list;
    while (level->is_array()) {
        ++depth;
        if (level->items().empty()) break;
        level = &level->items().front();
    }
    return depth;
}

}  // namespace zv
