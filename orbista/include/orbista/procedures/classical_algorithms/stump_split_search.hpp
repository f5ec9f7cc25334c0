// The search for the best single split x_j <= t of a tree's root (a decision
// stump) and the four scorers the stump capabilities bind for it. The search
// knows nothing of labels or targets: it sees them only through the scorer, a
// runtime Function called with the left and the right row lists (ascending
// Int row indices) that returns a number, larger being better.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// X read as a matrix (at least 2 rows and 1 column) whose entries are whole
// numbers of magnitude at most 10000, kept as Floats. Rejections: those of the
// matrix reader for "X", then "features must be whole numbers up to 10000 in
// size".
zv::Result<zv::RuntimeValue> stump_features(const zv::RuntimeValue& X);

// The best split candidate, a tuple (score, feature Int, threshold Float, left
// rows, right rows), over every feature and every midpoint between
// consecutive distinct values of its column, ordered by descending float
// score with generation order kept among equals. Rejections: "the split
// search is too large (more than 25000000 column entries to scan)" when columns
// x rows x rows exceeds that bound; "no split is possible: every feature is
// constant"; "two different splits are equally
// good (the best split is not unique)" when the two best float scores lie
// within a relative 1e-9 of the best (two zero scores included). An error of
// the scorer ends the search and is returned unchanged.
zv::Result<zv::RuntimeValue> stump_best_split(const zv::RuntimeValue& X, const zv::RuntimeValue& scorer);

// The impurity of a row list (one argument) over the bound labels: for the
// criterion "gini" the exact Gini impurity as a Fraction, for any other the
// entropy in bits as a Float.
zv::RuntimeValue stump_impurity(const zv::RuntimeValue& labels, const zv::RuntimeValue& criterion);

// The impurity decrease of a split (left, right): parent minus the
// size-weighted impurities of both sides, exact for "gini", in floats
// otherwise, where a decrease below 1e-12 in magnitude is rounding residue and
// counts as 0.0 (so that it ties with an exact zero); `impurity` is a function
// made by stump_impurity and `n` the Int number of rows.
zv::RuntimeValue stump_impurity_gain(const zv::RuntimeValue& criterion, const zv::RuntimeValue& parent,
                                     const zv::RuntimeValue& n, const zv::RuntimeValue& impurity);

// The exact sum of squared deviations from their mean of the bound targets
// (Fractions) of a row list (one argument), a Fraction.
zv::RuntimeValue stump_squared_error(const zv::RuntimeValue& targets);

// The decrease of the mean squared error of a split (left, right):
// ((parent - sse(left)) - sse(right)) / n, an exact Fraction; `sse` is a
// function made by stump_squared_error.
zv::RuntimeValue stump_squared_error_gain(const zv::RuntimeValue& parent, const zv::RuntimeValue& sse,
                                          const zv::RuntimeValue& n);

}  // namespace orbista
