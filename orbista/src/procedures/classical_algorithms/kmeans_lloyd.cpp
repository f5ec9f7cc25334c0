// Lloyd's k-means on integers. With every coordinate an integer A times one
// common power of two 2^e and every centroid coordinate an integer S times
// 2^e / m (m its size), the squared distance of a point to a centroid is
// N 2^(2e) / m^2 with N = sum (A m - S)^2: distances compare exactly by cross
// multiplication, and a tie is a true tie of the stored values. The same
// steps run on machine words (64-bit digits, 128-bit distances, 192-bit cross
// products) when the digits are small enough for every distance and every
// cluster's total of them to fit, on GMP integers otherwise.
#include "kmeans_lloyd.hpp"

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/word_scaled_wide.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <bit>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <optional>
#include <type_traits>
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

// The Floats of a matrix whose rows are all `d` long, appended to `out`;
// false for anything else.
bool kmeans_append_floats(const RuntimeValue& matrix, std::size_t& d, std::vector<double>& out) {
    for (const RuntimeValue& row : shortcuts::items_of(matrix)) {
        if (!row.is(zv::ValueKind::List)) return false;
        // Read in place, without a copy of the row.
        zv::ListCell& cell = row.list_cell();
        zv::SharedBorrow borrow(cell.borrow);
        const std::vector<RuntimeValue>& items = cell.items;
        if (d == 0) d = items.size();
        if (items.empty() || items.size() != d) return false;
        for (const RuntimeValue& x : items) {
            if (!x.is(zv::ValueKind::Float)) return false;
            out.push_back(x.as_float());
        }
    }
    return true;
}

// Whether words of magnitude below 2^bits keep every quantity in range for
// n points of d coordinates: a centroid sum and a point digit times a size
// stay below n 2^bits, so |A m - S| < 2 n 2^bits must fit in 63 bits, and the
// n d squares of such differences a cluster's total adds up in 127 (so that
// it also converts as a signed 128-bit number).
bool kmeans_words_fit(int digit_bits, std::size_t n, std::size_t d) {
    const int difference_bits = digit_bits + std::bit_width(n) + 1;
    return difference_bits <= 63 && 2 * difference_bits + std::bit_width(n) + std::bit_width(d) <= 127;
}

// a * s as a 192-bit number high * 2^64 + low.
struct Wide {
    unsigned __int128 high;
    std::uint64_t low;
};

Wide kmeans_wide_product(unsigned __int128 a, std::uint64_t s) {
    const unsigned __int128 low = static_cast<unsigned __int128>(static_cast<std::uint64_t>(a)) * s;
    const unsigned __int128 high = static_cast<unsigned __int128>(static_cast<std::uint64_t>(a >> 64)) * s + (low >> 64);
    return {high, static_cast<std::uint64_t>(low)};
}

// The arithmetic the assignment and the update run on: digits, distances and
// sizes in machine words (the bounds checked by kmeans_words_fit)...
struct WordArithmetic {
    using Digit = std::int64_t;
    using Distance = unsigned __int128;
    static const std::vector<Digit>& digits(const LloydPoints& points) { return points.words; }
    static const std::vector<Digit>& sums(const LloydCentroids& centroids) { return centroids.words; }
    static std::vector<Digit>& sums(LloydCentroids& centroids) { return centroids.words; }
    static std::vector<Distance>& totals(LloydAssignment& assignment) { return assignment.word_totals; }
    void add_square(Distance& total, Digit point, std::int64_t size, Digit sum) {
        const std::int64_t difference = point * size - sum;
        const auto magnitude = static_cast<std::uint64_t>(difference < 0 ? -difference : difference);
        total += static_cast<Distance>(magnitude) * magnitude;
    }
    // The sign of a * a_scale - b * b_scale.
    int compare(const Distance& a, std::uint64_t a_scale, const Distance& b, std::uint64_t b_scale) {
        const Wide lhs = kmeans_wide_product(a, a_scale);
        const Wide rhs = kmeans_wide_product(b, b_scale);
        if (lhs.high != rhs.high) return lhs.high < rhs.high ? -1 : 1;
        if (lhs.low != rhs.low) return lhs.low < rhs.low ? -1 : 1;
        return 0;
    }
    // Distances are below 2^127 (kmeans_words_fit): they convert as signed.
    static zv::BigInteger big(const Distance& x) { return bigint_from_i128(static_cast<__int128>(x)); }
    static zv::BigInteger big_digit(Digit x) { return static_cast<long>(x); }
};

