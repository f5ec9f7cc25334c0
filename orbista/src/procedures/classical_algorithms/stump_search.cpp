// The split search and its scorers on machine numbers. A runtime Function
// scorer rebuilds two row lists and a dozen runtime values per candidate;
// here a candidate costs one pass over its column, and the scores are the
// same exact Fractions (GMP) and the same float operations in the same order.
#include "stump_search.hpp"

#include <orbista/framework/binary_scaled.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include <zv/bignum/small_rational.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/pymath/math_module.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <numeric>
#include <span>
#include <utility>
#include <vector>

namespace orbista::stump_search {

using zv::Result;
using zv::RuntimeValue;

namespace stump_search_impl {

// Every candidate of a column rescans the column and rescores both sides, so
// a search costs about columns * rows * rows steps; beyond this many a solve
// would run for seconds (500 rows of 100 columns with every value distinct
// take about 0.4 s).
constexpr std::size_t kStumpMaxScannedEntries = 25000000;

bool stump_search_fits(std::size_t rows, std::size_t columns) {
    return columns == 0 ||
           (rows <= kStumpMaxScannedEntries / columns && rows * rows <= kStumpMaxScannedEntries / columns);
}

// A candidate's rows are not kept: a wide search has tens of thousands of
// candidates of hundreds of rows each. The winner's are rebuilt at the end.
struct StumpCandidate {
    RuntimeValue score;
    std::int64_t feature = 0;
    double threshold = 0.0;
};

// The rows at most (left) and above (right) the threshold, in row order.
void stump_split_rows(const std::vector<double>& column, double threshold, std::vector<std::int64_t>& left,
                      std::vector<std::int64_t>& right) {
    left.clear();
    right.clear();
    for (std::size_t i = 0; i < column.size(); ++i) {
        (column[i] <= threshold ? left : right).push_back(static_cast<std::int64_t>(i));
    }
}

RuntimeValue stump_index_list(const std::vector<std::int64_t>& rows) {
    std::vector<RuntimeValue> items;
    items.reserve(rows.size());
    for (const std::int64_t i : rows) items.push_back(zv::int_value(i));
    return zv::list_value(std::move(items));
}

// The positions of the candidates in ascending order of their keys, equal
// keys in generation order. Without NaN the keys are totally ordered and any
// stable sort gives this order; with a NaN (a scorer of a direct caller) the
// runtime's own sort decides, as it does for stump_best_split.
Result<std::vector<std::size_t>> stump_order(const std::vector<double>& keys) {
    std::vector<std::size_t> order(keys.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    if (std::none_of(keys.begin(), keys.end(), [](double k) { return std::isnan(k); })) {
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return keys[a] < keys[b]; });
        return order;
    }
    std::vector<RuntimeValue> pairs;
    pairs.reserve(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        pairs.push_back(zv::tuple_value({zv::float_value(keys[i]), zv::int_value(static_cast<std::int64_t>(i))}));
    }
    const RuntimeValue listed = zv::list_value(std::move(pairs));
    const RuntimeValue by_key = zv::function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.empty()) return zv::type_error("the sort key takes a candidate");
        return args[0].tuple_cell().items[0];
    });
    TRY(zv::list_sort(listed, by_key));
    std::size_t at = 0;
    for (const RuntimeValue& pair : shortcuts::items_of(listed)) {
        order[at++] = static_cast<std::size_t>(pair.tuple_cell().items[1].as_int());
    }
    return order;
}

// float(score). A Fraction whose numerator and denominator are exact doubles
// is one correctly rounded division, which is what the conversion gives.
Result<double> stump_float(const RuntimeValue& score) {
    constexpr std::int64_t kExactDoubleLimit = std::int64_t{1} << 53;
    if (const zv::SmallRational* small = score.small_fraction()) {
        if (small->numerator < kExactDoubleLimit && small->numerator > -kExactDoubleLimit &&
            small->denominator < kExactDoubleLimit) {
            return static_cast<double>(small->numerator) / static_cast<double>(small->denominator);
        }
    }
    if (score.is(zv::ValueKind::Fraction)) {
        const zv::ExactRational& q = score.as_fraction();
        constexpr std::uint64_t kExactDoubleBits = 53;
        if (zv::bigint_bit_length(q.get_num()) <= kExactDoubleBits && zv::bigint_bit_length(q.get_den()) <= kExactDoubleBits) {
            return q.get_num().get_d() / q.get_den().get_d();
        }
    }
    return zv::value_to_float(score);
}

