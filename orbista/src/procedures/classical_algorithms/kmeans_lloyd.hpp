// Lloyd's k-means on integers (private to the classical algorithms): the
// same exact assignment and means as the k-means kernels, with every
// coordinate held as an integer over one common power of two instead of as a
// runtime Fraction, in machine words whenever every distance fits 128 bits.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista::kmeans_lloyd {

// The points: coordinate (i, j) is digit (i * d + j) times 2^exponent, the
// digits held in `words` when every distance the iterations form fits in 128
// bits, in `scaled` otherwise (the other vector stays empty).
struct LloydPoints {
    std::size_t count = 0;
    std::size_t d = 0;
    long exponent = 0;
    std::vector<std::int64_t> words;
    std::vector<zv::BigInteger> scaled;
};

// The centroids: coordinate (c, j) is sum (c * d + j) times 2^exponent / sizes[c]
// (held as the points hold their digits); given centroids have size 1, means
// the number of their members.
struct LloydCentroids {
    std::vector<std::int64_t> words;
    std::vector<zv::BigInteger> sums;
    std::vector<std::int64_t> sizes;
};

// The labels, and what the inertia is formed from: each cluster's total of
// the distance numerators N (in words or big integers, as the points hold
// their digits) and the squares of the centroid sizes.
struct LloydAssignment {
    std::vector<std::int64_t> labels;
    std::vector<unsigned __int128> word_totals;
    std::vector<zv::BigInteger> big_totals;
    std::vector<std::uint64_t> size_squares;
    long exponent = 0;
};

// X and C read and checked as kmeans_check does (its rejections, in its
// order), as the two matrices of Floats.
zv::Result<std::pair<zv::RuntimeValue, zv::RuntimeValue>> kmeans_read_checked(const zv::RuntimeValue& x,
                                                                               const zv::RuntimeValue& c);

// Points and centroids from two matrices of Floats, every row of both of one
// length d >= 1; nullopt otherwise.
std::optional<std::pair<LloydPoints, LloydCentroids>> lloyd_from_rows(const zv::RuntimeValue& points,
                                                                      const zv::RuntimeValue& centroids);

// The label of every point (its unique nearest centroid, exactly) and the
// inertia; "a point is exactly equidistant from two centroids (the
// assignment is ambiguous)" at the first point whose least distance is shared.
zv::Result<LloydAssignment> lloyd_assign(const LloydPoints& points, const LloydCentroids& centroids);

// The inertia of an assignment: the sum of the squared distances of the
// points to their centroids, exactly.
zv::ExactRational lloyd_inertia(const LloydAssignment& assignment);

// The means of the clusters 0 .. k-1; "a cluster became empty (no point is
// nearest to one of the centroids)" for the lowest cluster without a point.
zv::Result<LloydCentroids> lloyd_update(const LloydPoints& points, const std::vector<std::int64_t>& labels,
                                        std::size_t k);

// The centroids as rows of exact Fractions, or of Floats (each the nearest
// double of the exact value).
zv::RuntimeValue lloyd_exact_rows(const LloydPoints& points, const LloydCentroids& centroids);
zv::RuntimeValue lloyd_float_rows(const LloydPoints& points, const LloydCentroids& centroids);

// The labels as a List of Ints.
zv::RuntimeValue lloyd_label_list(const std::vector<std::int64_t>& labels);

}  // namespace orbista::kmeans_lloyd