// ... or in GMP integers, with scratch space kept between the steps.
struct BigArithmetic {
    using Digit = zv::BigInteger;
    using Distance = zv::BigInteger;
    zv::BigInteger difference;
    zv::BigInteger lhs;
    zv::BigInteger rhs;
    static const std::vector<Digit>& digits(const LloydPoints& points) { return points.scaled; }
    static const std::vector<Digit>& sums(const LloydCentroids& centroids) { return centroids.sums; }
    static std::vector<Digit>& sums(LloydCentroids& centroids) { return centroids.sums; }
    static std::vector<Distance>& totals(LloydAssignment& assignment) { return assignment.big_totals; }
    void add_square(Distance& total, const Digit& point, std::int64_t size, const Digit& sum) {
        mpz_mul_si(difference.get_mpz_t(), point.get_mpz_t(), static_cast<long>(size));
        mpz_sub(difference.get_mpz_t(), difference.get_mpz_t(), sum.get_mpz_t());
        mpz_addmul(total.get_mpz_t(), difference.get_mpz_t(), difference.get_mpz_t());
    }
    int compare(const Distance& a, std::uint64_t a_scale, const Distance& b, std::uint64_t b_scale) {
        mpz_mul_ui(lhs.get_mpz_t(), a.get_mpz_t(), static_cast<unsigned long>(a_scale));
        mpz_mul_ui(rhs.get_mpz_t(), b.get_mpz_t(), static_cast<unsigned long>(b_scale));
        return mpz_cmp(lhs.get_mpz_t(), rhs.get_mpz_t());
    }
    static const zv::BigInteger& big(const Distance& x) { return x; }
    static const zv::BigInteger& big_digit(const Digit& x) { return x; }
};

// The sum over the clusters of total_c / m_c^2, times 2^(2e): over the
// common denominator lcm(m_c^2), one exact rational in lowest terms.
template <class Arithmetic, class Distance>
zv::ExactRational kmeans_inertia(const std::vector<Distance>& totals, const std::vector<std::uint64_t>& size_squares,
                                 long exponent) {
    zv::BigInteger denominator = 1;
    for (const std::uint64_t square : size_squares) {
        mpz_lcm_ui(denominator.get_mpz_t(), denominator.get_mpz_t(), static_cast<unsigned long>(square));
    }
    zv::BigInteger numerator = 0;
    zv::BigInteger share;
    for (std::size_t c = 0; c < totals.size(); ++c) {
        mpz_divexact_ui(share.get_mpz_t(), denominator.get_mpz_t(), static_cast<unsigned long>(size_squares[c]));
        mpz_addmul(numerator.get_mpz_t(), Arithmetic::big(totals[c]).get_mpz_t(), share.get_mpz_t());
    }
    return scaled_ratio(numerator, 2 * exponent, denominator);
}

