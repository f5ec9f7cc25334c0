// The exact k-means kernels. Every coordinate becomes the Fraction of its
// double, so distances, their comparisons and the means are exact: a tie is a
// true tie of the stored values, and no tolerance is needed to find one.
#include <orbista/procedures/classical_algorithms/kmeans_kernels.hpp>

#include "kmeans_lloyd.hpp"

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace kmeans_kernels_impl {

// The number of coordinates of a matrix's first row (the reader has made
// every row as long as the first).
Result<RuntimeValue> kmeans_first_row_length(const RuntimeValue& matrix) {
    return zv::value_len(TRY(zv::value_getitem(matrix, zv::int_value(0))));
}

// A new matrix of the same shape with every coordinate as its exact Fraction.
Result<RuntimeValue> kmeans_exact_matrix(const RuntimeValue& matrix) {
    std::vector<RuntimeValue> rows;
    for (const RuntimeValue& row : shortcuts::items_of(matrix)) {
        rows.push_back(zv::list_value(TRY(shortcuts::exact_items(row))));
    }
    return zv::list_value(std::move(rows));
}

bool kmeans_all_fractions(const std::vector<RuntimeValue>& items) {
    for (const RuntimeValue& item : items) {
        if (!item.is(zv::ValueKind::Fraction)) return false;
    }
    return true;
}

// The exact squared Euclidean distance: the sum from the integer 0 of
// (p_i - q_i) ** 2 over the coordinate pairs (as many as the shorter row has).
Result<RuntimeValue> kmeans_squared_distance(const RuntimeValue& point, const RuntimeValue& centroid) {
    // Rows of Fractions, as kmeans_check makes them: the same exact sum on the
    // rationals themselves, without a runtime value per intermediate result,
    // counting a work step per subtraction and per addition as the runtime's
    // operators do.
    const std::vector<RuntimeValue> p = shortcuts::items_of(point);
    const std::vector<RuntimeValue> q = shortcuts::items_of(centroid);
    if (point.is(zv::ValueKind::List) && centroid.is(zv::ValueKind::List) && kmeans_all_fractions(p) &&
        kmeans_all_fractions(q)) {
        const std::size_t pairs = std::min(p.size(), q.size());
        if (pairs == 0) return zv::int_value(0);
        zv::ExactRational total(0);
        zv::ExactRational difference;
        for (std::size_t i = 0; i < pairs; ++i) {
            TRY_STATUS(zv::work_step());
            difference = p[i].as_fraction() - q[i].as_fraction();
            TRY_STATUS(zv::work_step());
            total += difference * difference;
        }
        return zv::fraction_value(std::move(total));
    }
    const RuntimeValue two = zv::int_value(2);
    const RuntimeValue pairs = TRY(zv::value_zip(std::vector<RuntimeValue>{point, centroid}));
    std::vector<RuntimeValue> squares;
    for (const RuntimeValue& pair : shortcuts::items_of(pairs)) {
        const std::vector<RuntimeValue>& pq = pair.tuple_cell().items;
        squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(pq[0], pq[1])), two)));
    }
    return zv::value_sum(zv::list_value(std::move(squares)));
}

}  // namespace kmeans_kernels_impl

Result<RuntimeValue> kmeans_check(const RuntimeValue& x, const RuntimeValue& c) {
    const auto [points, centroids] = TRY(kmeans_lloyd::kmeans_read_checked(x, c));
    RuntimeValue xf = TRY(kmeans_kernels_impl::kmeans_exact_matrix(points));
    RuntimeValue cf = TRY(kmeans_kernels_impl::kmeans_exact_matrix(centroids));
    return zv::tuple_value({std::move(xf), std::move(cf)});
}

Result<RuntimeValue> kmeans_assign(const RuntimeValue& xf, const RuntimeValue& cf) {
    const std::vector<RuntimeValue> centroids = shortcuts::items_of(cf);
    std::vector<RuntimeValue> labels;
    RuntimeValue inertia = zv::fraction_value(zv::ExactRational(0));
    for (const RuntimeValue& point : shortcuts::items_of(xf)) {
        std::vector<RuntimeValue> distances;
        distances.reserve(centroids.size());
        for (const RuntimeValue& centroid : centroids)
            distances.push_back(TRY(kmeans_kernels_impl::kmeans_squared_distance(point, centroid)));
        const RuntimeValue d = zv::list_value(std::move(distances));
        const RuntimeValue least = TRY(zv::value_min_max(std::span<const RuntimeValue>(&d, 1), false));
        const RuntimeValue ties = TRY(zv::call_method(d, "count", {least}));
        TRY_STATUS(ensure(zv::values_equal(ties, zv::int_value(1)),
                          "a point is exactly equidistant from two centroids (the assignment is ambiguous)"));
        labels.push_back(TRY(zv::call_method(d, "index", {least})));
        inertia = TRY(zv::value_add(inertia, least));
    }
    return zv::tuple_value({zv::list_value(std::move(labels)), std::move(inertia)});
}

Result<RuntimeValue> kmeans_update(const RuntimeValue& xf, const RuntimeValue& labels, const RuntimeValue& k) {
    const std::int64_t clusters = TRY(zv::value_to_i64(k));
    std::vector<RuntimeValue> means;
    if (clusters < 1) return zv::list_value(std::move(means));
    const std::vector<RuntimeValue> points = shortcuts::items_of(xf);
    const std::int64_t point_count = static_cast<std::int64_t>(points.size());
    for (std::int64_t j = 0; j < clusters; ++j) {
        const RuntimeValue cluster = zv::int_value(j);
        std::vector<RuntimeValue> members;
        for (std::int64_t i = 0; i < point_count; ++i) {
            const RuntimeValue label = TRY(zv::value_getitem(labels, zv::int_value(i)));
            if (zv::values_equal(label, cluster)) members.push_back(points[static_cast<std::size_t>(i)]);
        }
        TRY_STATUS(ensure(!members.empty(), "a cluster became empty (no point is nearest to one of the centroids)"));
        const std::int64_t d = TRY(zv::value_to_i64(TRY(kmeans_kernels_impl::kmeans_first_row_length(xf))));
        const RuntimeValue member_count = zv::int_value(static_cast<std::int64_t>(members.size()));
        std::vector<RuntimeValue> mean;
        mean.reserve(static_cast<std::size_t>(d));
        for (std::int64_t p = 0; p < d; ++p) {
            std::vector<RuntimeValue> coordinates;
            coordinates.reserve(members.size());
            for (const RuntimeValue& member : members) coordinates.push_back(TRY(zv::value_getitem(member, zv::int_value(p))));
            const RuntimeValue total = TRY(zv::value_sum(zv::list_value(std::move(coordinates))));
            mean.push_back(TRY(zv::value_truediv(total, member_count)));
        }
        means.push_back(zv::list_value(std::move(mean)));
    }
    return zv::list_value(std::move(means));
}

}  // namespace orbista