// Per class, how many of the rows carry it, into `counts` (one per class).
const std::vector<std::int64_t>& stump_class_counts(const std::vector<std::size_t>& class_of,
                                                    const std::vector<std::int64_t>& rows, std::vector<std::int64_t>& counts) {
    std::fill(counts.begin(), counts.end(), 0);
    for (const std::int64_t i : rows) ++counts[class_of[static_cast<std::size_t>(i)]];
    return counts;
}

// The sum over the classes of count^2.
std::int64_t stump_square_sum(const std::vector<std::int64_t>& counts) {
    std::int64_t squares = 0;
    for (const std::int64_t c : counts) squares += c * c;
    return squares;
}

// The entropy in nats of class counts, as labelling_entropy gives it: the
// shares c / total of the positive counts, the terms p * log(p) (the math
// module's log of a share in (0, 1] is the C library's), their negated fsum.
// One or two terms (two classes) sum with one correctly rounded addition,
// which is what fsum gives them.
Result<double> stump_entropy_nats(const std::vector<std::int64_t>& counts, std::vector<double>& terms) {
    std::int64_t total = 0;
    for (const std::int64_t c : counts) total += c;
    terms.clear();
    for (const std::int64_t c : counts) {
        if (c <= 0) continue;
        // Both counts are far below 2^53: the double quotient is the
        // correctly rounded true division of the two integers.
        const double p = static_cast<double>(c) / static_cast<double>(total);
        terms.push_back(p * std::log(p));
    }
    double sum = 0.0;
    if (terms.size() == 1) sum = terms[0];
    if (terms.size() == 2) sum = terms[0] + terms[1];
    if (terms.size() > 2) sum = TRY(zv::fsum_doubles(terms));
    return -sum;
}

// size / n * entropy(rows) in bits, as labelling_entropy and the division by
// log(2.0) give it.
Result<double> stump_weighted_entropy(const std::vector<std::int64_t>& counts, std::int64_t size, std::int64_t n,
                                      double log_two, std::vector<double>& terms) {
    const double bits = TRY(stump_entropy_nats(counts, terms)) / log_two;
    const double share = static_cast<double>(size) / static_cast<double>(n);
    return share * bits;
}

}  // namespace stump_search_impl

