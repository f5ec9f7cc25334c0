// Lloyd's k-means on GMP integers. With every point coordinate an integer A
// over one common denominator D and every centroid coordinate an integer S
// over m D (m its size), the squared distance of a point to a centroid is
// N / (m^2 D^2) with N = sum (A m - S)^2: distances compare exactly by cross
// multiplication, and a tie is a true tie of the stored values.
#include "kmeans_lloyd.hpp"

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista::kmeans_lloyd {

using zv::Result;
using zv::RuntimeValue;

namespace kmeans_lloyd_impl {

// One assignment costs n * k * d exact differences and ml_kmeans makes up to
// 101 of them; beyond this many per assignment a solve would run for minutes.
constexpr std::uint64_t kKmeansMaxDifferences = 100000;

bool kmeans_size_fits(std::size_t n, std::size_t k, std::int64_t d) {
    const auto columns = static_cast<std::uint64_t>(d < 1 ? 1 : d);
    return n <= kKmeansMaxDifferences / columns && k <= kKmeansMaxDifferences / columns &&
           n * k <= kKmeansMaxDifferences / columns;
}

Result<RuntimeValue> kmeans_first_row_length(const RuntimeValue& matrix) {
    return zv::value_len(TRY(zv::value_getitem(matrix, zv::int_value(0))));
}

// The exact value of a Float or a Fraction entry.
std::optional<zv::ExactRational> kmeans_exact_entry(const RuntimeValue& x) {
    if (x.is(zv::ValueKind::Fraction)) return x.as_fraction();
    if (x.is(zv::ValueKind::Float)) return zv::rational_from_double(x.as_float());
    return std::nullopt;
}

// The entries of a matrix whose rows are all `d` long, as exact values.
std::optional<std::vector<zv::ExactRational>> kmeans_exact_entries(const RuntimeValue& matrix, std::size_t& d) {
    std::vector<zv::ExactRational> entries;
    for (const RuntimeValue& row : shortcuts::items_of(matrix)) {
        if (!row.is(zv::ValueKind::List)) return std::nullopt;
        const std::vector<RuntimeValue> items = shortcuts::items_of(row);
        if (d == 0) d = items.size();
        if (items.empty() || items.size() != d) return std::nullopt;
        for (const RuntimeValue& x : items) {
            std::optional<zv::ExactRational> q = kmeans_exact_entry(x);
            if (!q) return std::nullopt;
            entries.push_back(std::move(*q));
        }
    }
    return entries;
}

// The centroid coordinate S / (m D) as one exact rational.
zv::ExactRational kmeans_coordinate(const LloydPoints& points, const LloydCentroids& centroids, std::size_t at) {
    const std::size_t c = at / points.d;
    return zv::rational_from_parts(centroids.sums[at], zv::bigint_from_i64(centroids.sizes[c]) * points.denominator);
}

}  // namespace kmeans_lloyd_impl

Result<std::pair<RuntimeValue, RuntimeValue>> kmeans_read_checked(const RuntimeValue& x, const RuntimeValue& c) {
    RuntimeValue points = TRY(read_matrix("X", x, 1, 1));
    RuntimeValue centroids = TRY(read_matrix("C", c, 1, 1));
    TRY_STATUS(ensure(zv::values_equal(TRY(kmeans_lloyd_impl::kmeans_first_row_length(centroids)),
                                       TRY(kmeans_lloyd_impl::kmeans_first_row_length(points))),
                      "centroids and points must have the same number of coordinates"));
    const RuntimeValue k = TRY(zv::value_len(centroids));
    bool count_ok = TRY(zv::value_le(zv::int_value(2), k));
    if (count_ok) count_ok = TRY(zv::value_le(k, TRY(zv::value_len(points))));
    TRY_STATUS(ensure(count_ok, "need at least 2 centroids and no more centroids than points"));
    const std::int64_t d = TRY(zv::value_to_i64(TRY(kmeans_lloyd_impl::kmeans_first_row_length(points))));
    TRY_STATUS(ensure(kmeans_lloyd_impl::kmeans_size_fits(shortcuts::items_of(points).size(),
                                                          shortcuts::items_of(centroids).size(), d),
                      "k-means is too large (more than 100000 coordinate differences per assignment)"));
    return std::pair{std::move(points), std::move(centroids)};
}

std::optional<std::pair<LloydPoints, LloydCentroids>> lloyd_from_rows(const RuntimeValue& points,
                                                                      const RuntimeValue& centroids) {
    std::size_t d = 0;
    std::optional<std::vector<zv::ExactRational>> xs = kmeans_lloyd_impl::kmeans_exact_entries(points, d);
    if (!xs || xs->empty()) return std::nullopt;
    std::optional<std::vector<zv::ExactRational>> cs = kmeans_lloyd_impl::kmeans_exact_entries(centroids, d);
    if (!cs || cs->empty()) return std::nullopt;

    LloydPoints lloyd_points;
    lloyd_points.d = d;
    lloyd_points.count = xs->size() / d;
    lloyd_points.denominator = zv::bigint_from_i64(1);
    for (const std::vector<zv::ExactRational>* entries : {&*xs, &*cs}) {
        for (const zv::ExactRational& q : *entries) {
            mpz_lcm(lloyd_points.denominator.get_mpz_t(), lloyd_points.denominator.get_mpz_t(), q.get_den_mpz_t());
        }
    }
    const auto scale = [&](const zv::ExactRational& q) {
        return zv::BigInteger(q.get_num() * (lloyd_points.denominator / q.get_den()));
    };
    lloyd_points.scaled.reserve(xs->size());
    for (const zv::ExactRational& q : *xs) lloyd_points.scaled.push_back(scale(q));
    LloydCentroids lloyd_centroids;
    lloyd_centroids.sums.reserve(cs->size());
    for (const zv::ExactRational& q : *cs) lloyd_centroids.sums.push_back(scale(q));
    lloyd_centroids.sizes.assign(cs->size() / d, 1);
    return std::pair{std::move(lloyd_points), std::move(lloyd_centroids)};
}

Result<LloydAssignment> lloyd_assign(const LloydPoints& points, const LloydCentroids& centroids) {
    const std::size_t k = centroids.sizes.size();
    const std::size_t d = points.d;
    std::vector<zv::BigInteger> size(k);
    std::vector<zv::BigInteger> size_square(k);
    for (std::size_t c = 0; c < k; ++c) {
        size[c] = zv::bigint_from_i64(centroids.sizes[c]);
        size_square[c] = size[c] * size[c];
    }
    std::vector<zv::BigInteger> distance(k);
    std::vector<zv::BigInteger> cluster_total(k, zv::bigint_from_i64(0));
    zv::BigInteger difference;
    zv::BigInteger lhs;
    zv::BigInteger rhs;
    LloydAssignment assignment;
    assignment.labels.reserve(points.count);
    for (std::size_t i = 0; i < points.count; ++i) {
        for (std::size_t c = 0; c < k; ++c) {
            mpz_set_ui(distance[c].get_mpz_t(), 0);
            for (std::size_t j = 0; j < d; ++j) {
                TRY_STATUS(zv::work_step());
                mpz_mul(difference.get_mpz_t(), points.scaled[i * d + j].get_mpz_t(), size[c].get_mpz_t());
                mpz_sub(difference.get_mpz_t(), difference.get_mpz_t(), centroids.sums[c * d + j].get_mpz_t());
                TRY_STATUS(zv::work_step());
                mpz_addmul(distance[c].get_mpz_t(), difference.get_mpz_t(), difference.get_mpz_t());
            }
        }
        // N_c / m_c^2 against N_best / m_best^2, by cross multiplication.
        const auto compare = [&](std::size_t a, std::size_t b) {
            mpz_mul(lhs.get_mpz_t(), distance[a].get_mpz_t(), size_square[b].get_mpz_t());
            mpz_mul(rhs.get_mpz_t(), distance[b].get_mpz_t(), size_square[a].get_mpz_t());
            return mpz_cmp(lhs.get_mpz_t(), rhs.get_mpz_t());
        };
        std::size_t best = 0;
        for (std::size_t c = 1; c < k; ++c) {
            if (compare(c, best) < 0) best = c;
        }
        std::size_t least = 0;
        for (std::size_t c = 0; c < k; ++c) {
            if (compare(c, best) == 0) ++least;
        }
        TRY_STATUS(ensure(least == 1, "a point is exactly equidistant from two centroids (the assignment is ambiguous)"));
        assignment.labels.push_back(static_cast<std::int64_t>(best));
        cluster_total[best] += distance[best];
    }
    assignment.inertia = 0;
    const zv::BigInteger denominator_square = points.denominator * points.denominator;
    for (std::size_t c = 0; c < k; ++c) {
        assignment.inertia += zv::rational_from_parts(cluster_total[c], size_square[c] * denominator_square);
    }
    return assignment;
}

Result<LloydCentroids> lloyd_update(const LloydPoints& points, const std::vector<std::int64_t>& labels, std::size_t k) {
    const std::size_t d = points.d;
    LloydCentroids means;
    means.sizes.assign(k, 0);
    means.sums.assign(k * d, zv::bigint_from_i64(0));
    for (std::size_t i = 0; i < points.count && i < labels.size(); ++i) {
        if (labels[i] < 0 || static_cast<std::size_t>(labels[i]) >= k) continue;
        const auto c = static_cast<std::size_t>(labels[i]);
        ++means.sizes[c];
        for (std::size_t j = 0; j < d; ++j) {
            TRY_STATUS(zv::work_step());
            means.sums[c * d + j] += points.scaled[i * d + j];
        }
    }
    for (std::size_t c = 0; c < k; ++c) {
        TRY_STATUS(ensure(means.sizes[c] > 0, "a cluster became empty (no point is nearest to one of the centroids)"));
    }
    return means;
}

RuntimeValue lloyd_exact_rows(const LloydPoints& points, const LloydCentroids& centroids) {
    std::vector<RuntimeValue> rows;
    for (std::size_t c = 0; c < centroids.sizes.size(); ++c) {
        std::vector<RuntimeValue> row;
        for (std::size_t j = 0; j < points.d; ++j) {
            row.push_back(zv::fraction_value(kmeans_lloyd_impl::kmeans_coordinate(points, centroids, c * points.d + j)));
        }
        rows.push_back(zv::list_value(std::move(row)));
    }
    return zv::list_value(std::move(rows));
}

RuntimeValue lloyd_float_rows(const LloydPoints& points, const LloydCentroids& centroids) {
    std::vector<RuntimeValue> rows;
    for (std::size_t c = 0; c < centroids.sizes.size(); ++c) {
        std::vector<RuntimeValue> row;
        for (std::size_t j = 0; j < points.d; ++j) {
            row.push_back(zv::float_value(
                zv::rational_to_double(kmeans_lloyd_impl::kmeans_coordinate(points, centroids, c * points.d + j))));
        }
        rows.push_back(zv::list_value(std::move(row)));
    }
    return zv::list_value(std::move(rows));
}

RuntimeValue lloyd_label_list(const std::vector<std::int64_t>& labels) {
    std::vector<RuntimeValue> items;
    items.reserve(labels.size());
    for (const std::int64_t label : labels) items.push_back(zv::int_value(label));
    return zv::list_value(std::move(items));
}

}  // namespace orbista::kmeans_lloyd
