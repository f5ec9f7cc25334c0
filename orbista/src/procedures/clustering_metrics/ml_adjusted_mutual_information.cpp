// Adjusted mutual information: (I − E[I]) / (normaliser − E[I]), with E[I]
// the expected mutual information of two random labellings with the same
// cluster sizes, summed over the hypergeometric distribution of every cell in
// log-gamma form. Natural logarithms throughout, so every output is in nats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include "entropy_normaliser.hpp"
#include "labellings.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/value_call.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_adjusted_mutual_information_impl {

RuntimeValue adjusted_mi_log_gamma_function() {
    return zv::function_value([](std::span<const RuntimeValue> args) -> Result<RuntimeValue> {
        if (args.empty()) return zv::type_error("lgamma() takes one argument");
        return zv::math_call("lgamma", args[0]);
    });
}

// The sums of the rows, and of the columns of the first row's width.
struct AdjustedMiMarginals {
    std::vector<RuntimeValue> rows;
    std::vector<RuntimeValue> columns;
};

Result<AdjustedMiMarginals> adjusted_mi_marginals(const RuntimeValue& table) {
    AdjustedMiMarginals sums;
    std::vector<std::vector<RuntimeValue>> cells;
    for (const RuntimeValue& row : shortcuts::items_of(table)) {
        cells.push_back(shortcuts::items_of(row));
        sums.rows.push_back(TRY(zv::value_sum(row)));
    }
    const std::size_t width = cells.empty() ? 0 : cells.front().size();
    for (std::size_t j = 0; j < width; ++j) {
        std::vector<RuntimeValue> column;
        column.reserve(cells.size());
        for (const auto& row : cells) {
            if (j >= row.size()) return zv::index_error();
            column.push_back(row[j]);
        }
        sums.columns.push_back(TRY(zv::value_sum(zv::list_value(std::move(column)))));
    }
    return sums;
}

// E[I] = Σ over the class sizes a, the cluster sizes b and the possible cell
// counts m of (m / N)·log(N·m / (a·b))·P(m), P hypergeometric in log form.
Result<RuntimeValue> adjusted_mi_expected(const AdjustedMiMarginals& sums, const RuntimeValue& n_items) {
    const RuntimeValue lg = adjusted_mi_log_gamma_function();
    const RuntimeValue one = zv::int_value(1);
    auto log_gamma = [&lg](const RuntimeValue& x) {
        const std::array<RuntimeValue, 1> argument{x};
        return zv::value_call(lg, argument);
    };
    auto log_gamma_plus_one = [&](const RuntimeValue& x) -> Result<RuntimeValue> {
        return log_gamma(TRY(zv::value_add(x, one)));
    };
    const RuntimeValue lg_n = TRY(log_gamma_plus_one(n_items));
    std::vector<RuntimeValue> terms;
    for (const RuntimeValue& a : sums.rows) {
        const RuntimeValue n_minus_a = TRY(zv::value_sub(n_items, a));
        for (const RuntimeValue& b : sums.columns) {
            const RuntimeValue n_minus_b = TRY(zv::value_sub(n_items, b));
            RuntimeValue c = TRY(zv::value_add(TRY(log_gamma_plus_one(a)), TRY(log_gamma_plus_one(b))));
            c = TRY(zv::value_add(c, TRY(log_gamma_plus_one(n_minus_a))));
            c = TRY(zv::value_add(c, TRY(log_gamma_plus_one(n_minus_b))));
            c = TRY(zv::value_sub(c, lg_n));
            const std::array<RuntimeValue, 2> low_candidates{one, TRY(zv::value_sub(TRY(zv::value_add(a, b)), n_items))};
            const std::array<RuntimeValue, 2> sizes{a, b};
            const std::int64_t lo = TRY(zv::value_to_i64(TRY(zv::value_min_max(low_candidates, true))));
            const std::int64_t hi = TRY(zv::value_to_i64(TRY(zv::value_add(TRY(zv::value_min_max(sizes, false)), one))));
            const RuntimeValue ab = TRY(zv::value_mul(a, b));
            const RuntimeValue rest = TRY(zv::value_sub(n_minus_a, b));
            for (std::int64_t count = lo; count < hi; ++count) {
                const RuntimeValue m = zv::int_value(count);
                RuntimeValue log_p = TRY(zv::value_sub(c, TRY(log_gamma_plus_one(m))));
                log_p = TRY(zv::value_sub(log_p, TRY(log_gamma_plus_one(TRY(zv::value_sub(a, m))))));
                log_p = TRY(zv::value_sub(log_p, TRY(log_gamma_plus_one(TRY(zv::value_sub(b, m))))));
                log_p = TRY(zv::value_sub(log_p, TRY(log_gamma_plus_one(TRY(zv::value_add(rest, m))))));
                const RuntimeValue share = TRY(zv::value_truediv(m, n_items));
                const RuntimeValue ratio = TRY(zv::value_truediv(TRY(zv::value_mul(n_items, m)), ab));
                const RuntimeValue information = TRY(zv::value_mul(share, TRY(zv::math_call("log", ratio))));
                terms.push_back(TRY(zv::value_mul(information, TRY(zv::math_call("exp", log_p)))));
            }
        }
    }
    return zv::value_fsum(zv::list_value(std::move(terms)));
}

}  // namespace ml_adjusted_mutual_information_impl

// Inputs in declared order: labels_true, labels_pred, method. Gives {"ami", "expected_mi", "mutual_information"}
// finished, or a rejection.
Result<RuntimeValue> ml_adjusted_mutual_information(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const auto [labels_true, labels_pred] = TRY(labellings::read_labellings(args[0], args[1]));

    const RuntimeValue n_items = TRY(zv::value_len(labels_true));
    const RuntimeValue table = TRY(contingency_table(labels_true, labels_pred));
    const ml_adjusted_mutual_information_impl::AdjustedMiMarginals sums =
        TRY(ml_adjusted_mutual_information_impl::adjusted_mi_marginals(table));
    const RuntimeValue information = TRY(table_information(table, n_items));
    const RuntimeValue expected = TRY(ml_adjusted_mutual_information_impl::adjusted_mi_expected(sums, n_items));
    const RuntimeValue h_true = TRY(labelling_entropy(zv::list_value(sums.rows)));
    const RuntimeValue h_pred = TRY(labelling_entropy(zv::list_value(sums.columns)));
    const RuntimeValue normaliser = TRY(entropy_normaliser(args[2], h_true, h_pred));
    const RuntimeValue room = TRY(zv::value_sub(normaliser, expected));
    TRY_STATUS(ensure(TRY(zv::value_lt(zv::float_value(1e-12), TRY(zv::value_abs(room)))),
                      "the adjusted mutual information is undefined (normaliser equals the expected MI)"));
    const RuntimeValue ami = TRY(zv::value_truediv(TRY(zv::value_sub(information, expected)), room));
    return finalise_outputs(
        shortcuts::named_dict({{"ami", ami}, {"expected_mi", expected}, {"mutual_information", information}}));
}

DispatchEntry ml_adjusted_mutual_information_entry() {
    return {.key = "ml_adjusted_mutual_information",
            .computation = &ml_adjusted_mutual_information,
            .inputs = {"labels_true", "labels_pred", "method"}};
}

}  // namespace orbista