template <class Arithmetic>
Result<LloydAssignment> kmeans_assign_in(const LloydPoints& points, const LloydCentroids& centroids) {
    using Distance = typename Arithmetic::Distance;
    Arithmetic arithmetic;
    const std::vector<typename Arithmetic::Digit>& digits = Arithmetic::digits(points);
    const std::vector<typename Arithmetic::Digit>& sums = Arithmetic::sums(centroids);
    const std::size_t k = centroids.sizes.size();
    const std::size_t d = points.d;
    // Sizes are at most the point count (below 2^17), their squares below 2^34.
    std::vector<std::uint64_t> size_squares(k);
    for (std::size_t c = 0; c < k; ++c) {
        size_squares[c] = static_cast<std::uint64_t>(centroids.sizes[c]) * static_cast<std::uint64_t>(centroids.sizes[c]);
    }
    std::vector<Distance> distance(k);
    std::vector<Distance> cluster_total(k, Distance(0));
    LloydAssignment assignment;
    assignment.labels.reserve(points.count);
    for (std::size_t i = 0; i < points.count; ++i) {
        // A subtraction and an addition per coordinate pair.
        TRY_STATUS(zv::work_steps(2 * k * d));
        for (std::size_t c = 0; c < k; ++c) {
            distance[c] = 0;
            for (std::size_t j = 0; j < d; ++j) {
                arithmetic.add_square(distance[c], digits[i * d + j], centroids.sizes[c], sums[c * d + j]);
            }
        }
        // N_c / m_c^2 against N_best / m_best^2, by cross multiplication.
        const auto compare = [&](std::size_t a, std::size_t b) {
            return arithmetic.compare(distance[a], size_squares[b], distance[b], size_squares[a]);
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
    Arithmetic::totals(assignment) = std::move(cluster_total);
    assignment.size_squares = std::move(size_squares);
    assignment.exponent = points.exponent;
    return assignment;
}

template <class Arithmetic>
Result<LloydCentroids> kmeans_update_in(const LloydPoints& points, const std::vector<std::int64_t>& labels,
                                        std::size_t k) {
    const std::vector<typename Arithmetic::Digit>& digits = Arithmetic::digits(points);
    const std::size_t d = points.d;
    LloydCentroids means;
    means.sizes.assign(k, 0);
    std::vector<typename Arithmetic::Digit>& sums = Arithmetic::sums(means);
    sums.assign(k * d, typename Arithmetic::Digit(0));
    for (std::size_t i = 0; i < points.count && i < labels.size(); ++i) {
        if (labels[i] < 0 || static_cast<std::size_t>(labels[i]) >= k) continue;
        const auto c = static_cast<std::size_t>(labels[i]);
        ++means.sizes[c];
        // An addition per coordinate.
        TRY_STATUS(zv::work_steps(d));
        for (std::size_t j = 0; j < d; ++j) sums[c * d + j] += digits[i * d + j];
    }
    for (std::size_t c = 0; c < k; ++c) {
        TRY_STATUS(ensure(means.sizes[c] > 0, "a cluster became empty (no point is nearest to one of the centroids)"));
    }
    return means;
}

// The centroid coordinate S 2^e / m: its exact rational, or the nearest
// double of it.
template <class Arithmetic>
zv::ExactRational kmeans_exact_coordinate(const LloydPoints& points, const LloydCentroids& centroids, std::size_t at) {
    return scaled_ratio(Arithmetic::big_digit(Arithmetic::sums(centroids)[at]), points.exponent,
                        zv::BigInteger(static_cast<long>(centroids.sizes[at / points.d])));
}

template <class Arithmetic>
double kmeans_float_coordinate(const LloydPoints& points, const LloydCentroids& centroids, std::size_t at) {
    const std::int64_t size = centroids.sizes[at / points.d];
    if constexpr (std::is_same_v<typename Arithmetic::Digit, std::int64_t>) {
        return word_scaled_ratio_to_double(centroids.words[at], points.exponent, static_cast<unsigned __int128>(size));
    } else {
        return scaled_ratio_to_double(Arithmetic::big_digit(Arithmetic::sums(centroids)[at]), points.exponent,
                                      zv::BigInteger(static_cast<long>(size)));
    }
}

// The centroids as rows of runtime values, each coordinate made by `make`.
template <class Make>
RuntimeValue kmeans_rows(const LloydPoints& points, const LloydCentroids& centroids, Make make) {
    std::vector<RuntimeValue> rows;
    rows.reserve(centroids.sizes.size());
    for (std::size_t c = 0; c < centroids.sizes.size(); ++c) {
        std::vector<RuntimeValue> row;
        row.reserve(points.d);
        for (std::size_t j = 0; j < points.d; ++j) row.push_back(make(c * points.d + j));
        rows.push_back(zv::list_value(std::move(row)));
    }
    return zv::list_value(std::move(rows));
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
    // The points' coordinates, then the centroids', on one power of two.
    std::size_t d = 0;
    std::vector<double> values;
    if (!kmeans_lloyd_impl::kmeans_append_floats(points, d, values) || values.empty()) return std::nullopt;
    const std::size_t point_values = values.size();
    if (!kmeans_lloyd_impl::kmeans_append_floats(centroids, d, values) || values.size() == point_values) {
        return std::nullopt;
    }
    LloydPoints lloyd_points;
    lloyd_points.d = d;
    lloyd_points.count = point_values / d;
    LloydCentroids lloyd_centroids;
    lloyd_centroids.sizes.assign((values.size() - point_values) / d, 1);
    const auto split = [point_values](auto& digits, auto& point_digits, auto& centroid_digits) {
        centroid_digits.assign(std::make_move_iterator(digits.begin() + static_cast<std::ptrdiff_t>(point_values)),
                               std::make_move_iterator(digits.end()));
        digits.resize(point_values);
        point_digits = std::move(digits);
    };
    if (std::optional<WordScaled> words = word_scaled(values, 62)) {
        if (kmeans_lloyd_impl::kmeans_words_fit(word_scaled_bits(*words), lloyd_points.count, d)) {
            lloyd_points.exponent = words->exponent;
            split(words->digits, lloyd_points.words, lloyd_centroids.words);
            return std::pair{std::move(lloyd_points), std::move(lloyd_centroids)};
        }
    }
    BinaryScaled scaled = binary_scaled(values);
    lloyd_points.exponent = scaled.exponent;
    split(scaled.digits, lloyd_points.scaled, lloyd_centroids.sums);
    return std::pair{std::move(lloyd_points), std::move(lloyd_centroids)};
}

Result<LloydAssignment> lloyd_assign(const LloydPoints& points, const LloydCentroids& centroids) {
    if (points.scaled.empty()) return kmeans_lloyd_impl::kmeans_assign_in<kmeans_lloyd_impl::WordArithmetic>(points, centroids);
    return kmeans_lloyd_impl::kmeans_assign_in<kmeans_lloyd_impl::BigArithmetic>(points, centroids);
}

zv::ExactRational lloyd_inertia(const LloydAssignment& assignment) {
    if (assignment.big_totals.empty()) {
        return kmeans_lloyd_impl::kmeans_inertia<kmeans_lloyd_impl::WordArithmetic>(
            assignment.word_totals, assignment.size_squares, assignment.exponent);
    }
    return kmeans_lloyd_impl::kmeans_inertia<kmeans_lloyd_impl::BigArithmetic>(assignment.big_totals,
                                                                               assignment.size_squares, assignment.exponent);
}

Result<LloydCentroids> lloyd_update(const LloydPoints& points, const std::vector<std::int64_t>& labels, std::size_t k) {
    if (points.scaled.empty()) return kmeans_lloyd_impl::kmeans_update_in<kmeans_lloyd_impl::WordArithmetic>(points, labels, k);
    return kmeans_lloyd_impl::kmeans_update_in<kmeans_lloyd_impl::BigArithmetic>(points, labels, k);
}

RuntimeValue lloyd_exact_rows(const LloydPoints& points, const LloydCentroids& centroids) {
    return kmeans_lloyd_impl::kmeans_rows(points, centroids, [&](std::size_t at) {
        return zv::fraction_value(
            points.scaled.empty() ? kmeans_lloyd_impl::kmeans_exact_coordinate<kmeans_lloyd_impl::WordArithmetic>(points, centroids, at)
                                  : kmeans_lloyd_impl::kmeans_exact_coordinate<kmeans_lloyd_impl::BigArithmetic>(points, centroids, at));
    });
}

RuntimeValue lloyd_float_rows(const LloydPoints& points, const LloydCentroids& centroids) {
    return kmeans_lloyd_impl::kmeans_rows(points, centroids, [&](std::size_t at) {
        return zv::float_value(
            points.scaled.empty() ? kmeans_lloyd_impl::kmeans_float_coordinate<kmeans_lloyd_impl::WordArithmetic>(points, centroids, at)
                                  : kmeans_lloyd_impl::kmeans_float_coordinate<kmeans_lloyd_impl::BigArithmetic>(points, centroids, at));
    });
}

RuntimeValue lloyd_label_list(const std::vector<std::int64_t>& labels) {
    std::vector<RuntimeValue> items;
    items.reserve(labels.size());
    for (const std::int64_t label : labels) items.push_back(zv::int_value(label));
    return zv::list_value(std::move(items));
}

}  // namespace orbista::kmeans_lloyd
