// The split search of a decision stump and its four scorers. The search keeps
// no running sums: every candidate rebuilds its two row lists and the scorer
// recomputes both sides from scratch, which keeps the scores exact (Gini and
// squared error are Fractions) at a cost linear in the rows per candidate.
#include <orbista/procedures/classical_algorithms/stump_split_search.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/call_method.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/subscript.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/value_call.hpp>

#include <algorithm>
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

namespace stump_split_search_impl {

// Entropy decreases below this magnitude are rounding residue, a zero gain.
constexpr double kEntropyNoise = 1e-12;

// Every candidate of a column rescans the column and rescores both sides, so
// a search costs about columns * rows * rows steps; beyond this many a solve
// would run for minutes.
constexpr std::size_t kStumpMaxScannedEntries = 2500000;

bool stump_search_fits(std::size_t rows, std::size_t columns) {
    return columns == 0 ||
           (rows <= kStumpMaxScannedEntries / columns && rows * rows <= kStumpMaxScannedEntries / columns);
}

// x == int(x) and abs(x) <= 10000, the second part only when the first holds.
Result<bool> stump_small_whole_number(const RuntimeValue& x) {
    if (!zv::values_equal(x, TRY(zv::value_int(x)))) return false;
    return zv::value_le(TRY(zv::value_abs(x)), zv::int_value(10000));
}

// The values picked out of `values` by the row indices of `rows`, in the
// order of the row list.
Result<std::vector<RuntimeValue>> stump_values_of_rows(const RuntimeValue& values, const RuntimeValue& rows) {
    std::vector<RuntimeValue> picked;
    for (const RuntimeValue& row : TRY(zv::iterate_value(rows))) picked.push_back(TRY(zv::value_getitem(values, row)));
    return picked;
}

// The Function's first and second arguments, or a Type error when called with
// fewer.
zv::Status stump_require_arguments(std::span<const RuntimeValue> args, std::size_t count) {
    if (args.size() >= count) return {};
    return zv::type_error("the split scorer takes the left and the right rows");
}

Result<RuntimeValue> stump_float_score(const RuntimeValue& candidate) {
    return zv::value_float(TRY(zv::value_getitem(candidate, zv::int_value(0))));
}

}  // namespace stump_split_search_impl

Result<RuntimeValue> stump_features(const RuntimeValue& X) {
    RuntimeValue matrix = TRY(read_matrix("X", X, 2, 1));
    bool all_small_whole = true;
    for (const RuntimeValue& row : shortcuts::items_of(matrix)) {
        for (const RuntimeValue& x : shortcuts::items_of(row)) {
            if (!TRY(stump_split_search_impl::stump_small_whole_number(x))) all_small_whole = false;
        }
    }
    TRY_STATUS(ensure(all_small_whole, "features must be whole numbers up to 10000 in size"));
    return matrix;
}

Result<RuntimeValue> stump_best_split(const RuntimeValue& X, const RuntimeValue& scorer) {
    std::vector<std::vector<RuntimeValue>> rows;
    for (const RuntimeValue& row : shortcuts::items_of(X)) rows.push_back(shortcuts::items_of(row));
    const std::size_t d = rows.empty() ? 0 : rows.front().size();
    TRY_STATUS(ensure(stump_split_search_impl::stump_search_fits(rows.size(), d),
                      "the split search is too large (more than 2500000 column entries to scan)"));
    const RuntimeValue two = zv::int_value(2);
    const RuntimeValue candidates = zv::list_value({});

    for (std::size_t j = 0; j < d; ++j) {
        std::vector<RuntimeValue> column;
        column.reserve(rows.size());
        for (const std::vector<RuntimeValue>& row : rows) column.push_back(row.at(j));
        const std::vector<RuntimeValue> distinct =
            shortcuts::items_of(TRY(zv::value_sorted(TRY(zv::set_from_iterable(zv::list_value(column))), false)));
        for (std::size_t k = 0; k + 1 < distinct.size(); ++k) {
            const RuntimeValue threshold = TRY(zv::value_truediv(TRY(zv::value_add(distinct[k], distinct[k + 1])), two));
            std::vector<RuntimeValue> left;
            std::vector<RuntimeValue> right;
            for (std::size_t i = 0; i < column.size(); ++i) {
                const RuntimeValue index = zv::int_value(static_cast<std::int64_t>(i));
                if (TRY(zv::value_le(column[i], threshold)))
                    left.push_back(index);
                else
                    right.push_back(index);
            }
            const std::array<RuntimeValue, 2> sides{zv::list_value(std::move(left)), zv::list_value(std::move(right))};
            const RuntimeValue score = TRY(zv::value_call(scorer, sides));
            TRY(zv::call_method(candidates, "append",
                                {zv::tuple_value({score, zv::int_value(static_cast<std::int64_t>(j)), threshold,
                                                  sides[0], sides[1]})}));
        }
    }
    const std::vector<RuntimeValue> generated = shortcuts::items_of(candidates);
    TRY_STATUS(ensure(!generated.empty(), "no split is possible: every feature is constant"));

    // Descending float score; the sort is stable, so equal scores keep the
    // generation order (feature, then ascending threshold).
    const RuntimeValue descending = zv::function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        TRY_STATUS(stump_split_search_impl::stump_require_arguments(args, 1));
        return zv::value_neg(TRY(stump_split_search_impl::stump_float_score(args[0])));
    });
    TRY(zv::list_sort(candidates, descending));
    const std::vector<RuntimeValue> ordered = shortcuts::items_of(candidates);

    if (ordered.size() >= 2) {
        const double s0 = TRY(stump_split_search_impl::stump_float_score(ordered[0])).as_float();
        const double s1 = TRY(stump_split_search_impl::stump_float_score(ordered[1])).as_float();
        // An exact score beyond the double range cannot be told apart from its
        // neighbour as a float; it is answered (and then refused as too large
        // to represent) rather than reported as a tie.
        if (std::isfinite(s0)) {
            TRY_STATUS(ensure(std::fabs(s0 - s1) > 1e-9 * std::max(std::fabs(s0), 1e-300),
                              "two different splits are equally good (the best split is not unique)"));
        }
    }
    return ordered.front();
}

