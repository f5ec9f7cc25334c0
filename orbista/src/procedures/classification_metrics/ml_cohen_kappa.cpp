// Cohen's kappa: the observed count matrix of the two raters over the sorted
// classes, the weighted observed disagreement and the weighted chance
// disagreement Σ w·r_i·c_j / n, exact on integers, so that kappa is rounded
// once when the outputs are finished.
#include <orbista/framework/procedure_entries.hpp>

#include <orbista/framework/output_finishing.hpp>
#include <orbista/framework/rejection.hpp>
#include <orbista/framework/shared_readers.hpp>
#include <orbista/framework/value_shortcuts.hpp>

#include "count_fractions.hpp"
#include "label_codes.hpp"

#include <zv/py/compare.hpp>
#include <zv/py/work_budget.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace orbista {

using zv::Result;
using zv::RuntimeValue;

namespace ml_cohen_kappa_impl {

// The disagreement weight of class positions i and j for the weighting
// text, as kappa_weight gives it, and the work steps one call of
// kappa_weight counts.
struct KappaWeighting {
    enum class Kind { None, Linear, Quadratic } kind;
    std::uint64_t steps_per_call;

    std::int64_t operator()(std::size_t i, std::size_t j) const {
        const std::int64_t d = static_cast<std::int64_t>(i) - static_cast<std::int64_t>(j);
        switch (kind) {
            case Kind::None: return d == 0 ? 0 : 1;
            case Kind::Linear: return d < 0 ? -d : d;
            case Kind::Quadratic: return d * d;
        }
        return 0;
    }
};

KappaWeighting kappa_weighting(const RuntimeValue& weights) {
    if (zv::values_equal(weights, zv::str_value("none"))) return {KappaWeighting::Kind::None, 0};
    // The subtraction i - j.
    if (zv::values_equal(weights, zv::str_value("linear"))) return {KappaWeighting::Kind::Linear, 1};
    return {KappaWeighting::Kind::Quadratic, 1};
}

}  // namespace ml_cohen_kappa_impl

// Inputs: y1, y2 (labels), weights ("none", "linear" or "quadratic"). Gives
// {"kappa": float}; rejects labels that form a single class.
Result<RuntimeValue> ml_cohen_kappa(std::vector<RuntimeValue> args) {
    TRY_STATUS(shortcuts::require_arity(args, 3));
    const RuntimeValue& weights = args[2];
    const RuntimeValue y1 = TRY(read_label_vector("y1", args[0], 1));
    const RuntimeValue y2 = TRY(read_label_vector("y2", args[1], 1));
    TRY_STATUS(require_same_length(y1, y2, "y1", "y2"));

    const label_codes::LabelCodes codes = TRY(label_codes::code_by_union(y1, y2));
    const std::size_t k = codes.class_count();
    TRY_STATUS(zv::work_step());
    TRY_STATUS(ensure(2 <= k, "kappa needs at least two classes"));

    // Rows are the first rater's classes, columns the second rater's. The
    // steps counted are those of the same work on Ints: one addition per
    // pair, the k² additions of the row sums and of the column sums, and per
    // cell the weight's own steps, two for the observed and three for the
    // chance disagreement; then kappa's division and subtraction.
    const std::vector<std::vector<std::int64_t>> observed = label_codes::confusion_counts(codes);
    const ml_cohen_kappa_impl::KappaWeighting weight = ml_cohen_kappa_impl::kappa_weighting(weights);
    const auto cells = static_cast<std::uint64_t>(k) * k;
    TRY_STATUS(zv::work_steps(codes.truth.size() + cells * (7 + weight.steps_per_call) + 2));

    std::vector<std::int64_t> row_sums(k, 0);
    std::vector<std::int64_t> column_sums(k, 0);
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) {
            row_sums[i] += observed[i][j];
            column_sums[j] += observed[i][j];
        }
    }
    // kappa = 1 - D / (W / n) = (W - D·n) / W with the Ints D = Σ w·o_ij and
    // W = Σ w·r_i·c_j. Both raters hold a label of a class pair with a
    // positive weight once there are two classes, so W > 0.
    __int128 disagreement = 0;
    __int128 weighted_margins = 0;
    for (std::size_t i = 0; i < k; ++i) {
        for (std::size_t j = 0; j < k; ++j) {
            const std::int64_t w = weight(i, j);
            disagreement += static_cast<__int128>(w) * observed[i][j];
            weighted_margins += static_cast<__int128>(w) * row_sums[i] * column_sums[j];
        }
    }
    const auto n = static_cast<__int128>(codes.truth.size());
    const double kappa = count_fractions::count_ratio_to_double(weighted_margins - disagreement * n, weighted_margins);
    return finalise_outputs(shortcuts::named_dict({{"kappa", zv::float_value(kappa)}}));
}

DispatchEntry ml_cohen_kappa_entry() {
    return {.key = "ml_cohen_kappa", .computation = &ml_cohen_kappa, .inputs = {"y1", "y2", "weights"}};
}

}  // namespace orbista
