// Values stated with the input's own symbol ("lr = 0.001", "beta1: 0.9",
// "w = [1, -2]", "norm = l2"): taken at their word, only their form checked
// against the input's type and their unit against its kind.
#include <optional>
#include <string>
#include <string_view>

#include "reading_passes.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/pack/pack_lookups.hpp"
#include "zv/unicode/unicode.hpp"
#include "zv/units/dimensions.hpp"

namespace zv::named_values {

using reading_passes::ReadingState;

// The input whose symbol is the name as written; else the first whose symbol
// lower-cased is the name lower-cased ("LR" states lr). The written form goes
// first so that of two symbols that differ only in case (X and x) each takes
// its own value.
const InputSpec* input_named(const Procedure& procedure, const QuestionToken& name) {
    for (const InputSpec& input : procedure.inputs)
        if (input.symbol == name.text) return &input;
    for (const InputSpec& input : procedure.inputs)
        if (unicode::to_lower(input.symbol) == name.lower) return &input;
    return nullptr;
}

// A word value ends the statement: the question ends, or a mark or "and"
// follows; anything else makes it an expression.
bool ends_word_value(std::span<const QuestionToken> tokens, std::size_t v) {
    if (v + 1 >= tokens.size()) return true;
    const QuestionToken& next = tokens[v + 1];
    if (next.lower == "and") return true;
    return next.text == "!" || next.text == "," || next.text == "." || next.text == ";" || next.text == "?";
}

std::optional<InputValue> number_value(const reading_passes::PassInput& in, ReadingState& state,
                                       const InputSpec& input, std::size_t v) {
    const auto& tokens = in.tokens;
    const QuestionToken& token = tokens[v];
    const auto unit = read_unit_after(tokens, tokens.size(), v);
    if (reading_passes::is_dimensioned(in.pack, input.kind)) {
        const Kind* kind = find_kind(in.pack, input.kind);
        if (!unit || unit->unit.dims != kind->dims) {
            state.reading.doubts.push_back(input.symbol + " needs a unit of its kind");
            return std::nullopt;
        }
        for (std::size_t i = 1; i <= unit->tokens && v + i < tokens.size(); ++i) state.used[v + i] = 1;
        return text_input(token.text + " " + unit->text);
    }
    if (unit && !is_dimensionless(unit->unit.dims)) {
        state.reading.doubts.push_back(input.symbol + " is a pure number, but a unit is written after it");
        return std::nullopt;
    }
    if (v + 1 < tokens.size() && tokens[v + 1].text == "%") {
        state.used[v + 1] = 1;
        return float_input(token.value / 100.0);
    }
    // A dimensionless unit other than "%" is ignored and left unconsumed.
    return float_input(token.value);
}

// The value the token at v states for the input, or nullopt (with a doubt
// when the value is reported).
std::optional<InputValue> stated_value(const reading_passes::PassInput& in, ReadingState& state,
                                       const InputSpec& input, std::size_t v) {
    const QuestionToken& token = in.tokens[v];
    const bool numeric = reading_passes::is_numeric_type(input.type);
    switch (token.kind) {
    case TokenKind::Number:
        // A number for another type is left to the later passes.
        return numeric ? number_value(in, state, input, v) : std::nullopt;
    case TokenKind::List:
        if (numeric) return std::nullopt;
        // A group that is no list is left to the list pass, which reports it.
        if (auto list = read_stated_list(token.text)) return json_input(std::move(*list));
        return std::nullopt;
    case TokenKind::Word:
        if (input.type != "choice" && input.type != "text") return std::nullopt;
        if (ends_word_value(in.tokens, v)) return text_input(token.text);
        state.reading.doubts.push_back(input.symbol + " is written as an expression this reader does not read");
        return std::nullopt;
    case TokenKind::Symbol:
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace zv::named_values

namespace zv::reading_passes {

void bind_named_values(const PassInput& in, ReadingState& state) {
    namespace nv = named_values;
    const auto& tokens = in.tokens;
    if (tokens.size() <= 2) return;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || (tokens[i + 1].text != "=" && tokens[i + 1].text != ":")) continue;
        const std::size_t v = i + 2;
        const InputSpec* input = nv::input_named(in.procedure, tokens[i]);
        if (input == nullptr) {
            // A value of another capability's symbol is hidden from the
            // passes that place values by their words.
            if (in.index.symbols.contains(tokens[i].lower) &&
                (tokens[v].kind == TokenKind::Number || tokens[v].kind == TokenKind::List)) {
                state.used[v] = 1;
                ++state.reading.unread;
            }
            continue;
        }
        auto value = nv::stated_value(in, state, *input, v);
        if (!value) continue;
        if (state.bound.contains(input->symbol)) state.reading.doubts.push_back(input->symbol + " is given twice");
        state.bound.insert_or_assign(input->symbol, std::move(*value));
        state.used[i] = state.used[i + 1] = state.used[v] = 1;
    }
}

}  // namespace zv::reading_passes
