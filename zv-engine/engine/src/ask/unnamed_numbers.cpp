// Numbers a question states without a name ("a learning rate of 0.01 and a
// momentum of 0.9", "train on 80 % of 1000 samples"): each scored against
// each numeric input by the words around it, the unit after it fitting the
// input's kind, then assigned one pair at a time with a margin.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "reading_passes.hpp"
#include "zv/ask/assign_by_scores.hpp"
#include "zv/ask/asked_output.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/ask/word_context.hpp"
#include "zv/pack/pack_lookups.hpp"
#include "zv/unicode/unicode.hpp"
#include "zv/units/dimensions.hpp"

namespace zv::unnamed_numbers {

using reading_passes::PassInput;
using reading_passes::ReadingState;

constexpr float number_margin = 1.5f;

// One number no earlier pass consumed.
struct FreeNumber {
    std::size_t token = 0;
    std::optional<UnitReading> unit;  // read even when "%" follows
    bool percentage = false;          // "%" follows
    std::vector<ContextWord> context;
};

struct NumberInput {
    const InputSpec* input = nullptr;
    WordSet words;
};

bool is_whole(double x) { return x == std::trunc(x); }

// Truncation toward zero, saturating at the 64-bit bounds; NaN gives 0.
std::int64_t saturating_truncate(double x) {
    if (std::isnan(x)) return 0;
    constexpr double two_63 = 9223372036854775808.0;
    if (x >= two_63) return std::numeric_limits<std::int64_t>::max();
    if (x <= -two_63) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(std::trunc(x));
}

// With no input to place them in, only their count matters: their units and
// words are not read.
std::vector<FreeNumber> free_numbers(const PassInput& in, const ReadingState& state, bool with_words) {
    const auto& tokens = in.tokens;
    std::vector<FreeNumber> numbers;
    for (std::size_t t = 0; t < tokens.size(); ++t) {
        if (tokens[t].kind != TokenKind::Number || state.used[t]) continue;
        // A number right after "^" is an exponent, never a value.
        if (t > 0 && tokens[t - 1].text == "^") continue;
        FreeNumber number;
        number.token = t;
        if (!with_words) {
            numbers.push_back(std::move(number));
            continue;
        }
        number.unit = read_unit_after(tokens, tokens.size(), t);
        number.percentage = t + 1 < tokens.size() && tokens[t + 1].text == "%";
        const std::size_t extra = number.percentage ? 1 : number.unit ? number.unit->tokens : 0;
        number.context = context_words(tokens, t, extra);
        numbers.push_back(std::move(number));
    }
    return numbers;
}

bool unit_fits(const PassInput& in, const FreeNumber& number, const InputSpec& input) {
    if (reading_passes::is_dimensioned(in.pack, input.kind))
        return number.unit && number.unit->unit.dims == find_kind(in.pack, input.kind)->dims;
    return !number.unit || is_dimensionless(number.unit->unit.dims);
}

float cell_score(const PassInput& in, const FreeNumber& number, const NumberInput& column) {
    const InputSpec& input = *column.input;
    if (!unit_fits(in, number, input)) return 0.0f;
    if (input.type == "integer" && (!is_whole(in.tokens[number.token].value) || number.percentage)) return 0.0f;
    return context_score(number.context, column.words, in.index.word_weights);
}

// A meaning made only of generic data words and single characters tells
// nothing about which number it wants.
bool has_telling_word(const InputSpec& input) {
    for (const std::string& word : content_words(input.meaning))
        if (!is_generic_data_word(word) && unicode::count_code_points(word) > 1) return true;
    return false;
}

bool describes_an_output(const PassInput& in, const FreeNumber& number) {
    for (const OutputSpec& output : in.procedure.outputs) {
        WordSet words;
        for (std::string& word : content_words(output.meaning)) insert_text(words, std::move(word));
        if (context_score(number.context, words, in.index.word_weights) != 0.0f) return true;
    }
    return false;
}

// The one number left may go to the one required input left when no words
// place it anywhere and nothing speaks against it.
std::optional<std::pair<std::size_t, std::size_t>> lone_number(const PassInput& in,
                                                               const std::vector<FreeNumber>& numbers,
                                                               const std::vector<NumberInput>& columns,
                                                               const ScoreMatrix& scores, const Assignment& assignment) {
    if (assignment.unassigned_rows.size() != 1) return std::nullopt;
    std::optional<std::size_t> required;
    for (const std::size_t c : assignment.unassigned_columns) {
        if (!columns[c].input->required) continue;
        if (required) return std::nullopt;
        required = c;
    }
    if (!required) return std::nullopt;
    const std::size_t r = assignment.unassigned_rows.front();
    const FreeNumber& number = numbers[r];
    const InputSpec& input = *columns[*required].input;
    for (const float cell : scores[r])
        if (cell != 0.0f) return std::nullopt;
    if (reading_passes::is_dimensioned(in.pack, input.kind)) return std::nullopt;
    // A stated percentage is a share, never a count.
    if (input.type == "integer" && (!is_whole(in.tokens[number.token].value) || number.percentage))
        return std::nullopt;
    if (number.unit && !is_dimensionless(number.unit->unit.dims)) return std::nullopt;
    if (has_telling_word(input) || describes_an_output(in, number)) return std::nullopt;
    return std::pair{r, *required};
}

InputValue number_value(const PassInput& in, const FreeNumber& number, const InputSpec& input) {
    const QuestionToken& token = in.tokens[number.token];
    if (reading_passes::is_dimensioned(in.pack, input.kind)) return text_input(token.text + " " + number.unit->text);
    // An input whose meaning speaks of a percent keeps the stated value.
    if (number.percentage && unicode::to_lower(input.meaning).find("percent") == std::string::npos)
        return float_input(token.value / 100.0);
    if (input.type == "integer") return int_input(saturating_truncate(token.value));
    return float_input(token.value);
}

void bind(const PassInput& in, ReadingState& state, const FreeNumber& number, const NumberInput& column) {
    const InputSpec& input = *column.input;
    const float own = context_score(number.context, column.words, in.index.word_weights);
    for (const OutputSpec& output : in.procedure.outputs) {
        const WordSet words = reading_passes::output_word_set(output);
        if (context_score(number.context, words, in.index.word_weights) > own) {
            state.reading.doubts.push_back("the words before " + in.tokens[number.token].text +
                                           " describe a result, not " + input.symbol);
            break;
        }
    }
    state.bound.insert_or_assign(input.symbol, number_value(in, number, input));
}

}  // namespace zv::unnamed_numbers

namespace zv::reading_passes {

void bind_unnamed_numbers(const PassInput& in, ReadingState& state) {
    namespace un = unnamed_numbers;
    std::vector<un::NumberInput> columns;
    for (const InputSpec* input : unbound_inputs(in.procedure, state.bound, is_numeric_type))
        columns.push_back({input, input_word_set(*input)});
    const std::vector<un::FreeNumber> numbers = un::free_numbers(in, state, !columns.empty());
    ScoreMatrix scores(numbers.size(), std::vector<float>(columns.size(), 0.0f));
    for (std::size_t r = 0; r < numbers.size(); ++r)
        for (std::size_t c = 0; c < columns.size(); ++c) scores[r][c] = un::cell_score(in, numbers[r], columns[c]);

    Assignment assignment = assign_by_scores(scores, un::number_margin);
    std::size_t left = assignment.unassigned_rows.size();
    if (const auto lone = un::lone_number(in, numbers, columns, scores, assignment)) {
        assignment.pairs.push_back(*lone);
        left = 0;
    }
    for (const auto& [r, c] : assignment.pairs) un::bind(in, state, numbers[r], columns[c]);
    state.reading.unread += left;
}

}  // namespace zv::reading_passes
