// Solving a relation for its target: every form of the target is evaluated,
// the candidate polished against the relation's residual, checked for its
// sign and its residual, and kept when it is new. What no form could give is
// explained by the flags the forms left behind.
#include "zv/solve/solve_for_target.hpp"

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>

#include "zv/formula/formula_eval.hpp"
#include "zv/formula/magnitude.hpp"
#include "zv/solve/relation_residual.hpp"
#include "zv/solve/symbol_sign.hpp"

namespace zv {
namespace solve_for_target_detail {

constexpr double infinity = std::numeric_limits<double>::infinity();
constexpr double smallest_normal = 2.2250738585072014e-308;
// Candidates whose imaginary part is larger than this, relative to the real
// part (absolute below 1), are complex and no value of the target.
constexpr double realness_tolerance = 1e-9;
// Beyond this many decades the value does not fit a double.
constexpr double representable_decades = 307.0;
// Two candidates this close (relative; absolute below 1) are one value.
constexpr double duplicate_tolerance = 1e-6;

// Newton polishing: a few small steps, never far from the form's value, so a
// polish can only refine the digits the form already gives.
constexpr int newton_max_steps = 6;
constexpr double newton_max_move = 1e-3;
constexpr double newton_difference_step = 1e-7;
constexpr double newton_floor = 1e-300;

bool is_finite_pair(const ComplexParts& z) { return std::isfinite(z.re) && std::isfinite(z.im); }

double modulus(double re, double im) { return std::hypot(re, im); }

// The formula a form is computed with (its main form, alternative or a
// variant) and the value it gave.
struct Choice {
    const FormulaExpr* expr = nullptr;
    ComplexParts pair;
};

// Everything the forms leave behind for the decision.
class TargetSearch {
public:
    TargetSearch(const Relation& relation, std::string_view target, std::string_view sign, const ValueMap& values)
        : relation_(relation), target_(target), sign_(sign), values_(values) {}

    void try_form(const RelationForm& form);
    TargetResult decide() &&;

private:
    // The first of the main form and the variants whose magnitude is determined.
    const FormulaExpr* first_determined(const RelationForm& form) const;
    // For a form whose value is not finite: overflow, impossible sign or cancellation.
    void analyse_magnitude(const RelationForm& form);
    void prefer_variants(const RelationForm& form, Choice& choice) const;
    // True when an exact zero settles the form (a flag is set and it is dropped).
    bool settle_exact_zero(const RelationForm& form, const Choice& choice);
    // The polished candidate and its Newton bound (infinite when not polished).
    std::pair<double, double> polish(double candidate) const;
    void admit(double candidate, double bound);

    const Relation& relation_;
    std::string target_;
    std::string_view sign_;
    const ValueMap& values_;

