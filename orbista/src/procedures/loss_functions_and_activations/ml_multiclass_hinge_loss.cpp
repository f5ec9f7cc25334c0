// The multi-class hinge loss. Every score is taken at the exact rational
// value of its double, so the margins and the mean are exact until the
// outputs are finished.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_scaled.hpp>

#include "margin_terms.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/builtins.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/subscript.hpp>
#include <zv/py/work_budget.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_multiclass_hinge_loss_impl {

// Both losses on the Fractions of the scores, row by row.
Result<RuntimeValue> multiclass_hinge_fractions(const RuntimeValue& y, const std::vector<RuntimeValue>& labels,
                                                const std::vector<RuntimeValue>& rows, const RuntimeValue& K) {
    const RuntimeValue one = zv::int_value(1);
    std::vector<RuntimeValue> cs;
    std::vector<RuntimeValue> ww;
    for (std::size_t i = 0; i < labels.size(); ++i) {
        const RuntimeValue& label = labels[i];
        bool in_range = TRY(zv::value_le(zv::int_value(0), label));
        if (in_range) in_range = TRY(zv::value_lt(label, K));
        TRY_STATUS(ensure(in_range, "every label must be a column index of D (0 to K-1)"));

        const std::vector<RuntimeValue> row = shortcuts::items_of(rows[i]);
        const RuntimeValue c = TRY(to_fraction(TRY(zv::value_getitem(rows[i], label))));
        std::vector<RuntimeValue> others;
        for (std::size_t j = 0; j < row.size(); ++j) {
            if (zv::values_equal(zv::int_value(static_cast<std::int64_t>(j)), label)) continue;
            others.push_back(TRY(to_fraction(row[j])));
        }
        // Crammer-Singer: the hinge against the best wrong class.
        const RuntimeValue others_list = zv::list_value(others);
        const std::array<RuntimeValue, 1> others_argument{others_list};
        const RuntimeValue best_other = TRY(zv::value_min_max(others_argument, true));
        cs.push_back(TRY(margin_terms::margin_clipped(TRY(zv::value_add(TRY(zv::value_sub(one, c)), best_other)))));
        // Weston-Watkins: the hinges against every wrong class, summed and
        // divided by K (not K − 1).
        std::vector<RuntimeValue> hinges;
        for (const RuntimeValue& o : others) {
            hinges.push_back(TRY(margin_terms::margin_clipped(TRY(zv::value_add(TRY(zv::value_sub(one, c)), o)))));
        }
        ww.push_back(TRY(margin_terms::margin_mean(std::move(hinges), K)));
    }
    const RuntimeValue n = TRY(zv::value_len(y));
    const RuntimeValue crammer_singer = TRY(margin_terms::margin_mean(std::move(cs), n));
    const RuntimeValue weston_watkins = TRY(margin_terms::margin_mean(std::move(ww), n));
    return shortcuts::named_dict({{"crammer_singer", crammer_singer}, {"weston_watkins", weston_watkins}});
}

// The same exact values with every score an integer over one power of two:
// sum_i max(0, 1 - c_i + max_j o_ij) / n and sum_ij max(0, 1 - c_i + o_ij)
// / (K n), each rounded once, as the Fractions' means round when finished.
// Nothing when a label is not a column index (the Fractions reject it) or a
// sum leaves 128 bits. The runtime's steps are counted as the Fractions
// take them: per row two label tests, K - 2 comparisons for the best wrong
// class, three steps per hinge and a sum of K - 1 hinges and its division,
// then two sums of n and their divisions.
std::optional<RuntimeValue> multiclass_hinge_words(const std::vector<RuntimeValue>& labels,
                                                   const std::vector<RuntimeValue>& rows, std::size_t K) {
    const std::size_t n = labels.size();
    std::vector<std::size_t> columns(n);
    for (std::size_t i = 0; i < n; ++i) {
        if (!labels[i].is(zv::ValueKind::Int)) return std::nullopt;
        const std::int64_t label = labels[i].as_int();
        if (label < 0 || static_cast<std::uint64_t>(label) >= K) return std::nullopt;
        columns[i] = static_cast<std::size_t>(label);
    }
    std::vector<double> scores;
    scores.reserve(n * K);
    for (const RuntimeValue& row : rows) shortcuts::append_floats(row, scores);
    const std::optional<margin_terms::MarginWords> words = margin_terms::margin_words(scores);
    if (!words) return std::nullopt;

    __int128 cs_total = 0;
    __int128 ww_total = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t* row = words->digits.data() + i * K;
        const __int128 base = static_cast<__int128>(words->one) - row[columns[i]];
        bool first = true;
        std::int64_t best = 0;
        for (std::size_t j = 0; j < K; ++j) {
            if (j == columns[i]) continue;
            if (first || best < row[j]) best = row[j];
            first = false;
            // Each hinge is below 2^62 in magnitude; only the totals can overflow.
            const __int128 hinge = base + row[j];
            if (hinge > 0 && __builtin_add_overflow(ww_total, hinge, &ww_total)) return std::nullopt;
        }
        const __int128 hinge = base + best;
        if (hinge > 0 && __builtin_add_overflow(cs_total, hinge, &cs_total)) return std::nullopt;
    }
    const auto count = static_cast<unsigned __int128>(n);
    const double crammer_singer = word_scaled_ratio_to_double(cs_total, words->exponent, count);
    const double weston_watkins =
        word_scaled_ratio_to_double(ww_total, words->exponent, count * static_cast<unsigned __int128>(K));
    return shortcuts::named_dict(
        {{"crammer_singer", zv::float_value(crammer_singer)}, {"weston_watkins", zv::float_value(weston_watkins)}});
}

std::uint64_t multiclass_hinge_steps(std::size_t n, std::size_t K) { return 5 * K * n + 2 * n + 2; }

}  // namespace ml_multiclass_hinge_loss_impl

// Inputs: y_true (column indices), D (one row per sample, K >= 3 columns).
// Gives {"crammer_singer", "weston_watkins"}.
Result<RuntimeValue> ml_multiclass_hinge_loss(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 2));
    const RuntimeValue y = TRY(read_label_vector("y_true", args[0], 1));
    const RuntimeValue X = TRY(read_matrix("D", args[1], 1, 3));
    TRY_STATUS(require_same_length(y, X, "y_true", "the rows of D"));
    const std::vector<RuntimeValue> labels = shortcuts::items_of(y);
    const std::vector<RuntimeValue> rows = shortcuts::items_of(X);
    const RuntimeValue K = TRY(zv::value_len(rows.front()));

    const auto columns = static_cast<std::size_t>(K.as_int());
    if (std::optional<RuntimeValue> losses =
            ml_multiclass_hinge_loss_impl::multiclass_hinge_words(labels, rows, columns)) {
        TRY_STATUS(zv::work_steps(ml_multiclass_hinge_loss_impl::multiclass_hinge_steps(labels.size(), columns)));
        return finalise_outputs(*losses);
    }
    return finalise_outputs(TRY(ml_multiclass_hinge_loss_impl::multiclass_hinge_fractions(y, labels, rows, K)));
}

DispatchEntry ml_multiclass_hinge_loss_entry() {
    return {.key = "ml_multiclass_hinge_loss", .computation = &ml_multiclass_hinge_loss, .inputs = {"y_true", "D"}};
}

}  // namespace orbista
