// The Calinski-Harabasz index (B / W)·(n − K)/(K − 1) with the between-cluster
// dispersion B = Σ n_k ‖c_k − μ‖² and the within-cluster dispersion
// W = Σ ‖x − c_k‖², in exact rational arithmetic on the input doubles.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/word_scaled.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "cluster_members.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/bignum/small_rational.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/py/work_budget.hpp>

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_calinski_harabasz_index_impl {

// The two dispersions, B and W, exact.
struct CalinskiDispersions {
    zv::ExactRational between;
    zv::ExactRational within;
};

// x * 2^shift for shift >= 0.
zv::BigInteger calinski_harabasz_shifted(const zv::BigInteger& x, long shift) {
    zv::BigInteger shifted;
    mpz_mul_2exp(shifted.get_mpz_t(), x.get_mpz_t(), static_cast<mp_bitcnt_t>(shift));
    return shifted;
}

// Exact dispersions: each column as big integers over one power of two
// (x_rj = M_rj 2^e_j), with T_j the sum of a column and T_kj, n_k the sum and
// size of cluster k. A centroid minus the overall mean is then
// (n T_kj - n_k T_j) 2^e_j / (n_k n) and a member minus its centroid
// (n_k M_rj - T_kj) 2^e_j / n_k, so that
//   B = sum over k of (sum over j of (n T_kj - n_k T_j)^2 4^e_j) / (n_k n^2),
//   W = sum over k of (sum over j, r of (n_k M_rj - T_kj)^2 4^e_j) / n_k^2,
// the values the same steps on Fractions give.
CalinskiDispersions calinski_big_dispersions(const std::vector<std::vector<double>>& read_columns,
                                             const std::vector<std::vector<std::size_t>>& members, std::size_t n) {
    const std::size_t d = read_columns.size();
    std::vector<BinaryScaled> columns;
    columns.reserve(d);
    long lowest_exponent = 0;
    for (std::size_t j = 0; j < d; ++j) {
        columns.push_back(binary_scaled(read_columns[j]));
        if (j == 0 || columns[j].exponent < lowest_exponent) lowest_exponent = columns[j].exponent;
    }
    std::vector<zv::BigInteger> totals(d);
    for (std::size_t j = 0; j < d; ++j)
        for (const zv::BigInteger& digit : columns[j].digits) totals[j] += digit;
    const zv::BigInteger count(static_cast<unsigned long>(n));

    CalinskiDispersions sums{0, 0};
    for (const std::vector<std::size_t>& cluster : members) {
        const zv::BigInteger size(static_cast<unsigned long>(cluster.size()));
        zv::BigInteger between_digits = 0;
        zv::BigInteger within_digits = 0;
        for (std::size_t j = 0; j < d; ++j) {
            const long shift = 2 * (columns[j].exponent - lowest_exponent);
            zv::BigInteger cluster_total = 0;
            for (std::size_t i : cluster) cluster_total += columns[j].digits[i];
            const zv::BigInteger gap = count * cluster_total - size * totals[j];
            between_digits += calinski_harabasz_shifted(gap * gap, shift);
            zv::BigInteger spread = 0;
            for (std::size_t i : cluster) {
                const zv::BigInteger offset = size * columns[j].digits[i] - cluster_total;
                spread += offset * offset;
            }
            within_digits += calinski_harabasz_shifted(spread, shift);
        }
        sums.between += scaled_ratio(between_digits, 2 * lowest_exponent, size * count * count);
        sums.within += scaled_ratio(within_digits, 2 * lowest_exponent, size * size);
    }
    return sums;
}

// The same dispersions when every digit, sum, square and reduced quotient
// fits in machine words, as is usual for data of a few significant digits
// and moderate spread: nothing when one does not, for the big-integer road.
class CalinskiWords {
public:
    using Wide = __int128;

    static std::optional<std::pair<zv::SmallRational, zv::SmallRational>> dispersions(
        const std::vector<std::vector<double>>& read_columns, const std::vector<std::vector<std::size_t>>& members,
        std::size_t n) {
        CalinskiWords words;
        if (!words.read(read_columns)) return std::nullopt;
        return words.sums(members, n);
    }

private:
    // Digits below 2^62 keep sums of many of them and their products with
    // counts far inside 128 bits before any check.
    bool read(const std::vector<std::vector<double>>& read_columns) {
        columns_.reserve(read_columns.size());
        for (const std::vector<double>& column : read_columns) {
            std::optional<WordScaled> scaled = word_scaled(column, 62);
            if (!scaled) return false;
            columns_.push_back(std::move(*scaled));
        }
        return true;
    }

    static bool add(Wide& total, Wide x) { return !__builtin_add_overflow(total, x, &total); }
    static bool mul(Wide a, Wide b, Wide& product) { return !__builtin_mul_overflow(a, b, &product); }

    // x * 2^shift, shift >= 0.
    static bool shifted(Wide x, long shift, Wide& result) {
        if (shift >= 126 || (x >> (126 - shift)) != 0) return false;
        result = x << shift;
        return true;
    }

    // digits * 2^exponent / denominator in lowest terms, when both parts fit.
    static std::optional<zv::SmallRational> ratio(Wide digits, long exponent, Wide denominator) {
        Wide numerator = digits;
        if (exponent > 0 && !shifted(numerator, exponent, numerator)) return std::nullopt;
        if (exponent < 0 && !shifted(denominator, -exponent, denominator)) return std::nullopt;
        const auto common = static_cast<Wide>(std::gcd(static_cast<unsigned __int128>(numerator),
                                                       static_cast<unsigned __int128>(denominator)));
        if (common > 1) {
            numerator /= common;
            denominator /= common;
        }
        constexpr Wide kLargest = std::numeric_limits<std::int64_t>::max();
        if (numerator > kLargest || denominator > kLargest) return std::nullopt;
        return zv::SmallRational{static_cast<std::int64_t>(numerator), static_cast<std::int64_t>(denominator)};
    }

    std::optional<std::pair<zv::SmallRational, zv::SmallRational>> sums(
        const std::vector<std::vector<std::size_t>>& members, std::size_t n) const {
        const std::size_t d = columns_.size();
        long lowest_exponent = 0;
        for (std::size_t j = 0; j < d; ++j)
            if (j == 0 || columns_[j].exponent < lowest_exponent) lowest_exponent = columns_[j].exponent;
        std::vector<Wide> totals(d, 0);
        for (std::size_t j = 0; j < d; ++j)
            for (const std::int64_t digit : columns_[j].digits) totals[j] += digit;
        const Wide count = static_cast<Wide>(n);

        std::optional<zv::SmallRational> between = zv::SmallRational{0, 1};
        std::optional<zv::SmallRational> within = zv::SmallRational{0, 1};
        for (const std::vector<std::size_t>& cluster : members) {
            const Wide size = static_cast<Wide>(cluster.size());
            Wide between_digits = 0;
            Wide within_digits = 0;
            for (std::size_t j = 0; j < d; ++j) {
                const long shift = 2 * (columns_[j].exponent - lowest_exponent);
                Wide cluster_total = 0;
                for (std::size_t i : cluster) cluster_total += columns_[j].digits[i];
                Wide gap = 0;
                Wide part = 0;
                if (!mul(count, cluster_total, gap) || !mul(size, totals[j], part) ||
                    __builtin_sub_overflow(gap, part, &gap))
                    return std::nullopt;
                Wide square = 0;
                if (!mul(gap, gap, square) || !shifted(square, shift, square) || !add(between_digits, square))
                    return std::nullopt;
                Wide spread = 0;
                for (std::size_t i : cluster) {
                    Wide offset = 0;
                    if (!mul(size, columns_[j].digits[i], offset) || __builtin_sub_overflow(offset, cluster_total, &offset) ||
                        !mul(offset, offset, square) || !add(spread, square))
                        return std::nullopt;
                }
                if (!shifted(spread, shift, spread) || !add(within_digits, spread)) return std::nullopt;
            }
            const std::optional<zv::SmallRational> b = ratio(between_digits, 2 * lowest_exponent, size * count * count);
            const std::optional<zv::SmallRational> w = ratio(within_digits, 2 * lowest_exponent, size * size);
            if (!b || !w) return std::nullopt;
            between = zv::small_add(*between, *b);
            within = zv::small_add(*within, *w);
            if (!between || !within) return std::nullopt;
        }
        return std::pair{*between, *within};
    }

    std::vector<WordScaled> columns_;
};

}  // namespace ml_calinski_harabasz_index_impl

