// Lists a question states without naming their input ("the scores [0.1,
// 0.9] against the labels [0, 1]", "values 3, 5, 7 and 9"), placed in the
// procedure's list inputs: by the words before each list when several lists
// meet several inputs, otherwise in order.
#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "reading_passes.hpp"
#include "zv/ask/assign_by_scores.hpp"
#include "zv/ask/documented_form.hpp"
#include "zv/ask/stated_values.hpp"
#include "zv/ask/word_context.hpp"
#include "zv/json/json.hpp"

namespace zv::list_inputs {

using reading_passes::PassInput;
using reading_passes::ReadingState;

constexpr std::size_t min_run_numbers = 3;
constexpr float list_margin = 1.25f;

struct StatedList {
    std::size_t start = 0;  // token index where the list starts
    JsonValue value;
};

// A "vector" takes a flat list, a "matrix" or "edges" a list of rows.
bool fits(const InputSpec& input, const JsonValue& list) {
    const std::size_t depth = list.is_array() ? list_depth(list) : 0;
    if (input.type == "vector") return depth == 1;
    return (input.type == "matrix" || input.type == "edges") && depth == 2;
}

bool is_mark(const QuestionToken& token, std::string_view mark) { return token.text == mark; }

// The run of numbers that starts at s: "3, 5, 7 and 9". Gives the indices of
// its numbers; a number after "and" ends it, and so does one after "and" that
// a comma follows ("3, 5 and 7, 9" stops before 7).
std::vector<std::size_t> number_run(std::span<const QuestionToken> tokens, const std::vector<std::uint8_t>& used,
                                    std::size_t s) {
    std::vector<std::size_t> run{s};
    std::size_t p = s;
    while (true) {
        std::size_t q = p + 1;
        const bool comma = q < tokens.size() && is_mark(tokens[q], ",");
        if (comma) ++q;
        bool after_and = false;
        if (q < tokens.size() && tokens[q].lower == "and") {
            after_and = true;
            ++q;
            if (q + 1 < tokens.size() && is_mark(tokens[q + 1], ",")) return run;
        }
        if (!comma && !after_and) return run;
        if (q >= tokens.size()) return run;
        if (tokens[q].kind != TokenKind::Number || used[q]) return run;
        if (run.size() == stated_list_max_items) return run;
        run.push_back(q);
        p = q;
        if (after_and) return run;
    }
}

std::vector<StatedList> find_lists(const PassInput& in, ReadingState& state) {
    const auto& tokens = in.tokens;
    const bool has_list_input =
        std::any_of(in.procedure.inputs.begin(), in.procedure.inputs.end(),
                    [](const InputSpec& input) { return reading_passes::is_list_type(input.type); });
    const auto parenthesised =
        static_cast<std::size_t>(std::count_if(tokens.begin(), tokens.end(), [](const QuestionToken& t) {
            return t.kind == TokenKind::List && t.text.starts_with('(');
        }));
    std::vector<StatedList> lists;
    std::size_t i = 0;
    while (i < tokens.size()) {
        const QuestionToken& token = tokens[i];
        if (state.used[i]) {
            ++i;
            continue;
        }
        if (token.kind == TokenKind::List) {
            if (token.text.starts_with('(') && parenthesised >= 2)
                state.reading.doubts.emplace_back("points written as pairs are read only by a documented form");
            if (auto value = read_stated_list(token.text)) {
                lists.push_back({i, std::move(*value)});
            } else {
                state.reading.doubts.emplace_back("a list that is not a list of numbers");
            }
            state.used[i] = 1;
            ++i;
            continue;
        }
        if (token.kind == TokenKind::Number && has_list_input) {
            const std::vector<std::size_t> run = number_run(tokens, state.used, i);
            if (run.size() >= min_run_numbers) {
                JsonValue array = JsonValue::array();
                for (const std::size_t k : run) array.push_back(JsonValue::number(tokens[k].value));
                for (std::size_t k = i; k <= run.back(); ++k) state.used[k] = 1;
                lists.push_back({i, std::move(array)});
                i = run.back() + 1;
                continue;
            }
        }
        ++i;
    }
    return lists;
}

// Several lists for several inputs, told apart by the words around each
// list. True when every list found its input.
bool assign_by_words(const PassInput& in, ReadingState& state, const std::vector<const InputSpec*>& inputs,
                     const std::vector<StatedList>& lists) {
    std::vector<WordSet> input_words;
    for (const InputSpec* input : inputs) input_words.push_back(reading_passes::input_word_set(*input));
    ScoreMatrix scores(lists.size(), std::vector<float>(inputs.size(), 0.0f));
    bool any_positive = false;
    for (std::size_t r = 0; r < lists.size(); ++r) {
        const std::vector<ContextWord> context = context_words(in.tokens, lists[r].start, 0);
        for (std::size_t c = 0; c < inputs.size(); ++c) {
            if (!fits(*inputs[c], lists[r].value)) continue;
            scores[r][c] = context_score(context, input_words[c], in.index.word_weights);
            any_positive = any_positive || scores[r][c] > 0.0f;
        }
    }
    const Assignment assignment = assign_by_scores(scores, list_margin);
    if (assignment.unassigned_rows.empty() && assignment.pairs.size() == lists.size()) {
        for (const auto& [r, c] : assignment.pairs)
            state.bound.insert_or_assign(inputs[c]->symbol, json_input(lists[r].value));
        return true;
    }
    if (any_positive) state.reading.doubts.emplace_back("which list is which is not clear from the words before them");
    return false;
}

// Each list to the next input that fits it. An optional input that does not
// fit is passed over; a required one stops the walk, and the list is unread.
void place_in_order(ReadingState& state, const std::vector<const InputSpec*>& inputs, std::vector<StatedList>& lists) {
    std::size_t cursor = 0;
    for (StatedList& list : lists) {
        std::size_t at = cursor;
        bool placed = false;
        while (at < inputs.size()) {
            const InputSpec& input = *inputs[at];
            if (fits(input, list.value)) {
                state.bound.insert_or_assign(input.symbol, json_input(std::move(list.value)));
                ++at;
                placed = true;
                break;
            }
            if (input.required) break;
            ++at;
        }
        cursor = at;
        if (!placed) ++state.reading.unread;
    }
}

}  // namespace zv::list_inputs

namespace zv::reading_passes {

void bind_stated_lists(const PassInput& in, ReadingState& state) {
    namespace li = list_inputs;
    if (in.tokens.empty()) return;
    std::vector<li::StatedList> lists = li::find_lists(in, state);
    if (lists.empty()) return;
    const std::vector<const InputSpec*> inputs = unbound_inputs(in.procedure, state.bound, is_list_type);
    if (inputs.empty()) {
        state.reading.unread += lists.size();
        return;
    }
    if (lists.size() > 1 && li::assign_by_words(in, state, inputs, lists)) return;
    li::place_in_order(state, inputs, lists);
}

}  // namespace zv::reading_passes
