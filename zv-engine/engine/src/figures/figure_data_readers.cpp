/*
 * Reads figure data from answers and inputs: a rectangular numeric matrix from JSON, the text
 * inputs that are plain words, and the prefix lengths and labels for showing a word built up piece
 * by piece. Each function works only on its arguments.
 */
#include "zv/figures/figure_data_readers.hpp"

#include "zv/figures/answer_outputs.hpp"
#include "zv/figures/figure_text.hpp"
#include "zv/figures/value_texts.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::figure_data_readers {

// A word input holds 3 to 400 characters, each a letter or a space; a
// longer text would cost a re-solve per prefix for little to see.
constexpr std::size_t fewest_word_characters = 3;
constexpr std::size_t most_word_characters = 400;

// ASCII letters and spaces always fit. Above code point 169, a validly decoded alphabetic code
// point fits. Digits, punctuation and other code points fail. Scanning stops at the 401st
// character.
bool is_word(std::string_view text) {
    std::size_t count = 0;
    for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it) {
        const char32_t cp = *it;
        const bool fits = unicode::is_ascii_letter(cp) || cp == U' ' || (cp > 169 && it.valid() && unicode::is_alphabetic(cp));
        if (!fits || ++count > most_word_characters) return false;
    }
    return count >= fewest_word_characters;
}

}  // namespace zv::figure_data_readers

namespace zv {

// At most 40 rows. The first row fixes a width of 1 to 40, and every later row must match it
// exactly. Any non-array or non-numeric row gives no matrix, e.g. [[1,2],[3]] fails on the second
// row.
std::optional<std::vector<std::vector<double>>> matrix_from_json(const JsonValue& value) {
    constexpr std::size_t most = 40;
    if (!value.is_array()) return std::nullopt;
    const JsonValue::Array& rows = value.items();
    if (rows.empty() || rows.size() > most) return std::nullopt;
    std::vector<std::vector<double>> matrix;
    matrix.reserve(rows.size());
    for (const JsonValue& row : rows) {
        if (!row.is_array()) return std::nullopt;
        std::optional<std::vector<double>> numbers = json_number_list(row.items());
        if (!numbers) return std::nullopt;
        if (matrix.empty()) {
            if (numbers->empty() || numbers->size() > most) return std::nullopt;
        } else if (numbers->size() != matrix.front().size()) {
            return std::nullopt;
        }
        matrix.push_back(std::move(*numbers));
    }
    return matrix;
}

// The limit counts accepted words, which keep the input order. An input not declared as "text"
// among the figure inputs is skipped.
std::vector<WordInput> word_text_inputs(const FigureContext& context, std::size_t limit) {
    std::vector<WordInput> words;
    for (const auto& [name, value] : context.named_inputs) {
        if (words.size() >= limit) break;
        const FigureInput* input = find_figure_input(context.figure_inputs, name);
        if (input == nullptr || input->type != "text") continue;
        std::optional<std::string> text = plain_input_text(value);
        if (text && figure_data_readers::is_word(*text)) words.push_back(WordInput{name, std::move(*text)});
    }
    return words;
}

// a is the full length and n the number of steps wanted. With n at least a, every length from 1 to
// a is used. Otherwise the steps are spread evenly, from 1 to a: a=10, n=4 gives 1, 4, 7, 10. With
// n of 0 or 1 only the whole length remains, and a=0 gives an empty list.
std::vector<std::size_t> prefix_lengths(std::size_t a, std::size_t n) {
    std::vector<std::size_t> lengths;
    if (n >= a) {
        for (std::size_t k = 1; k <= a; ++k) lengths.push_back(k);
    } else if (n >= 2) {
        for (std::size_t i = 0; i < n; ++i) {
            const std::size_t k = i * (a - 1) / (n - 1) + 1;
            if (lengths.empty() || lengths.back() != k) lengths.push_back(k);
        }
    } else {
        lengths.push_back(a);
    }
    return lengths;
}

std::vector<std::string> prefix_labels(std::string_view text, std::span<const std::size_t> lengths) {
    std::vector<std::string> labels;
    labels.reserve(lengths.size());
    for (const std::size_t k : lengths)
        labels.push_back(shorten_text_start(text.substr(0, unicode::byte_offset_of(text, k)), 6));
    return labels;
}

}  // namespace zv