Result<RuntimeValue> stump_search(const RuntimeValue& X, const StumpScorer& scorer) {
    std::vector<std::vector<double>> rows;
    for (const RuntimeValue& row : shortcuts::items_of(X)) {
        std::vector<double> values;
        for (const RuntimeValue& x : shortcuts::items_of(row)) values.push_back(TRY(zv::value_to_float(x)));
        rows.push_back(std::move(values));
    }
    const std::size_t d = rows.empty() ? 0 : rows.front().size();
    TRY_STATUS(ensure(stump_search_impl::stump_search_fits(rows.size(), d),
                      "the split search is too large (more than 25000000 column entries to scan)"));

    std::vector<stump_search_impl::StumpCandidate> candidates;
    std::vector<double> column(rows.size());
    std::vector<std::int64_t> left;
    std::vector<std::int64_t> right;
    left.reserve(rows.size());
    right.reserve(rows.size());
    for (std::size_t j = 0; j < d; ++j) {
        for (std::size_t i = 0; i < rows.size(); ++i) column[i] = rows[i].at(j);
        std::vector<double> distinct = column;
        std::sort(distinct.begin(), distinct.end());
        distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
        for (std::size_t k = 0; k + 1 < distinct.size(); ++k) {
            stump_search_impl::StumpCandidate candidate;
            candidate.feature = static_cast<std::int64_t>(j);
            candidate.threshold = (distinct[k] + distinct[k + 1]) / 2.0;
            // Work in proportion to the rows scanned, one step per eight:
            // a step per row cost more than the scan itself.
            for (std::size_t i = 0; i < column.size(); i += 8) TRY_STATUS(zv::work_step());
            stump_search_impl::stump_split_rows(column, candidate.threshold, left, right);
            candidate.score = TRY(scorer(left, right));
            candidates.push_back(std::move(candidate));
        }
    }
    TRY_STATUS(ensure(!candidates.empty(), "no split is possible: every feature is constant"));

    // Descending float score: ascending -float(score), computed for every
    // candidate before the sort as the runtime's sort computes its keys.
    std::vector<double> keys;
    keys.reserve(candidates.size());
    for (const stump_search_impl::StumpCandidate& c : candidates) keys.push_back(-TRY(stump_search_impl::stump_float(c.score)));
    const std::vector<std::size_t> order = TRY(stump_search_impl::stump_order(keys));

    if (order.size() >= 2) {
        const double s0 = -keys[order[0]];
        const double s1 = -keys[order[1]];
        // An exact score beyond the double range cannot be told apart from its
        // neighbour as a float; it is answered (and then refused as too large
        // to represent) rather than reported as a tie.
        if (std::isfinite(s0)) {
            TRY_STATUS(ensure(std::fabs(s0 - s1) > 1e-9 * std::max(std::fabs(s0), 1e-300),
                              "two different splits are equally good (the best split is not unique)"));
        }
    }
    const stump_search_impl::StumpCandidate& best = candidates[order.front()];
    for (std::size_t i = 0; i < rows.size(); ++i) column[i] = rows[i].at(static_cast<std::size_t>(best.feature));
    stump_search_impl::stump_split_rows(column, best.threshold, left, right);
    return zv::tuple_value({best.score, zv::int_value(best.feature), zv::float_value(best.threshold),
                            stump_search_impl::stump_index_list(left), stump_search_impl::stump_index_list(right)});
}

Result<StumpScorer> stump_impurity_scorer(const RuntimeValue& labels, bool gini) {
    // Labels matter only by equality: each row gets the number of its class.
    std::vector<RuntimeValue> distinct;
    std::vector<std::size_t> class_of;
    for (const RuntimeValue& label : shortcuts::items_of(labels)) {
        std::size_t c = 0;
        while (c < distinct.size() && !zv::values_equal(distinct[c], label)) ++c;
        if (c == distinct.size()) distinct.push_back(label);
        class_of.push_back(c);
    }
    const std::size_t classes = distinct.size();
    const auto n = static_cast<std::int64_t>(class_of.size());
    std::vector<std::int64_t> all_rows(class_of.size());
    std::iota(all_rows.begin(), all_rows.end(), std::int64_t{0});
    // Buffers for the class counts and entropy terms, shared by the scorer's
    // copies: a candidate then allocates nothing but its score.
    struct Scratch {
        std::vector<std::int64_t> counts;
        std::vector<double> terms;
    };
    const auto scratch = std::make_shared<Scratch>(Scratch{std::vector<std::int64_t>(classes, 0), {}});
    const std::vector<std::int64_t> all_counts = stump_search_impl::stump_class_counts(class_of, all_rows, scratch->counts);
    if (gini) {
        // parent - (Fraction(n_L, n) gini(L) + Fraction(n_R, n) gini(R)), with
        // gini(rows) = 1 - sum (count / size)^2, over the common denominator
        // n^2 n_L n_R (below 2^42 for the rows the search accepts), reduced.
        const std::int64_t parent_part = n * n - stump_search_impl::stump_square_sum(all_counts);
        return StumpScorer([class_of, n, parent_part, scratch](const std::vector<std::int64_t>& left,
                                                               const std::vector<std::int64_t>& right) -> Result<RuntimeValue> {
            const auto n_left = static_cast<std::int64_t>(left.size());
            const auto n_right = static_cast<std::int64_t>(right.size());
            const std::int64_t left_part =
                n_left * n_left - stump_search_impl::stump_square_sum(stump_search_impl::stump_class_counts(class_of, left, scratch->counts));
            const std::int64_t right_part =
                n_right * n_right - stump_search_impl::stump_square_sum(stump_search_impl::stump_class_counts(class_of, right, scratch->counts));
            const std::int64_t numerator = parent_part * n_left * n_right - n * (left_part * n_right + right_part * n_left);
            const std::int64_t denominator = n * n * n_left * n_right;
            const std::int64_t common = std::gcd(numerator, denominator);
            return zv::fraction_value(zv::SmallRational{numerator / common, denominator / common});
        });
    }
    const double log_two = std::log(2.0);
    const double parent = TRY(stump_search_impl::stump_weighted_entropy(all_counts, n, n, log_two, scratch->terms));
    return StumpScorer([class_of, n, parent, log_two, scratch](const std::vector<std::int64_t>& left,
                                                               const std::vector<std::int64_t>& right) -> Result<RuntimeValue> {
        const auto weighted = [&](const std::vector<std::int64_t>& rows) {
            return stump_search_impl::stump_weighted_entropy(stump_search_impl::stump_class_counts(class_of, rows, scratch->counts),
                                                             static_cast<std::int64_t>(rows.size()), n, log_two, scratch->terms);
        };
        const double left_part = TRY(weighted(left));
        const double right_part = TRY(weighted(right));
        const double decrease = parent - (left_part + right_part);
        return zv::float_value(std::fabs(decrease) < kEntropyNoise ? 0.0 : decrease);
    });
}

