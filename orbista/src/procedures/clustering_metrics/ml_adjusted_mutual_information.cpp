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

// The true quotient of two whole numbers of at most 2^63, correctly rounded:
// a division of doubles while both are exact as doubles.
double adjusted_mi_quotient(std::int64_t numerator, std::int64_t denominator) {
    constexpr std::int64_t kExact = std::int64_t{1} << 53;
    if (numerator <= kExact && denominator <= kExact)
        return static_cast<double>(numerator) / static_cast<double>(denominator);
    return zv::rational_to_double(zv::rational_from_ints(numerator, static_cast<std::uint64_t>(denominator)));
}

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
Result<RuntimeValue> adjusted_mi_expected(const AdjustedMiMarginals& sums, const RuntimeValue& n_items) {
    const std::int64_t n = TRY(zv::value_to_i64(n_items));
    std::vector<std::int64_t> rows;
    std::vector<std::int64_t> columns;
    for (const RuntimeValue& a : sums.rows) rows.push_back(TRY(zv::value_to_i64(a)));
    for (const RuntimeValue& b : sums.columns) columns.push_back(TRY(zv::value_to_i64(b)));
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
                const double share = adjusted_mi_quotient(m, n);
                const double ratio = adjusted_mi_quotient(n * m, a * b);
                const double information = share * std::log(ratio);
                terms.push_back(information * std::exp(log_p));
            }
        }
    }
    return zv::float_value(TRY(zv::fsum_doubles(terms)));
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
