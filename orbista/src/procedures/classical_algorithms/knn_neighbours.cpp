// The neighbour search of k-nearest neighbours. Distances are exact on the
// stored doubles (squared for Euclidean, which orders the points as the
// distances do), held as integers times one power of two, so that the tie
// test at the k-th neighbour is an exact equality rather than a guess about
// rounding.
#include <orbista/procedures/classical_algorithms/knn_neighbours.hpp>

#include <orbista/framework/binary_scaled.hpp>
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
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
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

// The Floats of a list read by the readers, appended to `out`.
void knn_append_doubles(const RuntimeValue& floats, std::vector<double>& out) {
    for (const RuntimeValue& x : shortcuts::items_of(floats)) out.push_back(x.as_float());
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
    knn_neighbours_impl::knn_append_doubles(query, coordinates);
    const std::size_t d = coordinates.size();
    for (const RuntimeValue& row : rows) knn_neighbours_impl::knn_append_doubles(row, coordinates);
    const BinaryScaled scaled = binary_scaled(coordinates);

    const bool euclidean = zv::values_equal(metric, zv::str_value("euclidean"));
    std::vector<zv::BigInteger> distances(rows.size(), zv::bigint_from_i64(0));
    zv::BigInteger difference;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // The query and the rows have one length (checked above), as zip pairs them.
        for (std::size_t j = 0; j < d; ++j) {
            TRY_STATUS(zv::work_step());
            difference = scaled.digits[d * (i + 1) + j] - scaled.digits[j];
            if (euclidean) {
                mpz_addmul(distances[i].get_mpz_t(), difference.get_mpz_t(), difference.get_mpz_t());
            } else {
                mpz_abs(difference.get_mpz_t(), difference.get_mpz_t());
                distances[i] += difference;
            }
        }
    }

    // Nearest first; equal distances keep ascending row index.
    std::vector<std::size_t> ranked(rows.size());
    std::iota(ranked.begin(), ranked.end(), std::size_t{0});
    std::stable_sort(ranked.begin(), ranked.end(),
                     [&](std::size_t a, std::size_t b) { return cmp(distances[a], distances[b]) < 0; });

    // k fits in the row count, so it fits in 64 bits.
    const auto count = static_cast<std::size_t>(TRY(zv::value_to_i64(k)));
    if (count < rows.size()) {
        TRY_STATUS(ensure(distances[ranked[count - 1]] != distances[ranked[count]],
                          "the k-th and (k+1)-th nearest neighbours are at the same distance (the neighbour set is "
                          "ambiguous)"));
    }

    const long exponent = euclidean ? 2 * scaled.exponent : scaled.exponent;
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
        const double nearest = scaled_ratio_to_double(distances[index], exponent, one);
        RuntimeValue reported = zv::float_value(euclidean ? std::sqrt(nearest) : nearest);
        // The root of an exact square beyond the double range (or below its
        // normal numbers) is still taken exactly, so a distance of 1e200 is
        // reported rather than overflowing.
        if (euclidean && !std::isnormal(nearest)) {
            reported = TRY(shortcuts::square_root(zv::fraction_value(scaled_ratio(distances[index], exponent, one))));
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

}  // namespace orbista
