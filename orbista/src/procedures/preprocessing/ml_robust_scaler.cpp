// The robust scaler on exact Fractions: medians, quartiles and the scaled
// entries are exact.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>
#include <orbista/framework/word_fractions.hpp>
#include <orbista/procedures/preprocessing/order_statistics.hpp>

#include "exact_matrix.hpp"

#include <zv/py/arith.hpp>
#include <zv/py/compare.hpp>
#include <zv/py/sort.hpp>
#include <zv/py/work_budget.hpp>

#include <zv/bignum/small_rational.hpp>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_robust_scaler_impl {

// The quantile at quarters/4 of a sorted column, interpolated as
// quantile_floor does: h = (n - 1) p, x[floor h] + (h - floor h)(x[floor h + 1] - x[floor h]).
zv::SmallRational quartile(WordFractions& w, const std::vector<zv::SmallRational>& sorted, std::int64_t quarters) {
    const auto last = static_cast<std::int64_t>(sorted.size()) - 1;
    const std::int64_t lo = last * quarters / 4;
    const std::int64_t hi = std::min(lo + 1, last);
    const zv::SmallRational offset{last * quarters % 4, 4};  // the products reduce it
    const zv::SmallRational x_lo = sorted[static_cast<std::size_t>(lo)];
    const zv::SmallRational x_hi = sorted[static_cast<std::size_t>(hi)];
    return w.add(x_lo, w.mul(offset, w.sub(x_hi, x_lo)));
}

// Medians, interquartile ranges and the scaled entries on word-sized
// fractions of the doubles, each rounded once; nullopt when a step does not
// fit, for the Fraction road.
struct WordScaling {
    std::vector<double> medians, iqr;
    std::vector<RuntimeValue> scaled_rows;
    std::uint64_t steps = 0;
};

std::optional<WordScaling> word_scaling(const RuntimeValue& rows) {
    const std::vector<std::vector<double>> columns = exact_matrix::double_columns(rows);
    const std::size_t d = columns.size();
    const std::size_t n = columns.front().size();
    WordFractions w;
    std::vector<std::vector<zv::SmallRational>> exact(d, std::vector<zv::SmallRational>(n));
    std::vector<zv::SmallRational> medians(d), iqr(d);
    WordScaling result;
    // The steps of the Fraction road: per column eight for each of three
    // quantiles and the subtraction of the range; per entry a subtraction
    // and, where the range is not zero, a division.
    result.steps = 25 * d + n * d;
    for (std::size_t j = 0; j < d && w.fits(); ++j) {
        for (std::size_t i = 0; i < n; ++i) exact[j][i] = w.of_double(columns[j][i]);
        std::vector<zv::SmallRational> sorted = exact[j];
        std::sort(sorted.begin(), sorted.end(), word_fraction_less);
        medians[j] = quartile(w, sorted, 2);
        iqr[j] = w.sub(quartile(w, sorted, 3), quartile(w, sorted, 1));
        if (iqr[j].numerator != 0) result.steps += n;
    }
    result.scaled_rows.reserve(n);
    std::vector<double> scaled_row(d);
    for (std::size_t i = 0; i < n && w.fits(); ++i) {
        for (std::size_t j = 0; j < d; ++j) {
            // A zero interquartile range leaves the column only centred.
            zv::SmallRational centred = w.sub(exact[j][i], medians[j]);
            if (iqr[j].numerator != 0) centred = w.div(centred, iqr[j]);
            scaled_row[j] = zv::small_rational_to_double(centred);
        }
        result.scaled_rows.push_back(zv::float_list_value(scaled_row));
    }
    if (!w.fits()) return std::nullopt;
    for (std::size_t j = 0; j < d; ++j) {
        result.medians.push_back(zv::small_rational_to_double(medians[j]));
        result.iqr.push_back(zv::small_rational_to_double(iqr[j]));
    }
    return result;
}

}  // namespace ml_robust_scaler_impl

// Input: X. Gives {"medians": [...], "iqr": [...], "scaled": [[...]]}.
Result<RuntimeValue> ml_robust_scaler(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 1));
    const RuntimeValue rows = TRY(read_matrix("X", args[0], 1, 1));
    if (std::optional<ml_robust_scaler_impl::WordScaling> word = ml_robust_scaler_impl::word_scaling(rows)) {
        TRY_STATUS(zv::work_steps(word->steps));
        return finalise_outputs(shortcuts::named_dict({{"medians", zv::float_list_value(word->medians)},
                                                       {"iqr", zv::float_list_value(word->iqr)},
                                                       {"scaled", zv::list_value(std::move(word->scaled_rows))}}));
    }
    const exact_matrix::ExactRows F = TRY(exact_matrix::exact_rows(rows));
    const std::size_t d = F.front().size();
    const RuntimeValue half = zv::fraction_value(zv::ExactRational(1, 2));
    const RuntimeValue upper = zv::fraction_value(zv::ExactRational(3, 4));
    const RuntimeValue lower = zv::fraction_value(zv::ExactRational(1, 4));

    std::vector<RuntimeValue> medians, iqr;
    for (std::size_t j = 0; j < d; ++j) {
        const RuntimeValue column = TRY(zv::value_sorted(zv::list_value(shortcuts::column_of(F, j)), false));
        medians.push_back(TRY(quantile_floor(column, half)));
        const RuntimeValue q3 = TRY(quantile_floor(column, upper));
        const RuntimeValue q1 = TRY(quantile_floor(column, lower));
        iqr.push_back(TRY(zv::value_sub(q3, q1)));
    }

    const RuntimeValue zero = zv::int_value(0);
    exact_matrix::ExactRows scaled(F.size());
    for (std::size_t i = 0; i < F.size(); ++i) {
        scaled[i].reserve(d);
        for (std::size_t j = 0; j < d; ++j) {
            RuntimeValue centred = TRY(zv::value_sub(F[i][j], medians[j]));
            // A zero interquartile range leaves the column only centred.
            if (!zv::values_equal(iqr[j], zero)) centred = TRY(zv::value_truediv(centred, iqr[j]));
            scaled[i].push_back(std::move(centred));
        }
    }

    return finalise_outputs(
        shortcuts::named_dict({{"medians", zv::list_value(std::move(medians))},
                               {"iqr", zv::list_value(std::move(iqr))},
                               {"scaled", zv::list_value(exact_matrix::rows_as_lists(std::move(scaled)))}}));
}

DispatchEntry ml_robust_scaler_entry() {
    return {.key = "ml_robust_scaler", .computation = &ml_robust_scaler, .inputs = {"X"}};
}

}  // namespace orbista