StumpScorer stump_squared_error_scorer(const BinaryScaled& targets) {
    // Every target as an integer A_i times one power of two 2^e. The decrease
    // ((S - sse(left)) - sse(right)) / n is then, exactly, the between-sides
    // sum of squares (T_L^2 / n_L + T_R^2 / n_R - T^2 / n) 2^(2e) / n, where
    // T_L sums the A_i of the left rows and T all of them.
    zv::BigInteger total = 0;
    for (const zv::BigInteger& digit : targets.digits) total += digit;
    const auto n = static_cast<long>(targets.digits.size());
    // The scratch integers live with the scorer: a candidate then allocates
    // nothing but its score.
    struct Scratch {
        zv::BigInteger left_sum;
        zv::BigInteger right_sum;
        zv::BigInteger numerator;
        zv::BigInteger term;
        zv::BigInteger denominator;
    };
    return StumpScorer([digits = targets.digits, exponent = 2 * targets.exponent, total, total_square = zv::BigInteger(total * total), n,
                        scratch = std::make_shared<Scratch>()](const std::vector<std::int64_t>& left,
                                                              const std::vector<std::int64_t>& right) -> Result<RuntimeValue> {
        Scratch& z = *scratch;
        mpz_set_ui(z.left_sum.get_mpz_t(), 0);
        for (const std::int64_t i : left) z.left_sum += digits[static_cast<std::size_t>(i)];
        mpz_sub(z.right_sum.get_mpz_t(), total.get_mpz_t(), z.left_sum.get_mpz_t());
        const auto n_left = static_cast<long>(left.size());
        const auto n_right = static_cast<long>(right.size());
        // Over the common denominator n_L n_R n^2: n (T_L^2 n_R + T_R^2 n_L) - T^2 n_L n_R.
        mpz_mul(z.numerator.get_mpz_t(), z.left_sum.get_mpz_t(), z.left_sum.get_mpz_t());
        mpz_mul_si(z.numerator.get_mpz_t(), z.numerator.get_mpz_t(), n_right);
        mpz_mul(z.term.get_mpz_t(), z.right_sum.get_mpz_t(), z.right_sum.get_mpz_t());
        mpz_addmul_ui(z.numerator.get_mpz_t(), z.term.get_mpz_t(), static_cast<unsigned long>(n_left));
        mpz_mul_si(z.numerator.get_mpz_t(), z.numerator.get_mpz_t(), n);
        mpz_mul_si(z.term.get_mpz_t(), total_square.get_mpz_t(), n_left * n_right);
        mpz_sub(z.numerator.get_mpz_t(), z.numerator.get_mpz_t(), z.term.get_mpz_t());
        z.denominator = n * n * n_left * n_right;
        return zv::fraction_value(scaled_ratio(z.numerator, exponent, z.denominator));
    });
}

}  // namespace orbista::stump_search
