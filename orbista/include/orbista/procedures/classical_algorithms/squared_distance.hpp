// The squared Euclidean distance of two points given as sequences of
// coordinates: the distance kernel of hierarchical clustering and of the
// silhouette and Davies-Bouldin scores.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <span>

namespace orbista {

// The Float sum over paired coordinates (zip of a and b, so as many pairs as
// the shorter one has) of (a_i - b_i) ** 2, each square formed by the runtime
// (exact for Ints and Fractions) and the squares added by the correctly
// rounded fsum; 0.0 for no pair. Checks no lengths and makes no message of its
// own: a value that is not iterable, a coordinate that is not a number, or a
// square or sum beyond the double range (Overflow) gives the runtime error of
// that operation, unchanged.
zv::Result<zv::RuntimeValue> squared_distance(const zv::RuntimeValue& a, const zv::RuntimeValue& b);

// The same for two points of Floats given as doubles (as many pairs as the
// shorter one has): the same value, work steps and errors.
zv::Result<double> squared_distance_of_doubles(std::span<const double> a, std::span<const double> b);

}  // namespace orbista
