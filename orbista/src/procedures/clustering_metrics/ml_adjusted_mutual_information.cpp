// Adjusted mutual information: (I − E[I]) / (normaliser − E[I]), with E[I]
// the expected mutual information of two random labellings with the same
// cluster sizes, summed over the hypergeometric distribution of every cell in
// log-gamma form. Natural logarithms throughout, so every output is in nats.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/exact_sum.hpp>
#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/procedures/clustering_metrics/contingency.hpp>

#include "entropy_normaliser.hpp"
#include "labellings.hpp"

#include <zv/bignum/bignum.hpp>
#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/convert.hpp>
#include <zv/pymath/math_module.hpp>
#include <zv/py/work_budget.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_adjusted_mutual_information_impl {

// E[I] = Σ over the class sizes a, the cluster sizes b and the possible cell
// counts m of ((m / N)·log(N·m / (a·b)))·exp(log P(m)), P hypergeometric in
// log-gamma form, summed exactly rounded. Every size is a whole number from 0
// to N and every log-gamma argument one from 1 to N + 1, so the log-gamma
// values are taken once from the math module into a table, and the terms are
// the same double operations, in the same order, as on runtime values (the
// quotients of whole numbers correctly rounded, as the runtime's true division
// of Ints gives them), with the work steps those operations count: 1 for
// N + 1, 1 for each N − a, 16 for each pair of sizes (their log-gamma
// arguments, sums and bounds) and 16 for each term.
Result<RuntimeValue> adjusted_mi_expected(const ContingencyCounts& table) {
    const std::int64_t n = table.n;
    const std::vector<std::int64_t>& rows = table.row_sums;
    const std::vector<std::int64_t>& columns = table.column_sums;
    std::vector<double> log_gamma(static_cast<std::size_t>(n) + 2, 0.0);
    for (std::int64_t k = 1; k <= n + 1; ++k)
        log_gamma[static_cast<std::size_t>(k)] = TRY(zv::math_lgamma(static_cast<double>(k)));
    auto lg = [&log_gamma](std::int64_t k) { return log_gamma[static_cast<std::size_t>(k)]; };

    std::uint64_t term_count = 0;
    for (const std::int64_t a : rows)
        for (const std::int64_t b : columns)
            term_count += static_cast<std::uint64_t>(std::max<std::int64_t>(0, std::min(a, b) + 1 - std::max<std::int64_t>(1, a + b - n)));
    TRY_STATUS(zv::work_steps(1 + rows.size() + 16 * rows.size() * columns.size() + 16 * term_count));

    std::vector<double> terms;
    terms.reserve(static_cast<std::size_t>(term_count));
    for (const std::int64_t a : rows) {
        for (const std::int64_t b : columns) {
            double c = lg(a + 1) + lg(b + 1);
            c = c + lg(n - a + 1);
            c = c + lg(n - b + 1);
            c = c - lg(n + 1);
            const std::int64_t lo = std::max<std::int64_t>(1, a + b - n);
            const std::int64_t hi = std::min(a, b) + 1;
            for (std::int64_t m = lo; m < hi; ++m) {
                double log_p = c - lg(m + 1);
                log_p = log_p - lg(a - m + 1);
                log_p = log_p - lg(b - m + 1);
                log_p = log_p - lg(((n - a) - b) + m + 1);
                const double share = whole_quotient(m, n);
                const double ratio = whole_quotient(n * m, a * b);
                const double information = share * std::log(ratio);
                terms.push_back(information * std::exp(log_p));
            }
        }
    }
    return zv::float_value(TRY(exact_sum(terms)));
}

}  // namespace ml_adjusted_mutual_information_impl

// Inputs in declared order: labels_true, labels_pred, method. Gives {"ami", "expected_mi", "mutual_information"}
// finished, or a rejection.
Result<RuntimeValue> ml_adjusted_mutual_information(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const auto [labels_true, labels_pred] = TRY(labellings::read_labellings(args[0], args[1]));

    const ContingencyCounts table = TRY(contingency_counts(labels_true, labels_pred));
    // The runtime sums of the rows and of the columns, one addition per cell
    // each.
    TRY_STATUS(zv::work_steps(2 * static_cast<std::uint64_t>(table.rows) * table.columns));
    const RuntimeValue information = zv::float_value(TRY(counts_information(table)));
    const RuntimeValue expected = TRY(ml_adjusted_mutual_information_impl::adjusted_mi_expected(table));
    const RuntimeValue h_true = zv::float_value(TRY(sizes_entropy(table.row_sums)));
    const RuntimeValue h_pred = zv::float_value(TRY(sizes_entropy(table.column_sums)));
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
