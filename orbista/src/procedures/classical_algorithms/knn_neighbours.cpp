// The neighbour search of k-nearest neighbours. Distances are exact Fractions
// of the stored doubles (squared for Euclidean, which orders the points as the
// distances do), so that the tie test at the k-th neighbour is an exact
// equality rather than a guess about rounding.
#include <orbista/procedures/classical_algorithms/knn_neighbours.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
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

// The exact distance of one training row from the exact query.
Result<RuntimeValue> knn_row_distance(const RuntimeValue& row, const RuntimeValue& exact_query, bool euclidean) {
    const std::array<RuntimeValue, 2> sources{row, exact_query};
    const RuntimeValue pairs = TRY(zv::value_zip(sources));
    const RuntimeValue two = zv::int_value(2);
    std::vector<RuntimeValue> terms;
    for (const RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const std::vector<RuntimeValue>& coordinates = pair.tuple_cell().items;
        const RuntimeValue difference = TRY(zv::value_sub(TRY(to_fraction(coordinates[0])), coordinates[1]));
        terms.push_back(euclidean ? TRY(zv::value_pow(difference, two)) : TRY(zv::value_abs(difference)));
    }
    return zv::value_sum(zv::list_value(std::move(terms)));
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

    const RuntimeValue exact_query = zv::list_value(TRY(shortcuts::exact_items(query)));
    const bool euclidean = zv::values_equal(metric, zv::str_value("euclidean"));
    std::vector<RuntimeValue> distance_items;
    distance_items.reserve(rows.size());
    for (const RuntimeValue& row : rows)
        distance_items.push_back(TRY(knn_neighbours_impl::knn_row_distance(row, exact_query, euclidean)));
    const RuntimeValue distances = zv::list_value(distance_items);

    // Nearest first; equal distances keep ascending row index.
    const RuntimeValue rank_key = zv::function_value([distances](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.empty()) return zv::type_error("the neighbour key takes a row index");
        return zv::tuple_value({TRY(zv::value_getitem(distances, args[0])), args[0]});
    });
    const RuntimeValue ranking =
        TRY(zv::value_sorted_by_key(zv::list_value(range_list(1, 0, n)), rank_key, false));
    const std::vector<RuntimeValue> ranked = shortcuts::items_of(ranking);

    // k fits in the row count, so it fits in 64 bits.
    const std::int64_t count = TRY(zv::value_to_i64(k));
    const auto k_index = static_cast<std::size_t>(count);
    if (count < n) {
        const RuntimeValue& kth = distance_items[static_cast<std::size_t>(ranked[k_index - 1].as_int())];
        const RuntimeValue& next = distance_items[static_cast<std::size_t>(ranked[k_index].as_int())];
        TRY_STATUS(ensure(!zv::values_equal(kth, next),
                          "the k-th and (k+1)-th nearest neighbours are at the same distance (the neighbour set is "
                          "ambiguous)"));
    }

    std::vector<RuntimeValue> neighbours(ranked.begin(), ranked.begin() + static_cast<std::ptrdiff_t>(k_index));
    std::vector<RuntimeValue> neighbour_distances;
    neighbour_distances.reserve(neighbours.size());
    for (const RuntimeValue& index : neighbours) {
        const RuntimeValue& distance = distance_items[static_cast<std::size_t>(index.as_int())];
        // The root of an exact square beyond the double range is still taken
        // exactly, so a distance of 1e200 is reported rather than overflowing.
        RuntimeValue reported = euclidean ? TRY(shortcuts::square_root(distance)) : TRY(zv::value_float(distance));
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
