// The points of a score-threshold curve: the samples sorted by descending
// score and, for every distinct score, the cumulative numbers of positives
// and negatives scored at or above it. The ROC curve and the average
// precision turn these counts into their rates.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace orbista {

// The sort key of the curve's pairs: a one-argument Function that gives the
// negation of element 0 of its argument (None when called without one), so
// that an ascending stable sort orders (score, label) pairs by descending
// score and keeps equal scores in input order.
zv::RuntimeValue score_sort_key();

// The Tuple (thresholds, tps, fps) of three Lists of equal length, one entry
// per distinct score in descending order: the score of the first pair of its
// group in sorted order (of equal scores, the one met first in the input),
// the sum of the labels and the sum of (1 - label) over every pair whose
// score is at least that threshold. Pairs are made as far as the shorter
// argument reaches; scores are compared by the runtime's exact equality, so
// 0.0 and -0.0 are one score. The callers pass 0/1 Int labels and finite
// Float scores of equal length, so both counts are Ints; the kernel checks
// nothing and only passes up the errors of the runtime operations it calls.
zv::Result<zv::RuntimeValue> roc_points(const zv::RuntimeValue& labels, const zv::RuntimeValue& scores);

// The same curve of 0/1 labels and finite scores as machine numbers, pairs
// made as far as the shorter span reaches.
struct ScoreCurve {
    std::vector<double> thresholds;
    std::vector<std::int64_t> tps;
    std::vector<std::int64_t> fps;
};
ScoreCurve score_curve(std::span<const std::int64_t> labels, std::span<const double> scores);

// The work steps roc_points counts for a curve of `pairs` pairs and `points`
// points: per pair the loop test, two count additions, the 1 - label and the
// index increment; per point the loop test and the test that ends its run;
// and the test that ends the curve.
inline std::uint64_t score_curve_steps(std::size_t pairs, std::size_t points) {
    return 5 * static_cast<std::uint64_t>(pairs) + 2 * static_cast<std::uint64_t>(points) + 1;
}

}  // namespace orbista
