// The exact building blocks of Lloyd's k-means: reading points and centroids
// into exact rationals, assigning every point to its unique nearest centroid,
// and forming the exact mean of every cluster. No float and no tolerance
// enters them; ties and empty clusters are rejections.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// X and C read as matrices of at least one row and one column (X first),
// then "centroids and points must have the same number of coordinates", then
// "need at least 2 centroids and no more centroids than points", then "k-means
// is too large (more than 100000 coordinate differences per assignment)" when
// points x centroids x coordinates exceeds that bound. Gives the
// Tuple (Xf, Cf) of new matrices whose every coordinate is the Fraction equal
// to the stored double.
zv::Result<zv::RuntimeValue> kmeans_check(const zv::RuntimeValue& x, const zv::RuntimeValue& c);

// For every point of Xf in order, the 0-based row of its nearest centroid of
// Cf by exact squared Euclidean distance; "a point is exactly equidistant
// from two centroids (the assignment is ambiguous)" when the least distance
// is shared. Gives the Tuple (labels, inertia): a List of Ints and the
// Fraction sum of the chosen squared distances.
zv::Result<zv::RuntimeValue> kmeans_assign(const zv::RuntimeValue& xf, const zv::RuntimeValue& cf);

// The exact mean row of the points of each cluster 0 .. k-1 in order; "a
// cluster became empty (no point is nearest to one of the centroids)" for
// the lowest cluster without a point. k below 1 gives the empty list; a k
// that is not a Bool or Int fails like the runtime's 64-bit integer reading.
zv::Result<zv::RuntimeValue> kmeans_update(const zv::RuntimeValue& xf, const zv::RuntimeValue& labels,
                                           const zv::RuntimeValue& k);

}  // namespace orbista
