// The two halves every naive Bayes capability shares: reading and checking the
// training matrix, its labels and the query, and turning one log score per
// class into posteriors, a prediction and the finished outputs.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <span>

namespace orbista {

// The tuple (X, y, x, classes): X read as a matrix of Floats (at least one row
// and one column), y as Int labels, x as Floats, classes the distinct labels
// in ascending order. Rejections, in order: those of the matrix, label and
// vector readers for "X", "y" and "x"; "y needs one label per row of X";
// "x needs one value per column of X"; "naive Bayes needs at least two
// classes".
zv::Result<zv::RuntimeValue> naive_bayes_check(const zv::RuntimeValue& X, const zv::RuntimeValue& y,
                                               const zv::RuntimeValue& x);

// From one unnormalised log score per class (same order as classes) to the
// finished dict {"prediction", "classes", "posteriors"}: log-sum-exp
// normalisation, the first greatest score wins, and a second class whose
// posterior comes within a relative 1e-9 of the winner's is the rejection
// "two classes are tied (equal posteriors to within rounding)". Scores that
// are NaN or whose greatest is infinite (inputs of extreme magnitude) are the
// rejection "the class scores are not finite numbers (the inputs are too
// large in magnitude)".
// The scores are the doubles of the class scores (Floats as the capabilities
// give them; any other number as its nearest double).
zv::Result<zv::RuntimeValue> naive_bayes_posterior(const zv::RuntimeValue& classes, std::span<const double> scores);
zv::Result<zv::RuntimeValue> naive_bayes_posterior(const zv::RuntimeValue& classes, const zv::RuntimeValue& scores);

}  // namespace orbista
