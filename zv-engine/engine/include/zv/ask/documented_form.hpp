// Documented questions: the model's example questions read into templates
// whose slots take the values written at their positions, so that a question
// worded like a documented one is read exactly, with its own numbers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "zv/ask/question_tokens.hpp"
#include "zv/json/json.hpp"
#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"

namespace zv {

// How a stated value is written at its slot, and so what a match reads there.
struct WrittenForm {
    // A number close to the stated one; `whole` reads it as an integer.
    struct PlainNumber {
        bool whole = false;
        friend bool operator==(const PlainNumber&, const PlainNumber&) = default;
    };
    // A number followed by "%": read divided by 100.
    struct Percentage {
        friend bool operator==(const Percentage&, const Percentage&) = default;
    };
    // A quantity read as the text "{number} {unit}"; `negated` when the
    // question states the opposite sign of the documented value.
    struct QuantityText {
        std::string unit;
        bool negated = false;
        friend bool operator==(const QuantityText&, const QuantityText&) = default;
    };
    // A number followed by a unit: read as its SI value.
    struct NumberWithUnit {
        std::string unit;
        friend bool operator==(const NumberWithUnit&, const NumberWithUnit&) = default;
    };
    // One element of a written list.
    struct ListElement {
        std::size_t index = 0;
        bool whole = false;
        friend bool operator==(const ListElement&, const ListElement&) = default;
    };
    // A list read as a JSON array.
    struct NumberList {
        friend bool operator==(const NumberList&, const NumberList&) = default;
    };
    // A list read as its text, with or without the outer brackets.
    struct ListText {
        bool bracketed = false;
        friend bool operator==(const ListText&, const ListText&) = default;
    };

    std::variant<PlainNumber, Percentage, QuantityText, NumberWithUnit, ListElement, NumberList, ListText> form;

    friend bool operator==(const WrittenForm&, const WrittenForm&) = default;
};

struct StatedInput {
    // A value used as documented.
    struct Fixed {
        JsonValue value;
    };
    // A value read from the question at `position`.
    struct Slot {
        WrittenForm written;
        std::size_t position = 0;
    };

    std::string name;
    std::variant<Fixed, Slot> value;
};

struct DocumentedForm {
    QuestionTokens tokens;                 // the stripped tokens of the question
    std::vector<std::uint8_t> unit_marks;  // 1 for a token of a slot value's unit
    std::string outcome;                   // empty when the form gives none
    std::string key;                       // empty unless the outcome is "SOLVED"
    std::vector<StatedInput> inputs;       // empty unless the outcome is "SOLVED"
    std::optional<std::string> target;
};

// Checks examined per form.
inline constexpr std::size_t documented_form_max_checks = 32;

// Reads one element of the model data's "forms"; nullopt when the form is
// left out (no question text; "SOLVED" without a key or an "inputs" object; a
// formula form's input without a finite "si").
std::optional<DocumentedForm> read_documented_form(const JsonValue& form, const ModelPack& pack);

// Reads a question's stripped token range against a form: one pair per
// stated input, in the form's order, or nullopt when the question does not
// fit. A form without inputs matches with no pairs when every token agrees.
std::optional<RequestInputs> match_documented_form(const DocumentedForm& form,
                                                   std::span<const QuestionToken> question);

// Whether two stated values agree: numbers within 1e-6, texts and arrays as
// lists of numbers (texts that are no lists by their tokens), else exactly.
// In formula mode both are objects whose "si" numbers agree within 1e-6.
bool values_agree(const JsonValue& a, const JsonValue& b, bool formula);

// Two token lists of equal length differ somewhere: numbers by value (close
// within 1e-9), other tokens by their written texts.
bool tokens_differ(std::span<const QuestionToken> a, std::span<const QuestionToken> b);

// A word compared as written: not a stop word, and shorter than 3 characters
// or with an upper-case letter after its first character (x, lr, kNN, pH).
bool is_symbol_like(const QuestionToken& token);

// The text without its white-space characters.
std::string remove_white_space(std::string_view text);

// The depth of a list: 1, plus one per level along the first elements.
std::size_t list_depth(const JsonValue& list);

}  // namespace zv
