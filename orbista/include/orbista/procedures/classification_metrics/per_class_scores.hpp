// The kernels of the multi-class metrics: the sorted union of the labels of
// several lists, the exact per-class precision, recall, F1 and support, and
// the disagreement weight of Cohen's kappa.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// A new List of the distinct labels of every sequence in `sequences` (an
// iterable of iterables, as a rule a Tuple of two label lists), in ascending
// order by a stable sort. Labels are told apart by the runtime's equality, so
// 1 and 1.0 are one label, kept in the form met first. Errors of iterating or
// ordering the values pass up unchanged; lists of Ints never fail.
zv::Result<zv::RuntimeValue> label_union(const zv::RuntimeValue& sequences);

// The Tuple (classes, precisions, recalls, f1s, supports) of two label lists
// of equal length: classes is label_union((y_true, y_pred)); the next three
// are Lists of exact Fractions and supports a List of Ints, one entry per
// class in class order. A ratio with a zero denominator counts as
// Fraction(0): precision when the class is never predicted, recall when it
// never occurs in y_true, F1 when precision + recall is 0. Forms no average.
zv::Result<zv::RuntimeValue> per_class_scores(const zv::RuntimeValue& y_true, const zv::RuntimeValue& y_pred);

// A Function value bound to the weighting text ("none", "linear" or
// "quadratic") that, called with two class positions i and j, gives their
// disagreement weight: for "none" the Int 0 when i == j and 1 otherwise, for
// "linear" abs(i - j), for any other text (i - j) ** 2. Integer positions
// give Int weights.
zv::RuntimeValue kappa_weight(const zv::RuntimeValue& weights);

}  // namespace orbista
