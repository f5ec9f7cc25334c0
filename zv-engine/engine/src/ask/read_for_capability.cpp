// Reading a question against one procedure by the values it states by name.
#include "zv/pack/pack_lookups.hpp"
#include "zv/ask/read_for_capability.hpp"

#include "reading_passes.hpp"

#include <map>
#include <optional>
#include <string>

#include "zv/ask/asked_output.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::read_for_capability_detail {

struct ReadingState {
    std::span<const QuestionToken> tokens;
    std::vector<bool> used;
    std::map<std::string, InputValue, std::less<>> bound;
    CapabilityReading reading;
};

bool numeric_type(std::string_view type) { return type.empty() || type == "integer" || type == "number"; }

bool is_dimensioned(const ModelPack& pack, std::string_view kind_name) {
    const Kind* kind = find_kind(pack, kind_name);
    return kind != nullptr && !is_dimensionless(kind->dims);
}

const InputSpec* input_named(const Procedure& procedure, std::string_view lower_name) {
    for (const InputSpec& input : procedure.inputs)
        if (unicode::to_lower(input.symbol) == lower_name) return &input;
    return nullptr;
}

bool ends_word_value(std::span<const QuestionToken> tokens, std::size_t v) {
    if (v + 1 >= tokens.size()) return true;
    const QuestionToken& next = tokens[v + 1];
    if (next.lower == "and") return true;
    return next.text == "!" || next.text == "," || next.text == "." || next.text == ";" || next.text == "?";
}

// The value a token states for an input, or nullopt (with a doubt when the
// value is reported).
std::optional<InputValue> stated_value(const ModelPack& pack, ReadingState& state, const InputSpec& input,
                                       std::size_t v) {
    const QuestionToken& token = state.tokens[v];
    CapabilityReading& reading = state.reading;
    if (token.kind == TokenKind::Number) {
        if (!numeric_type(input.type)) return std::nullopt;
        const auto unit = read_unit_after(state.tokens, state.tokens.size(), v);
        if (is_dimensioned(pack, input.kind)) {
            const Kind* kind = find_kind(pack, input.kind);
            if (!unit || unit->unit.dims != kind->dims) {
                reading.doubts.push_back(input.symbol + " needs a unit of its kind");
                return std::nullopt;
            }
            for (std::size_t i = 1; i <= unit->tokens && v + i < state.tokens.size(); ++i) state.used[v + i] = true;
            return text_input(token.text + " " + unit->text);
        }
        if (unit && !is_dimensionless(unit->unit.dims)) {
            reading.doubts.push_back(input.symbol + " is a pure number, but a unit is written after it");
            return std::nullopt;
        }
        if (v + 1 < state.tokens.size() && state.tokens[v + 1].text == "%") {
            state.used[v + 1] = true;
            return float_input(token.value / 100.0);
        }
        return float_input(token.value);
    }
    if (token.kind == TokenKind::List) {
        if (numeric_type(input.type)) return std::nullopt;
        if (auto list = read_stated_list(token.text)) return json_input(std::move(*list));
        return std::nullopt;
    }
    if (token.kind == TokenKind::Word && (input.type == "choice" || input.type == "text")) {
        if (ends_word_value(state.tokens, v)) return text_input(token.text);
        reading.doubts.push_back(input.symbol + " is written as an expression this reader does not read");
    }
    return std::nullopt;
}

// "name = value" and "name: value" for the procedure's inputs; a value stated
// for another capability's symbol is set aside as unread.
void read_named_values(const ModelPack& pack, const QuestionIndex& index, const Procedure& procedure,
                       ReadingState& state) {
    const auto& tokens = state.tokens;
    if (tokens.size() <= 2) return;
    for (std::size_t i = 0; i + 2 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Word || (tokens[i + 1].text != "=" && tokens[i + 1].text != ":")) continue;
        const std::size_t v = i + 2;
        const InputSpec* input = input_named(procedure, tokens[i].lower);
        if (input == nullptr) {
            if (index.symbols.contains(tokens[i].lower) &&
                (tokens[v].kind == TokenKind::Number || tokens[v].kind == TokenKind::List)) {
                state.used[v] = true;
                ++state.reading.unread;
            }
            continue;
        }
        auto value = stated_value(pack, state, *input, v);
        if (!value) continue;
        if (state.bound.contains(input->symbol)) state.reading.doubts.push_back(input->symbol + " is given twice");
        state.bound.insert_or_assign(input->symbol, std::move(*value));
        state.used[i] = state.used[i + 1] = state.used[v] = true;
    }
}

// Numbers (other than exponents) and lists that no input took.
std::uint64_t unplaced_values(const ReadingState& state) {
    std::uint64_t count = 0;
    for (std::size_t i = 0; i < state.tokens.size(); ++i) {
        if (state.used[i]) continue;
        const QuestionToken& token = state.tokens[i];
        if (token.kind == TokenKind::List) ++count;
        if (token.kind == TokenKind::Number && !(i > 0 && state.tokens[i - 1].text == "^")) ++count;
    }
    return count;
}

}  // namespace zv::read_for_capability_detail

namespace zv {

CapabilityReading read_for_capability(const ModelPack& pack, const QuestionIndex& index, const Procedure& procedure,
                                      std::span<const QuestionToken> tokens) {
    namespace rc = read_for_capability_detail;
    rc::ReadingState state{tokens, std::vector<bool>(tokens.size(), false), {}, {}};
    state.reading.key = procedure.key;
    rc::read_named_values(pack, index, procedure, state);
    state.reading.unread += rc::unplaced_values(state);
    for (const InputSpec& input : procedure.inputs) {
        if (auto it = state.bound.find(input.symbol); it != state.bound.end()) {
            state.reading.inputs.emplace_back(input.symbol, std::move(it->second));
            state.bound.erase(it);
        } else if (input.required) {
            state.reading.needs.push_back(input.symbol);
        }
    }
    const reading_passes::PassInput in = reading_passes::pass_input(pack, index, procedure, tokens);
    reading_passes::add_optional_mentions(in, state.reading);
    reading_passes::add_asked_output(in, state.reading);
    reading_passes::add_foreign_word(in, state.reading);
    reading_passes::add_telling_word(in, state.reading);
    reading_passes::add_asked_phrase(in, state.reading);
    return std::move(state.reading);
}

}  // namespace zv
