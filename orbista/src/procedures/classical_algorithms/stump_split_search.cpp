// The split search of a decision stump over a runtime Function scorer, and its
// four runtime scorers. The search itself (enumeration, order, tie test) is
// the one the stump capabilities run with their native scorers; here each
// candidate's two row lists are built as runtime lists for the scorer, which
// recomputes both sides from scratch (Gini and squared error exactly).
#include <orbista/procedures/classical_algorithms/stump_split_search.hpp>

#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include "stump_search.hpp"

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

// x == int(x) and abs(x) <= 10000, the second part only when the first holds.
Result<bool> stump_small_whole_number(const RuntimeValue& x) {
    // A finite Float (as the matrix reader gives them) answers on its double.
    if (x.is(zv::ValueKind::Float) && std::isfinite(x.as_float())) {
        return std::trunc(x.as_float()) == x.as_float() && std::fabs(x.as_float()) <= 10000.0;
    }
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

RuntimeValue stump_index_list(const std::vector<std::int64_t>& rows) {
    std::vector<RuntimeValue> items;
    items.reserve(rows.size());
    for (const std::int64_t i : rows) items.push_back(zv::int_value(i));
    return zv::list_value(std::move(items));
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
    // The runtime Function is called with the two row lists, as new lists.
    const stump_search::StumpScorer call_scorer = [&scorer](const std::vector<std::int64_t>& left,
                                                            const std::vector<std::int64_t>& right) -> Result<RuntimeValue> {
        const std::array<RuntimeValue, 2> sides{stump_split_search_impl::stump_index_list(left),
                                                stump_split_search_impl::stump_index_list(right)};
        return zv::value_call(scorer, sides);
    };
    return stump_search::stump_search(X, call_scorer);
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
        if (std::fabs(TRY(zv::value_to_float(decrease))) < stump_search::kEntropyNoise) {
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