RuntimeValue stump_impurity(const RuntimeValue& labels, const RuntimeValue& criterion) {
    return zv::function_value([labels, criterion](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.empty()) return zv::type_error("the impurity takes a row list");
        const RuntimeValue picked = zv::list_value(TRY(stump_split_search_impl::stump_values_of_rows(labels, args[0])));
        const RuntimeValue n = TRY(zv::value_len(picked));
        const std::vector<RuntimeValue> distinct = TRY(zv::iterate_value(TRY(zv::set_from_iterable(picked))));
        if (zv::values_equal(criterion, zv::str_value("gini"))) {
            std::vector<RuntimeValue> squared_shares;
            squared_shares.reserve(distinct.size());
            for (const RuntimeValue& label : distinct) {
                const RuntimeValue count = TRY(zv::call_method(picked, "count", {label}));
                squared_shares.push_back(TRY(zv::value_pow(TRY(zv::value_fraction(count, n)), zv::int_value(2))));
            }
            return zv::value_sub(zv::int_value(1),
                                 TRY(zv::value_sum(zv::list_value(std::move(squared_shares)), zv::int_value(0))));
        }
        std::vector<RuntimeValue> counts;
        counts.reserve(distinct.size());
        for (const RuntimeValue& label : distinct) counts.push_back(TRY(zv::call_method(picked, "count", {label})));
        const RuntimeValue nats = TRY(labelling_entropy(zv::list_value(std::move(counts))));
        return zv::value_truediv(nats, TRY(zv::math_call("log", zv::float_value(2.0))));
    });
}

RuntimeValue stump_impurity_gain(const RuntimeValue& criterion, const RuntimeValue& parent, const RuntimeValue& n,
                                 const RuntimeValue& impurity) {
    return zv::function_value([criterion, parent, n, impurity](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        TRY_STATUS(stump_split_search_impl::stump_require_arguments(args, 2));
        const RuntimeValue& left = args[0];
        const RuntimeValue& right = args[1];
        const bool gini = zv::values_equal(criterion, zv::str_value("gini"));
        // The size shares are exact Fractions for Gini and float quotients for
        // the entropy.
        const auto share = [&](const RuntimeValue& rows) -> Result<RuntimeValue> {
            const RuntimeValue size = TRY(zv::value_len(rows));
            return gini ? zv::value_fraction(size, n) : zv::value_truediv(size, n);
        };
        const RuntimeValue left_share = TRY(share(left));
        const RuntimeValue left_impurity = TRY(zv::value_call(impurity, std::span<const RuntimeValue>(&left, 1)));
        const RuntimeValue left_part = TRY(zv::value_mul(left_share, left_impurity));
        const RuntimeValue right_share = TRY(share(right));
        const RuntimeValue right_impurity = TRY(zv::value_call(impurity, std::span<const RuntimeValue>(&right, 1)));
        const RuntimeValue right_part = TRY(zv::value_mul(right_share, right_impurity));
        RuntimeValue decrease = TRY(zv::value_sub(parent, TRY(zv::value_add(left_part, right_part))));
        if (gini) return decrease;
        // Children whose class shares equal the parent's gain nothing, but the
        // float entropies leave a rounding residue of a few 1e-16 that would
        // beat an exact 0 and escape the tie test.
        if (std::fabs(TRY(zv::value_to_float(decrease))) < stump_split_search_impl::kEntropyNoise) {
            decrease = zv::float_value(0.0);
        }
        return decrease;
    });
}

RuntimeValue stump_squared_error(const RuntimeValue& targets) {
    return zv::function_value([targets](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.empty()) return zv::type_error("the squared error takes a row list");
        const std::vector<RuntimeValue> values = TRY(stump_split_search_impl::stump_values_of_rows(targets, args[0]));
        const RuntimeValue total = TRY(zv::value_sum(zv::list_value(values), zv::int_value(0)));
        const RuntimeValue mean =
            TRY(zv::value_truediv(total, zv::int_value(static_cast<std::int64_t>(values.size()))));
        std::vector<RuntimeValue> squares;
        squares.reserve(values.size());
        const RuntimeValue two = zv::int_value(2);
        for (const RuntimeValue& v : values) squares.push_back(TRY(zv::value_pow(TRY(zv::value_sub(v, mean)), two)));
        return zv::value_sum(zv::list_value(std::move(squares)));
    });
}

RuntimeValue stump_squared_error_gain(const RuntimeValue& parent, const RuntimeValue& sse, const RuntimeValue& n) {
    return zv::function_value([parent, sse, n](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        TRY_STATUS(stump_split_search_impl::stump_require_arguments(args, 2));
        const RuntimeValue left_sse = TRY(zv::value_call(sse, args.subspan(0, 1)));
        const RuntimeValue after_left = TRY(zv::value_sub(parent, left_sse));
        const RuntimeValue right_sse = TRY(zv::value_call(sse, args.subspan(1, 1)));
        return zv::value_truediv(TRY(zv::value_sub(after_left, right_sse)), n);
    });
}

}  // namespace orbista
