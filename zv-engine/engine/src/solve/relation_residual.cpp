// How well a complete set of values satisfies a relation, and the rule that
// accepts a residual.
#include <cmath>

#include "zv/formula/formula_eval.hpp"
#include "zv/solve/relation_residual.hpp"

namespace zv {
namespace relation_residual_detail {

constexpr double residual_floor = 1e-9;
// A residual within this many times its own rounding bound is rounding noise.
constexpr double residual_bound_factor = 4.0;

}  // namespace relation_residual_detail

std::optional<RelationResidual> relation_residual(const Relation& relation, const ValueMap& values) {
    double sum_re = 0.0;
    double sum_im = 0.0;
    double moduli = 0.0;
    double bounds = 0.0;
    for (const FormulaExpr& term : relation.residual_terms) {
        const auto value = eval_formula_bounded(term, values);
        if (!value || !std::isfinite(value->re) || !std::isfinite(value->im)) return std::nullopt;
        sum_re += value->re;
        sum_im += value->im;
        moduli += std::hypot(value->re, value->im);
        bounds += value->err;
    }
    // Terms that only set the scale against which the residual is measured.
    double scale_terms = 0.0;
    for (const FormulaExpr& term : relation.residual_bounded) {
        const auto value = eval_formula(term, values);
        if (!value || !std::isfinite(value->re) || !std::isfinite(value->im)) return std::nullopt;
        scale_terms += std::hypot(value->re, value->im);
    }
    const double scale = std::fmax(moduli, scale_terms);
    if (scale > 0.0) return RelationResidual{std::hypot(sum_re, sum_im) / scale, bounds / scale};
    return RelationResidual{0.0, 0.0};
}

bool residual_is_acceptable(const RelationResidual& residual) {
    using namespace relation_residual_detail;
    return residual.residual <= residual_floor || residual.residual <= residual_bound_factor * residual.bound;
}

}  // namespace zv
