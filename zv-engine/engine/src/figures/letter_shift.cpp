/*
 * Draws a bar chart of how far each letter of a text input moved along the alphabet to reach the
 * same position in a string answer output. draw_letter_shift_figure strips both texts to ASCII
 * letters with letters_of and pairs them position by position. It turns each pair into a wrapped
 * shift with alphabet_place and hands the bars to draw_single_choice_bars. The first text input
 * and output whose letter counts match give the figure.
 */
#include "zv/figures/letter_shift.hpp"

#include <string>
#include <vector>

#include "zv/figures/choice_bars.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::letter_shift {

// Text inputs with more letters than this, or fewer than two, are skipped.
constexpr std::size_t most_letters = 400;
// Only this many bars are drawn, so longer texts show just their first letters.
constexpr std::size_t most_bars = 40;

std::string letters_of(std::string_view text) {
    std::string letters;
    for (const char c : text)
        if (unicode::is_ascii_letter(static_cast<unsigned char>(c))) letters += c;
    return letters;
}

// Case is ignored: 'a' and 'A' both give 0. The result is meaningful only for ASCII letters.
int alphabet_place(char c) { return c >= 'a' ? c - 'a' : c - 'A'; }

}  // namespace zv::letter_shift

namespace zv {

std::optional<FigureParts> draw_letter_shift_figure(const FigureContext& context) {
    bool first_text = true;
    for (const auto& [name, value] : context.named_inputs) {
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr || input->type != "text") continue;
        const std::optional<std::string> text = plain_input_text(value);
        if (!text) {
            // A text input that is not plain text, met before any readable one, ends the figure
            // with nothing.
            if (first_text) return std::nullopt;
            continue;
        }
        first_text = false;
        const std::string in = letter_shift::letters_of(*text);
        const std::size_t n = in.size();
        if (n < 2 || n > letter_shift::most_letters) continue;
        for (const AnswerOutput& output : context.outputs) {
            if (!output.value.is_string()) continue;
            const std::string out = letter_shift::letters_of(output.value.as_string());
            if (out.size() != n) continue;
            std::vector<std::string> labels;
            std::vector<std::optional<double>> shifts;
            for (std::size_t i = 0; i < n && labels.size() < letter_shift::most_bars; ++i) {
                // Example: in 'y' (24) and out 'B' (1) give moved = -23, and (-23 + 26) % 26 = 3,
                // a wrap past Z.
                const int moved = letter_shift::alphabet_place(out[i]) - letter_shift::alphabet_place(in[i]);
                shifts.push_back(static_cast<double>((moved + 26) % 26));
                labels.push_back(std::string{in[i], out[i]});
            }
            FigureParts parts;
            parts.body = draw_single_choice_bars(labels, shifts, std::nullopt, "Letter (in, out)", "Shift in the alphabet",
                                                 context.headline);
            parts.title = "How far each letter of " + name + " moves";
            parts.caption = "For each letter of " + name + " and the same position of " + output.symbol +
                            ": how many places along the alphabet (A to Z, wrapping round) it moved" +
                            (n > letter_shift::most_bars ? " (first 40 letters)" : "") + ".";
            return parts;
        }
    }
    return std::nullopt;
}

}  // namespace zv
