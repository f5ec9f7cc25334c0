// Readers that look at an answer's values and a request's inputs to decide
// what a figure can show: a matrix out of a JSON value, the text inputs that
// hold words, and the prefixes of a word that the prefix figures try.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/figure_records.hpp"
#include "zv/json/json.hpp"

namespace zv {

// A JSON array of 1 to 40 rows, each an array of finite numbers, the first
// row of 1 to 40 entries and every other row as long; anything else nullopt.
std::optional<std::vector<std::vector<double>>> matrix_from_json(const JsonValue& value);

// A named input and the word it holds.
struct WordInput {
    std::string name;
    std::string text;

    friend bool operator==(const WordInput&, const WordInput&) = default;
};

// The first `limit` named inputs, in order, of the type "text" whose text
// has at least 3 characters, each an ASCII letter, a space, or an alphabetic
// character above U+00A9.
std::vector<WordInput> word_text_inputs(const FigureContext& context, std::size_t limit);

// The lengths of the prefixes shown of a word of a >= 1 characters: every
// length 1 to a when n >= a; n lengths spread evenly from 1 to a (repeats
// dropped) when 2 <= n < a; a alone when n < 2.
std::vector<std::size_t> prefix_lengths(std::size_t a, std::size_t n);

// The first k characters for each length k, a prefix longer than 6
// characters shown as ".." and its last 4.
std::vector<std::string> prefix_labels(std::string_view text, std::span<const std::size_t> lengths);

}  // namespace zv
