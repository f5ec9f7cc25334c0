// Reading a documented question into a template: slot candidates, the
// unambiguous ones, and their confirmation by the form's checks.
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <set>
#include <string>

#include "zv/pack/pack_lookups.hpp"
#include "zv/ask/documented_form.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::documented_form_reader {

// One place where a documented input's value can be seen written in the question: the token
// position, the written form that reproduces the value there, and, for ListElement only, the item
// index.
struct SlotCandidate {
    std::string name;
    std::size_t position = 0;
    std::optional<std::size_t> element;  // the ListElement index
    WrittenForm written;
};

// What reading one form needs besides its tokens.
struct FormSetting {
    const ModelPack& pack;
    const Relation* relation;  // set for a formula form
    // The form's stripped tokens; every candidate position indexes into this span.
    std::span<const QuestionToken> tokens;
};

// The literal is written as a whole number within 64 bits, signed or not.
bool literal_is_whole(const JsonValue& number) {
    // Whole-ness is judged from the literal's text, not its double: "3" is whole, while "3.0" and
    // "1e3" fail the digit test. A negative literal must fit int64. A positive one must fit
    // uint64, so "18446744073709551616" fails the overflow guard on its last digit.
    const std::string& text = number.number_text();
    const bool negative = !text.empty() && text.front() == '-';
    const std::string_view digits = std::string_view(text).substr(negative ? 1 : 0);
    if (!unicode::all_ascii_digits(digits)) return false;
    if (negative) return number.number_as_int64().has_value();
    std::uint64_t value = 0;
    for (const char c : digits) {
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // The guard is equivalent to value * 10 + digit exceeding the uint64 maximum, but it is
        // tested without overflowing.
        if (value > (std::numeric_limits<std::uint64_t>::max() - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return true;
}

// The finite number under "si", if any.
std::optional<double> si_value(const JsonValue& value) {
    // A missing member, a non-number or a non-finite value all give nothing.
    const JsonValue* si = value.is_object() ? value.find("si") : nullptr;
    if (si == nullptr || !si->is_number()) return std::nullopt;
    const double x = si->number_as_double();
    if (!std::isfinite(x)) return std::nullopt;
    return x;
}

const RelationSymbol* relation_symbol(const Relation& relation, std::string_view name) {
    for (const RelationSymbol& symbol : relation.symbols)
        if (symbol.name == name) return &symbol;
    return nullptr;
}

// The kind of a formula form's symbol, when the relation has it and the
// model knows its kind.
const Kind* symbol_kind(const FormSetting& setting, std::string_view name) {
    if (setting.relation == nullptr) return nullptr;
    const RelationSymbol* symbol = relation_symbol(*setting.relation, name);
    return symbol == nullptr ? nullptr : find_kind(setting.pack, symbol->kind);
}

// Difference kinds use only the scale. With scale 1 and offset 273.15, a reading of 10 gives
// 283.15 for a value but 10 for a difference.
double si_of_reading(double x, const ParsedUnit& unit, const Kind& kind) {
    return kind.difference ? x * unit.scale : x * unit.scale + unit.offset;
}

// It needs the symbol's kind and a finite documented si value. A unit read after the number must
// match the kind's dimensions and converts the number. Without a unit, or with a mismatching unit,
// the number is taken as is, and only for dimensionless kinds. If the result or its negation
// equals si, the slot is QuantityText. For example, si -3 against "3 m" of length kind at scale 1
// gives unit "m", negated.
std::optional<WrittenForm> formula_number_form(const FormSetting& setting, std::size_t p, const std::string& name,
                                               const JsonValue& value) {
    const Kind* kind = symbol_kind(setting, name);
    const auto v = si_value(value);
    if (kind == nullptr || !v) return std::nullopt;
    const double x = setting.tokens[p].value;
    const auto unit = read_unit_after(setting.tokens, setting.tokens.size(), p);
    double s = x;
    std::string unit_text;
    if (!unit) {
        if (!is_dimensionless(kind->dims)) return std::nullopt;
    } else if (unit->unit.dims == kind->dims) {
        s = si_of_reading(x, unit->unit, *kind);
        unit_text = unit->text;
    } else if (!is_dimensionless(kind->dims)) {
        return std::nullopt;
    }
    if (close_values(s, *v)) return WrittenForm{WrittenForm::QuantityText{unit_text, false}};
    if (close_values(-s, *v)) return WrittenForm{WrittenForm::QuantityText{unit_text, true}};
    return std::nullopt;
}

// For a numeric value the tests run in order: plain equality, then a following "%", then
// conversion by the unit read after the token. So a stated 25 against "25 %" is plain, and a
// stated 0.25 is a percentage.
std::optional<WrittenForm> number_form(const FormSetting& setting, std::size_t p, const JsonValue& value) {
    const double x = setting.tokens[p].value;
    if (value.is_number()) {
        const double v = value.number_as_double();
        if (close_values(x, v)) return WrittenForm{WrittenForm::PlainNumber{literal_is_whole(value)}};
        if (p + 1 < setting.tokens.size() && setting.tokens[p + 1].text == "%" && close_values(x / 100.0, v))
            return WrittenForm{WrittenForm::Percentage{}};
        const auto unit = read_unit_after(setting.tokens, setting.tokens.size(), p);
        if (unit && close_values(x * unit->unit.scale + unit->unit.offset, v))
            return WrittenForm{WrittenForm::NumberWithUnit{unit->text}};
        return std::nullopt;
    }
    // A text value must begin with the token's number, and the rest must be exactly the unit text
    // read after the token. Its byte offset is found by counting the first stated token's code
    // points from the start of the trimmed text.
    if (value.is_string()) {
        const QuestionTokens stated = tokenise_question(value.as_string());
        if (stated.empty() || stated.front().kind != TokenKind::Number || !close_values(stated.front().value, x))
            return std::nullopt;
        const std::string_view trimmed = unicode::trim_white_space(value.as_string());
        const std::size_t number_chars = unicode::count_code_points(stated.front().text);
        const std::string_view rest = unicode::trim_white_space(
            trimmed.substr(unicode::byte_offset_of(trimmed, number_chars)));
        // A text holding only a number is never a slot.
        if (rest.empty()) return std::nullopt;
        const auto unit = read_unit_after(setting.tokens, setting.tokens.size(), p);
        if (unit && unit->text == rest) return WrittenForm{WrittenForm::QuantityText{std::string(rest), false}};
    }
    return std::nullopt;
}

// An array value that equals the written list numerically gives a NumberList. A text value gives a
// ListText, recording whether it was bracketed so read_slot can rebuild it. A number gives a
// ListElement for each equal item, so 2 against "[2, 3, 2]" gives candidates at indices 0 and 2.
void add_list_candidates(const FormSetting& setting, std::size_t p, const std::string& name, const JsonValue& value,
                         std::vector<SlotCandidate>& candidates) {
    const auto written = read_stated_list(setting.tokens[p].text);
    if (!written) return;
    if (value.is_array()) {
        if (numeric_values_equal(*written, value))
            candidates.push_back({name, p, std::nullopt, WrittenForm{WrittenForm::NumberList{}}});
    } else if (value.is_string()) {
        const std::string_view trimmed = unicode::trim_white_space(value.as_string());
        const bool bracketed = trimmed.starts_with('[');
        const auto stated = read_stated_list(bracketed ? std::string(trimmed) : "[" + std::string(trimmed) + "]");
        if (stated && numeric_values_equal(*written, *stated))
            candidates.push_back({name, p, std::nullopt, WrittenForm{WrittenForm::ListText{bracketed}}});
    } else if (value.is_number()) {
        const double v = value.number_as_double();
        const bool whole = literal_is_whole(value);
        const auto& items = written->items();
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (items[i].is_number() && close_values(items[i].number_as_double(), v))
                candidates.push_back({name, p, i, WrittenForm{WrittenForm::ListElement{i, whole}}});
        }
    }
}

// Tokens right after "^" are skipped, so exponents never become slots. Formula forms look only at
// number tokens, and each input is tried against every remaining token.
std::vector<SlotCandidate> slot_candidates(const FormSetting& setting, const JsonValue& inputs) {
    std::vector<SlotCandidate> candidates;
    const auto& tokens = setting.tokens;
    for (std::size_t p = 0; p < tokens.size(); ++p) {
        if (p > 0 && tokens[p - 1].text == "^") continue;
        const TokenKind kind = tokens[p].kind;
        if (kind != TokenKind::Number && kind != TokenKind::List) continue;
        for (const JsonValue::Member& input : inputs.members()) {
            if (setting.relation != nullptr) {
                if (kind != TokenKind::Number) continue;
                if (auto form = formula_number_form(setting, p, input.name, input.value))
                    candidates.push_back({input.name, p, std::nullopt, std::move(*form)});
            } else if (kind == TokenKind::Number) {
                if (auto form = number_form(setting, p, input.value))
                    candidates.push_back({input.name, p, std::nullopt, std::move(*form)});
            } else {
                add_list_candidates(setting, p, input.name, input.value, candidates);
            }
        }
    }
    return candidates;
}

// Another token of the same kind and lower-case text, skipping symbols and exponents, makes a slot
// here ambiguous, as with either 2 in "2 + 2".
bool repeated_elsewhere(std::span<const QuestionToken> tokens, std::size_t p) {
    const QuestionToken& slot = tokens[p];
    for (std::size_t j = 0; j < tokens.size(); ++j) {
        if (j == p || (j > 0 && tokens[j - 1].text == "^")) continue;
        const QuestionToken& other = tokens[j];
        if (other.kind == slot.kind && other.kind != TokenKind::Symbol && other.lower == slot.lower) return true;
    }
    return false;
}

bool compatible_elements(const SlotCandidate& a, const SlotCandidate& b) {
    return !a.element || !b.element || *a.element == *b.element;
}

// Input name to its one unambiguous candidate.
std::map<std::string, SlotCandidate> unambiguous_slots(std::span<const QuestionToken> tokens,
                                                       const std::vector<SlotCandidate>& candidates) {
    // A candidate is kept only when it is the sole candidate at its position among those whose
    // element indices can coexist, the sole one for its input, and its token is not repeated. The
    // two ListElement candidates from "[2, 3, 2]" each pass the position test but fail the name
    // test.
    std::map<std::string, SlotCandidate> slots;
    for (const SlotCandidate& c : candidates) {
        std::size_t at_position = 0;
        std::size_t with_name = 0;
        for (const SlotCandidate& other : candidates) {
            if (other.position == c.position && compatible_elements(c, other)) ++at_position;
            if (other.name == c.name) ++with_name;
        }
        if (at_position == 1 && with_name == 1 && !repeated_elsewhere(tokens, c.position)) slots.emplace(c.name, c);
    }
    return slots;
}

QuestionTokens stripped_tokens(std::string_view text) {
    QuestionTokens tokens = tokenise_question(text);
    // Only the token range that strip_question keeps is moved out; the rest are discarded.
    const auto [start, end] = strip_question(tokens);
    return QuestionTokens(std::make_move_iterator(tokens.begin() + static_cast<std::ptrdiff_t>(start)),
                          std::make_move_iterator(tokens.begin() + static_cast<std::ptrdiff_t>(end)));
}

// The JSON of a value read by a one-slot template, as the check states it.
std::optional<JsonValue> read_value_json(const FormSetting& setting, const std::string& name,
                                         const InputValue& read) {
    // Inputs without a known kind, including all inputs of non-formula forms, are converted
    // directly. For formula inputs the read text is reparsed as a number and optional unit and
    // turned into an {"si": ...} object, so values_agree can compare it in formula mode.
    const Kind* kind = symbol_kind(setting, name);
    if (kind == nullptr) return input_value_json(read);
    const std::string* text = read.as_text();
    if (text == nullptr) return std::nullopt;
    const QuestionTokens tokens = tokenise_question(*text);
    if (tokens.empty() || tokens.front().kind != TokenKind::Number) return std::nullopt;
    double s = tokens.front().value;
    if (const auto unit = read_unit_after(tokens, tokens.size(), 0)) s = si_of_reading(s, unit->unit, *kind);
    // A value that is not finite cannot be stated, so it confirms nothing.
    if (!std::isfinite(s)) return std::nullopt;
    JsonValue object = JsonValue::object();
    object.append_member("si", JsonValue::number(s));
    return object;
}

// A name counts as confirmed once any check confirms it, but a single refuting check outweighs all
// confirmations.
struct CheckVerdicts {
    std::set<std::string> confirmed;
    std::set<std::string> refuted;
};

// Each slot must be among the differing inputs. Its value is then read from the check's own
// question, through a one-slot form built from the check's tokens, with the slot at d in the
// candidate's written form. The value must agree with what the check states for that input. For
// "mass 5 kg" against the check "mass 7 kg" stating 7, the slot reads 7 and agrees.
bool check_confirms_slots(const FormSetting& setting, const std::string& key,
                          const std::vector<const SlotCandidate*>& slots, std::size_t d,
                          const QuestionTokens& check_tokens, const JsonValue& check_inputs,
                          const std::set<std::string>& differing) {
    for (const SlotCandidate* s : slots) {
        if (!differing.contains(s->name)) return false;
        DocumentedForm one_slot;
        one_slot.tokens = check_tokens;
        one_slot.unit_marks.assign(check_tokens.size(), 0);
        one_slot.outcome = "SOLVED";
        one_slot.key = key;
        one_slot.inputs.push_back({s->name, StatedInput::Slot{s->written, d}});
        const auto read = match_documented_form(one_slot, check_tokens);
        if (!read || read->size() != 1) return false;
        const auto json = read_value_json(setting, s->name, read->front().second);
        const JsonValue* stated = check_inputs.find(s->name);
        if (!json || stated == nullptr || !values_agree(*json, *stated, setting.relation != nullptr)) return false;
    }
    return true;
}

// A usable check has a text "q" and an "inputs" object, the same token count as the form, and
// exactly one token whose text differs, at position d. Inputs that disagree with the form's or
// appear on one side only are collected as differing.
void examine_check(const FormSetting& setting, const std::string& key, const JsonValue& form_inputs,
                   const std::map<std::string, SlotCandidate>& slots, const JsonValue& check,
                   CheckVerdicts& verdicts) {
    const JsonValue* q = check.find("q");
    const JsonValue* inputs = check.find("inputs");
    if (q == nullptr || !q->is_string() || inputs == nullptr || !inputs->is_object()) return;
    const QuestionTokens check_tokens = stripped_tokens(q->as_string());
    if (check_tokens.size() != setting.tokens.size()) return;
    std::optional<std::size_t> d;
    for (std::size_t i = 0; i < check_tokens.size(); ++i) {
        if (check_tokens[i].text == setting.tokens[i].text) continue;
        if (d) return;
        d = i;
    }
    if (!d) return;
    std::vector<const SlotCandidate*> at_d;
    for (const auto& [name, slot] : slots)
        if (slot.position == *d) at_d.push_back(&slot);
    if (at_d.empty()) return;
    const bool formula = setting.relation != nullptr;
    std::set<std::string> differing;
    for (const JsonValue::Member& member : form_inputs.members()) {
        const JsonValue* stated = inputs->find(member.name);
        if (stated == nullptr || !values_agree(member.value, *stated, formula)) differing.insert(member.name);
    }
    for (const JsonValue::Member& member : inputs->members())
        if (form_inputs.find(member.name) == nullptr) differing.insert(member.name);
    // Slot names at d are distinct map keys, so equal sizes plus every slot being in differing
    // means the differing inputs are exactly those slots. All slots at d are then confirmed or
    // refuted together.
    const bool confirms = at_d.size() == differing.size() &&
                          check_confirms_slots(setting, key, at_d, *d, check_tokens, *inputs, differing);
    for (const SlotCandidate* slot : at_d) (confirms ? verdicts.confirmed : verdicts.refuted).insert(slot->name);
}

// It keeps only slots that some check confirmed and none refuted, so an unexamined slot is dropped
// too.
void keep_confirmed_slots(std::map<std::string, SlotCandidate>& slots, const CheckVerdicts& verdicts) {
    std::erase_if(slots, [&](const auto& entry) {
        return !verdicts.confirmed.contains(entry.first) || verdicts.refuted.contains(entry.first);
    });
}

}  // namespace zv::documented_form_reader

namespace zv {

// It tokenises and strips the question. Then it finds slot candidates, keeps the unambiguous ones,
// filters them by the checks, and turns each documented input into a slot or a fixed value.
std::optional<DocumentedForm> read_documented_form(const JsonValue& element, const ModelPack& pack) {
    namespace dr = documented_form_reader;
    const JsonValue* q = element.find("q");
    if (q == nullptr || !q->is_string()) return std::nullopt;
    DocumentedForm form;
    form.tokens = dr::stripped_tokens(q->as_string());
    const JsonValue* outcome = element.find("outcome");
    if (outcome != nullptr && outcome->is_string()) form.outcome = outcome->as_string();
    form.unit_marks.assign(form.tokens.size(), 0);
    // Any outcome other than SOLVED keeps just the tokens and outcome, with no key or inputs.
    if (form.outcome != "SOLVED") return form;

    const JsonValue* key = element.find("key");
    if (key == nullptr || !key->is_string() || key->as_string().empty()) return std::nullopt;
    form.key = key->as_string();
    const JsonValue* inputs = element.find("inputs");
    if (inputs == nullptr || !inputs->is_object()) return std::nullopt;

    // A relation found under the key makes this a formula form, which changes how candidates are
    // found, how values are compared and how fixed inputs are stored.
    const dr::FormSetting setting{pack, find_relation(pack, form.key), form.tokens};
    const auto candidates = dr::slot_candidates(setting, *inputs);
    auto slots = dr::unambiguous_slots(form.tokens, candidates);
    // Checks are optional, and at most documented_form_max_checks are examined. When the array is
    // absent, unambiguous slots are kept unconfirmed.
    if (const JsonValue* checks = element.find("checks"); checks != nullptr && checks->is_array()) {
        dr::CheckVerdicts verdicts;
        const auto& items = checks->items();
        for (std::size_t i = 0; i < items.size() && i < documented_form_max_checks; ++i)
            dr::examine_check(setting, form.key, *inputs, slots, items[i], verdicts);
        dr::keep_confirmed_slots(slots, verdicts);
    }

    for (const JsonValue::Member& member : inputs->members()) {
        if (const auto slot = slots.find(member.name); slot != slots.end()) {
            const dr::SlotCandidate& c = slot->second;
            const auto* quantity = std::get_if<WrittenForm::QuantityText>(&c.written.form);
            const auto* with_unit = std::get_if<WrittenForm::NumberWithUnit>(&c.written.form);
            // For slots carrying a unit, the unit's tokens after the slot are marked, so
            // structure_fits demands their exact text.
            if ((quantity && !quantity->unit.empty()) || (with_unit && !with_unit->unit.empty())) {
                if (const auto unit = read_unit_after(form.tokens, form.tokens.size(), c.position)) {
                    for (std::size_t i = 1; i <= unit->tokens && c.position + i < form.tokens.size(); ++i)
                        form.unit_marks[c.position + i] = 1;
                }
            }
            form.inputs.push_back({member.name, StatedInput::Slot{c.written, c.position}});
        } else if (setting.relation != nullptr) {
            // A formula input that is not a slot needs a finite si value, or the whole form is
            // rejected; only its "si" member is stored.
            if (!dr::si_value(member.value)) return std::nullopt;
            form.inputs.push_back({member.name, StatedInput::Fixed{*member.value.find("si")}});
        } else {
            form.inputs.push_back({member.name, StatedInput::Fixed{member.value}});
        }
    }
    // The target is optional and is copied only when it is a text.
    if (const JsonValue* target = element.find("target"); target != nullptr && target->is_string())
        form.target = target->as_string();
    return form;
}

}  // namespace zv
