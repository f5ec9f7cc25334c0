// Questions about a formula's value that plain evaluation cannot answer alone:
// its decimal magnitude even where the value overflows, its sign, whether the
// value or its magnitude is certain given the error bounds, whether a log1p
// occurs in it, and the sums of a list of terms at a trial value of a symbol.
// None of them fails: an evaluation failure inside makes the answer "not
// known" (nullopt or false) and its message is dropped.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "zv/formula/formula_expr.hpp"
#include "zv/formula/symbol_values.hpp"

namespace zv {

// log10 of the modulus of the evaluated value; nullopt when evaluation fails,
// a part is not finite, or the modulus is 0.
std::optional<double> log10_magnitude(const FormulaExpr& expr, const ValueMap& values);

// The decimal logarithm of |value| judged by the structure of the tree, so that
// a value beyond the double range still has one (10^400 gives 400).
std::optional<double> magnitude_estimate(const FormulaExpr& expr, const ValueMap& values);

// Whether the bounded value is known to within half its modulus (or is an
// exact zero).
bool value_is_certain(const FormulaExpr& expr, const ValueMap& values);

// Whether the decimal magnitude of the value is known, to half a decade or to
// 1e-9 of the exponent itself.
bool magnitude_is_determined(const FormulaExpr& expr, const ValueMap& values);

// +1.0 or -1.0, the sign of the value judged by the structure of the tree;
// nullopt when it cannot be told.
std::optional<double> sign_of_formula(const FormulaExpr& expr, const ValueMap& values);

// Whether a call of log1p occurs anywhere in the tree.
bool contains_log1p(const FormulaExpr& expr);

// The sums of a list of terms evaluated with error bounds.
struct TermSums {
    double value = 0.0;  // sum of the terms' real parts, in list order
    double err = 0.0;    // sum of the terms' error bounds, in list order
};

// The terms evaluated on a copy of `values` with `name` bound to x. nullopt
// when a term fails, has a real part that is not finite or an imaginary part
// other than exactly 0. An empty list gives (0, 0).
std::optional<TermSums> eval_terms_at(std::span<const FormulaExpr> terms, const ValueMap& values,
                                      std::string_view name, double x);

}  // namespace zv