    std::vector<TargetSolution> candidates_;
    std::vector<double> impossible_;
    std::optional<double> out_of_range_;
    std::optional<std::pair<double, double>> impossible_magnitude_;  // (sign, decades)
    bool cancellation_ = false;
};

const FormulaExpr* TargetSearch::first_determined(const RelationForm& form) const {
    if (magnitude_is_determined(form.form, values_)) return &form.form;
    for (const FormulaExpr& variant : form.variants)
        if (magnitude_is_determined(variant, values_)) return &variant;
    return nullptr;
}

void TargetSearch::analyse_magnitude(const RelationForm& form) {
    const FormulaExpr* determined = first_determined(form);
    if (determined == nullptr) {
        if (contains_log1p(form.form)) cancellation_ = true;
        return;
    }
    const auto decades = magnitude_estimate(*determined, values_);
    // A NaN estimate tells nothing, like a missing one.
    if (!decades || !(*decades > representable_decades)) return;
    const auto sign = sign_of_formula(*determined, values_);
    if (!sign) {
        cancellation_ = true;
    } else if (violates_sign(*sign, sign_)) {
        impossible_magnitude_ = std::pair{*sign, *decades};
    } else {
        out_of_range_ = *decades;
    }
}

void TargetSearch::prefer_variants(const RelationForm& form, Choice& choice) const {
    // A variant takes over when it carries a smaller relative error bound.
    for (const FormulaExpr& variant : form.variants) {
        const auto own = eval_formula_bounded(variant, values_);
        const auto current = eval_formula_bounded(*choice.expr, values_);
        if (!own || !current) continue;
        const double current_modulus = modulus(choice.pair.re, choice.pair.im);
        const double current_ratio = current_modulus == 0.0 ? infinity : current->err / current_modulus;
        if (!std::isfinite(own->re) || !std::isfinite(own->im)) continue;
        const double own_modulus = modulus(own->re, own->im);
        if (!(own_modulus > 0.0)) continue;
        if (own->err / own_modulus < current_ratio) {
            choice.expr = &variant;
            choice.pair = ComplexParts{own->re, own->im};
        }
    }
}

bool TargetSearch::settle_exact_zero(const RelationForm& form, const Choice& choice) {
    const bool positive = sign_ == "positive";
    if (!magnitude_is_determined(*choice.expr, values_) && contains_log1p(*choice.expr)) {
        // A log1p that rounded to zero: either a true underflow or cancellation.
        if (first_determined(form) == nullptr) {
            cancellation_ = true;
            return true;
        }
        if (!positive) return false;
        const auto decades = magnitude_estimate(form.form, values_);
        if (decades && *decades < -representable_decades) {
            out_of_range_ = *decades;
        } else {
            cancellation_ = true;
        }
        return true;
    }
    if (positive) {
        const auto decades = magnitude_estimate(*choice.expr, values_);
        if (decades && *decades < -representable_decades) {
            out_of_range_ = *decades;
            return true;
        }
    }
    return false;
}

std::pair<double, double> TargetSearch::polish(double candidate) const {
    const auto residual_at = [&](double x) { return eval_terms_at(relation_.residual_terms, values_, target_, x); };
    const auto start = residual_at(candidate);
    if (!start) return {candidate, infinity};

    double x = candidate;
    double r0 = start->value;
    double b0 = start->err;
    double slope = std::numeric_limits<double>::quiet_NaN();
    for (int step = 0; step < newton_max_steps; ++step) {
        const double h = std::max(std::fabs(x), newton_floor) * newton_difference_step;
        const auto above = residual_at(x + h);
        const auto below = residual_at(x - h);
        // A residual that cannot be evaluated near the candidate leaves it as
        // the form gave it, with the form's own bound.
        if (!above || !below) return {candidate, infinity};
        slope = (above->value - below->value) / (2.0 * h);
        if (r0 == 0.0 || 2.0 * b0 >= std::fabs(r0) || slope == 0.0 || !std::isfinite(slope)) break;
        const double next = x - r0 / slope;
        if (!std::isfinite(next) || std::fabs(next - x) > newton_max_move * std::max(std::fabs(x), newton_floor)) break;
        const auto at_next = residual_at(next);
        if (!at_next) return {candidate, infinity};
        if (std::fabs(at_next->value) >= std::fabs(r0)) break;
        x = next;
        r0 = at_next->value;
        b0 = at_next->err;
    }
    const double bound =
        (std::isfinite(slope) && slope != 0.0) ? (b0 + std::fabs(r0)) / std::fabs(slope) : infinity;
    return {x, bound};
}

void TargetSearch::admit(double candidate, double bound) {
    if (violates_sign(candidate, sign_)) {
        impossible_.push_back(candidate);
        return;
    }
    ValueMap trial = values_;
    insert_si_value(trial, target_, candidate);
    const auto residual = relation_residual(relation_, trial);
    if (!residual || !residual_is_acceptable(*residual)) return;
    for (const TargetSolution& found : candidates_)
        if (std::fabs(candidate - found.value) <= duplicate_tolerance * std::max(std::fabs(found.value), 1.0)) return;
    candidates_.push_back(TargetSolution{candidate, bound});
}

void TargetSearch::try_form(const RelationForm& form) {
    const auto main = eval_formula(form.form, values_);
    if (!main) return;
    Choice choice{&form.form, *main};

    if (!is_finite_pair(choice.pair)) {
        const FormulaExpr* finite_variant = nullptr;
        ComplexParts variant_pair;
        for (const FormulaExpr& variant : form.variants) {
            const auto value = eval_formula(variant, values_);
            if (value && is_finite_pair(*value)) {
                finite_variant = &variant;
                variant_pair = *value;
                break;
            }
        }
        std::optional<ComplexParts> alt_pair;
        if (form.alt) {
            const auto value = eval_formula(*form.alt, values_);
            if (value && is_finite_pair(*value)) alt_pair = *value;
        }
        if (alt_pair) {
            choice = Choice{&*form.alt, *alt_pair};
        } else if (finite_variant != nullptr) {
            choice = Choice{finite_variant, variant_pair};
        } else {
            analyse_magnitude(form);
            return;
        }
    }

    prefer_variants(form, choice);

    if (!magnitude_is_determined(*choice.expr, values_)) {
        for (const FormulaExpr& variant : form.variants) {
            if (!magnitude_is_determined(variant, values_)) continue;
            const auto value = eval_formula(variant, values_);
            if (value && is_finite_pair(*value)) {
                choice = Choice{&variant, *value};
                break;
            }
        }
    }

    const double re = choice.pair.re;
    const double im = choice.pair.im;
    if (im == 0.0 && std::isfinite(re) && re != 0.0 && std::fabs(re) < smallest_normal) {
        out_of_range_ = std::log10(std::fabs(re));
        return;
    }
    if (re == 0.0 && im == 0.0 && settle_exact_zero(form, choice)) return;
    if (std::fabs(im) > realness_tolerance * std::max(std::fabs(re), 1.0)) return;

    double candidate = re;
    const auto bounded = eval_formula_bounded(*choice.expr, values_);
    const double choice_err = bounded ? bounded->err : infinity;
    double newton_bound = infinity;
    if (bounded && bounded->re != 0.0 && bounded->err >= std::fabs(bounded->re)) {
        // Not one digit is certain: the value is indistinguishable from zero.
        candidate = 0.0;
    } else if (candidate != 0.0) {
        std::tie(candidate, newton_bound) = polish(candidate);
    }
    // fmin: a NaN bound from either side must not hide the other one.
    admit(candidate, std::fmin(choice_err, newton_bound));
}

TargetResult TargetSearch::decide() && {
    if (candidates_.size() == 1) {
        const TargetSolution only = candidates_.front();
        if (std::isfinite(only.bound) && only.bound >= std::fabs(only.value)) {
            if (sign_ == "positive")
                return std::unexpected(TargetFailure{TargetFailure::ImpossibleValue{target_, {0.0}}});
            return TargetSolution{0.0, only.bound};
        }
        return only;
    }
    if (candidates_.size() > 1) {
        std::vector<double> values;
        values.reserve(candidates_.size());
        for (const TargetSolution& found : candidates_) values.push_back(found.value);
        return std::unexpected(TargetFailure{TargetFailure::SeveralValues{target_, std::move(values)}});
    }
    if (out_of_range_) return std::unexpected(TargetFailure{TargetFailure::OutOfRange{*out_of_range_, target_}});
    if (impossible_magnitude_)
        return std::unexpected(TargetFailure{
            TargetFailure::ImpossibleMagnitude{impossible_magnitude_->first, impossible_magnitude_->second, target_}});
    if (cancellation_) return std::unexpected(TargetFailure{TargetFailure::Cancellation{target_}});
    if (!impossible_.empty())
        return std::unexpected(TargetFailure{TargetFailure::ImpossibleValue{target_, std::move(impossible_)}});
    return std::unexpected(TargetFailure{TargetFailure::NoRealValue{target_}});
}

}  // namespace solve_for_target_detail

TargetResult solve_for_target(const Relation& relation, std::string_view target, const ValueMap& values) {
    if (!values.empty()) {
        for (const RelationSymbol& symbol : relation.symbols) {
            const auto known = values.find(symbol.name);
            if (known != values.end() && violates_sign(known->second, symbol.sign))
                return std::unexpected(TargetFailure{TargetFailure::SignViolated{known->second, symbol.name}});
        }
    }

    std::string_view sign = "any";
    for (const RelationSymbol& symbol : relation.symbols) {
        if (symbol.name == target) {
            sign = symbol.sign;
            break;
        }
    }

    const auto forms = relation.forms.find(target);
    if (forms == relation.forms.end() || forms->second.empty())
        return std::unexpected(TargetFailure{TargetFailure::NoRealValue{std::string(target)}});

    solve_for_target_detail::TargetSearch search(relation, target, sign, values);
    for (const RelationForm& form : forms->second) search.try_form(form);
    return std::move(search).decide();
}

}  // namespace zv
