// The list outputs of an answer as computed for the user's inputs: paired,
// as curves against a list that never decreases (ties drawn as vertical
// steps) when other lists of its length hold fractions; otherwise by entry, the first list and up to two
// lists that go with it, as grouped bars (up to 40 entries) or lines.
// Needs no re-solving.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "zv/figures/figure_records.hpp"

namespace zv {

// One list output: the output it comes from and its numbers.
struct SeriesCandidate {
    const AnswerOutput* output = nullptr;
    std::vector<double> numbers;
};

// The series that go with a reference series: as many numbers, the same
// unit, whole numbers only exactly when the reference is, and a related
// name (identical, sharing a beginning or an ending of at least 3
// characters, or both shorter than 3 bytes). Each call gives the next one
// from the position on, or nullopt; at most `remaining` calls give one.
struct CompanionSeries {
    std::span<const SeriesCandidate> candidates;
    const SeriesCandidate* reference = nullptr;
    std::size_t position = 0;
    std::size_t remaining = 3;
};

const SeriesCandidate* next_companion_series(CompanionSeries& state);

// Nothing when no output is a list of 2 to 400 finite numbers.
std::optional<FigureParts> draw_series_figure(const FigureContext& context);

}  // namespace zv
