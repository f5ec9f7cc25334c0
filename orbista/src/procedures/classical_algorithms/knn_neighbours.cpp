// The neighbour search of k-nearest neighbours. Distances are exact on the
// stored doubles (squared for Euclidean, which orders the points as the
// distances do), held as integers times one power of two, so that the tie
// test at the k-th neighbour is an exact equality rather than a guess about
// rounding.
#include <orbista/procedures/classical_algorithms/knn_neighbours.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/word_scaled_wide.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/py/subscript.hpp>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace knn_neighbours_impl {

// 1 <= k <= n for an integer k, each comparison made only while the ones
// before it held.
Result<bool> knn_k_in_range(const RuntimeValue& k, std::int64_t n) {
    if (!zv::is_int_like(k)) return false;
    if (!TRY(zv::value_le(zv::int_value(1), k))) return false;
    return zv::value_le(k, zv::int_value(n));
}

// A distance as a big integer, for its exact quotients, and the double
// nearest to distance * 2^exponent.
zv::BigInteger knn_big(__int128 distance) { return bigint_from_i128(distance); }
const zv::BigInteger& knn_big(const zv::BigInteger& distance) { return distance; }
double knn_nearest(__int128 distance, long exponent) { return word_scaled_ratio_to_double(distance, exponent, 1); }
double knn_nearest(const zv::BigInteger& distance, long exponent) {
    return scaled_ratio_to_double(distance, exponent, zv::bigint_from_i64(1));
}

// From the exact distances (each an integer times 2^exponent: squares for
// "euclidean") to the tuple knn_neighbours gives: the k nearest rows nearest
// first, equal distances by ascending row index, refused when the k-th and
// the next tie; their distances as Floats.
template <class Distance>
Result<RuntimeValue> knn_ranked(const std::vector<Distance>& distances, long exponent, bool euclidean, std::size_t count,
                                RuntimeValue targets) {
    std::vector<std::size_t> ranked(distances.size());
    std::iota(ranked.begin(), ranked.end(), std::size_t{0});
    std::stable_sort(ranked.begin(), ranked.end(), [&](std::size_t a, std::size_t b) { return distances[a] < distances[b]; });
    if (count < distances.size()) {
        TRY_STATUS(ensure(distances[ranked[count - 1]] != distances[ranked[count]],
                          "the k-th and (k+1)-th nearest neighbours are at the same distance (the neighbour set is "
                          "ambiguous)"));
    }

    const zv::BigInteger one = zv::bigint_from_i64(1);
    std::vector<RuntimeValue> neighbours;
    std::vector<RuntimeValue> neighbour_distances;
    neighbours.reserve(count);
    neighbour_distances.reserve(count);
    for (std::size_t r = 0; r < count; ++r) {
        const std::size_t index = ranked[r];
        neighbours.push_back(zv::int_value(static_cast<std::int64_t>(index)));
        // The nearest double of the exact distance (or square), and for a
        // normal square the root of that double, as the math module takes it.
        const double nearest = knn_nearest(distances[index], exponent);
        RuntimeValue reported = zv::float_value(euclidean ? std::sqrt(nearest) : nearest);
        // The root of an exact square beyond the double range (or below its
        // normal numbers) is still taken exactly, so a distance of 1e200 is
        // reported rather than overflowing.
        if (euclidean && !std::isnormal(nearest)) {
            reported = TRY(shortcuts::square_root(zv::fraction_value(scaled_ratio(knn_big(distances[index]), exponent, one))));
        }
        // A distance beyond the double range would be reported as inf (and
        // weigh 0 in an inverse-distance mean), so it is refused instead.
        TRY_STATUS(ensure(std::isfinite(reported.as_float()),
                          "a neighbour's distance is too large to represent in floating point"));
        neighbour_distances.push_back(std::move(reported));
    }
    return zv::tuple_value(
        {zv::list_value(std::move(neighbours)), zv::list_value(std::move(neighbour_distances)), std::move(targets)});
}

}  // namespace knn_neighbours_impl

Result<RuntimeValue> knn_neighbours(const RuntimeValue& X, const RuntimeValue& y, const RuntimeValue& x,
                                    const RuntimeValue& k, const RuntimeValue& metric) {
    const RuntimeValue matrix = TRY(read_matrix("X", X, 1, 1));
    RuntimeValue targets = TRY(read_number_vector("y", y, 1));
    const RuntimeValue query = TRY(read_number_vector("x", x, 1));
    const std::vector<RuntimeValue> rows = shortcuts::items_of(matrix);
    const auto n = static_cast<std::int64_t>(rows.size());
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(targets)), zv::int_value(n)), "y needs one value per row of X"));
    TRY_STATUS(ensure(zv::values_equal(TRY(zv::value_len(query)), TRY(zv::value_len(rows.front()))),
                      "the query x needs one coordinate per column of X"));
    TRY_STATUS(ensure(TRY(knn_neighbours_impl::knn_k_in_range(k, n)),
                      "k must be between 1 and the number of training points"));

    // Every coordinate as an integer times one common power of two 2^e: a
    // squared Euclidean distance is then N * 2^(2e), a Manhattan distance
    // N * 2^e, with N an integer, so the ranking and the tie test compare
    // integers exactly. The query's coordinates come first, then each row's.
    std::vector<double> coordinates;
    shortcuts::append_floats(query, coordinates);
    const std::size_t d = coordinates.size();
    for (const RuntimeValue& row : rows) shortcuts::append_floats(row, coordinates);
    const bool euclidean = zv::values_equal(metric, zv::str_value("euclidean"));
    // The query and the rows have one length (checked above), as zip pairs
    // them; a step per coordinate pair.
    TRY_STATUS(zv::work_steps(rows.size() * d));
    // k fits in the row count, so it fits in 64 bits.
    const auto count = static_cast<std::size_t>(TRY(zv::value_to_i64(k)));
    if (const std::optional<WordScaled> words = word_scaled(coordinates, 62)) {
        // |A - Q| < 2^(bits + 1); d squares of it fit in 127 bits.
        const int bits = word_scaled_bits(*words);
        if (2 * bits + 2 + std::bit_width(d) <= 127) {
            std::vector<__int128> distances(rows.size(), 0);
            for (std::size_t i = 0; i < rows.size(); ++i) {
                for (std::size_t j = 0; j < d; ++j) {
                    const __int128 difference = static_cast<__int128>(words->digits[d * (i + 1) + j]) - words->digits[j];
                    distances[i] += euclidean ? difference * difference : (difference < 0 ? -difference : difference);
                }
            }
            return knn_neighbours_impl::knn_ranked(distances, euclidean ? 2 * words->exponent : words->exponent, euclidean,
                                                   count, std::move(targets));
        }
    }
    const BinaryScaled scaled = binary_scaled(coordinates);
    std::vector<zv::BigInteger> distances(rows.size(), zv::bigint_from_i64(0));
    zv::BigInteger difference;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = 0; j < d; ++j) {
            difference = scaled.digits[d * (i + 1) + j] - scaled.digits[j];
            if (euclidean) {
                mpz_addmul(distances[i].get_mpz_t(), difference.get_mpz_t(), difference.get_mpz_t());
            } else {
                mpz_abs(difference.get_mpz_t(), difference.get_mpz_t());
                distances[i] += difference;
            }
        }
    }
    return knn_neighbours_impl::knn_ranked(distances, euclidean ? 2 * scaled.exponent : scaled.exponent, euclidean, count,
                                           std::move(targets));
}

}  // namespace orbista
