// The split search of the decision stumps with scorers written natively
// (private to the classical algorithms). It enumerates, orders and tie-tests
// the candidates exactly as stump_best_split does; the scorers give the same
// exact Fractions and floats as the runtime scoring functions, computed on
// machine integers and GMP rationals instead of runtime lists and values.
#pragma once

#include <orbista/framework/binary_scaled.hpp>

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <functional>
#include <vector>

namespace orbista::stump_search {

// Entropy decreases below this magnitude are rounding residue: children whose
// class shares equal the parent's gain nothing, but their float entropies
// leave a few 1e-16, which would beat an exact 0 and escape the tie test.
inline constexpr double kEntropyNoise = 1e-12;

// Scores a split from its left and right row indices (ascending, neither
// empty); larger is better.
using StumpScorer =
    std::function<zv::Result<zv::RuntimeValue>(const std::vector<std::int64_t>& left, const std::vector<std::int64_t>& right)>;

// The best candidate (score, feature Int, threshold Float, left rows List,
// right rows List) of a feature matrix read by stump_features, with the
// rejections of stump_best_split.
zv::Result<zv::RuntimeValue> stump_search(const zv::RuntimeValue& X, const StumpScorer& scorer);

// The Gini (exact Fraction) or entropy (float, a residue below kEntropyNoise
// made 0.0) decrease of a split of the labels (one per row, told apart by
// equality): the impurity of all rows minus the size-weighted impurities of
// both sides, as stump_impurity_gain gives it.
zv::Result<StumpScorer> stump_impurity_scorer(const zv::RuntimeValue& labels, bool gini);

// The exact decrease of the mean squared error of a split of the targets
// (the stored doubles as binary_scaled gives them, one per row), as
// stump_squared_error_gain gives it.
StumpScorer stump_squared_error_scorer(const BinaryScaled& targets);

}  // namespace orbista::stump_search