// Inputs in declared order: X, labels. Gives {"calinski_harabasz", "between", "within"} finished, or a
// rejection.
Result<RuntimeValue> ml_calinski_harabasz_index(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue read = TRY(read_cluster_labels(args[0], args[1]));
    const std::vector<RuntimeValue>& rows = read.tuple_cell().items[0].list_cell().items;
    const RuntimeValue& labels = read.tuple_cell().items[1];
    const std::size_t n = rows.size();
    const RuntimeValue n_value = zv::int_value(static_cast<std::int64_t>(n));
    // The members of every cluster, ascending.
    const std::vector<std::vector<std::size_t>> members = TRY(cluster_members::members_of_clusters(labels));
    const RuntimeValue k = zv::int_value(static_cast<std::int64_t>(members.size()));
    bool count_ok = TRY(zv::value_le(zv::int_value(2), k));
    if (count_ok) count_ok = TRY(zv::value_le(k, TRY(zv::value_sub(n_value, zv::int_value(1)))));
    TRY_STATUS(ensure(count_ok, "the Calinski-Harabasz index needs between 2 and n - 1 clusters"));

    // The work steps are those of the additions, subtractions, products and
    // quotients of the exact steps on Fractions.
    const std::size_t d = rows.front().list_cell().items.size();
    TRY_STATUS(zv::work_steps(static_cast<std::uint64_t>(d * (n + 1) + 3 * d * n + n + members.size() * (3 * d + 3))));
    std::vector<std::vector<double>> read_columns(d);
    for (std::vector<double>& column : read_columns) column.reserve(n);
    for (const RuntimeValue& row : rows) {
        const std::vector<RuntimeValue>& row_entries = row.list_cell().items;
        for (std::size_t j = 0; j < d; ++j) read_columns[j].push_back(row_entries[j].as_float());
    }

    using ml_calinski_harabasz_index_impl::CalinskiWords;
    if (const auto small = CalinskiWords::dispersions(read_columns, members, n)) {
        const auto& [between, within] = *small;
        // The steps of the comparison with 0, the two differences of the
        // scale, the quotient and the product.
        TRY_STATUS(zv::work_step());
        TRY_STATUS(ensure(between.numerator >= 0 && within.numerator > 0, "the within-cluster dispersion is 0"));
        TRY_STATUS(zv::work_steps(4));
        const auto classes = static_cast<std::int64_t>(members.size());
        const std::optional<zv::SmallRational> scale =
            zv::small_div({static_cast<std::int64_t>(n) - classes, 1}, {classes - 1, 1});
        std::optional<zv::SmallRational> index = zv::small_div(between, within);
        if (index && scale) index = zv::small_mul(*index, *scale);
        if (index) {
            return finalise_outputs(
                shortcuts::named_dict({{"calinski_harabasz", zv::float_value(zv::small_rational_to_double(*index))},
                                       {"between", zv::float_value(zv::small_rational_to_double(between))},
                                       {"within", zv::float_value(zv::small_rational_to_double(within))}}));
        }
        const RuntimeValue index_value = TRY(zv::value_mul(
            TRY(zv::value_truediv(zv::fraction_value(between), zv::fraction_value(within))),
            zv::fraction_value(zv::rational_from_ints(static_cast<std::int64_t>(n) - classes,
                                                      static_cast<std::uint64_t>(classes - 1)))));
        return finalise_outputs(shortcuts::named_dict({{"calinski_harabasz", index_value},
                                                       {"between", zv::fraction_value(between)},
                                                       {"within", zv::fraction_value(within)}}));
    }

    ml_calinski_harabasz_index_impl::CalinskiDispersions sums =
        ml_calinski_harabasz_index_impl::calinski_big_dispersions(read_columns, members, n);
    const RuntimeValue between = zv::fraction_value(std::move(sums.between));
    const RuntimeValue within = zv::fraction_value(std::move(sums.within));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::int_value(0), within)), "the within-cluster dispersion is 0"));

    const RuntimeValue scale = TRY(zv::value_fraction(TRY(zv::value_sub(n_value, k)),
                                                      TRY(zv::value_sub(k, zv::int_value(1)))));
    const RuntimeValue index = TRY(zv::value_mul(TRY(zv::value_truediv(between, within)), scale));
    return finalise_outputs(
        shortcuts::named_dict({{"calinski_harabasz", index}, {"between", between}, {"within", within}}));
}

DispatchEntry ml_calinski_harabasz_index_entry() {
    return {.key = "ml_calinski_harabasz_index", .computation = &ml_calinski_harabasz_index, .inputs = {"X", "labels"}};
}

}  // namespace orbista
