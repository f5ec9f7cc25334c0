// The neighbour search of the k-nearest-neighbour capabilities: exact
// distances from the query to every training point, a stable ranking, and a
// rejection when the k nearest points are not uniquely determined.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// The tuple (neighbours, neighbour distances, targets): the row indices of the
// k nearest training points nearest first (equal distances by ascending
// index), their distances as Floats in the same order, and y as read (Floats,
// one per row). Distances are exact on the stored doubles: squared Euclidean
// for the metric "euclidean" (reported as its square root), Manhattan for any
// other text. Rejections, in order: the matrix and vector readers for "X",
// "y" and "x"; "y needs one value per row of X"; "the query x needs one
// coordinate per column of X"; "k must be between 1 and the number of
// training points"; "the k-th and (k+1)-th nearest neighbours are at the same
// distance (the neighbour set is ambiguous)"; "a neighbour's distance is too
// large to represent in floating point" (coordinates near the double limit).
zv::Result<zv::RuntimeValue> knn_neighbours(const zv::RuntimeValue& X, const zv::RuntimeValue& y,
                                            const zv::RuntimeValue& x, const zv::RuntimeValue& k,
                                            const zv::RuntimeValue& metric);

}  // namespace orbista
