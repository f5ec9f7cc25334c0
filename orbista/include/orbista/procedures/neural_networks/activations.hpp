// The activation kernels shared by every procedure that needs a softmax, a
// log-softmax, a sigmoid or a log-sigmoid: one implementation each, in its
// numerically careful form, so that every caller gets the same floats.
//
// The kernels check nothing and reject nothing: the first runtime operation
// that fails ends the kernel, and its error is returned unchanged. Every
// result is a Float (or a new list of Floats), also for integer arguments.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <span>

namespace orbista {

// softmax of an iterable of numbers: m = max(values) (the first of equal
// maxima; an empty iterable fails with the runtime's Value error of max()),
// e_i = exp(x_i - m) in order, s = fsum(e) (correctly rounded, at least 1),
// and a new list of e_i / s in the argument's order. The argument is never
// changed. No exponential of a positive argument is ever taken.
zv::Result<zv::RuntimeValue> softmax(const zv::RuntimeValue& values);

// log_softmax of an iterable of numbers: with m and e as in softmax and
// l = log(fsum(e)), a new list of (x_i - m) - l, formed as two subtractions
// in this order. A maximal element gives exactly -l.
zv::Result<zv::RuntimeValue> log_softmax(const zv::RuntimeValue& values);

// The logistic function of one number: 1.0 / (1.0 + exp(-x)) when 0 <= x,
// otherwise e / (1.0 + e) with e = exp(x) (also for a NaN, which gives NaN).
// Never overflows; reaches exactly 1.0 and 0.0 far out.
zv::Result<zv::RuntimeValue> sigmoid(const zv::RuntimeValue& x);

// log(sigmoid(x)) without forming the sigmoid: -log1p(exp(-x)) when 0 <= x,
// otherwise x - log1p(exp(x)). log_sigmoid(40.0) keeps its -4e-18.
zv::Result<zv::RuntimeValue> log_sigmoid(const zv::RuntimeValue& x);

// The same kernels on doubles, step for step, with the same results and
// errors as on a list of Floats (or one Float). The value kernels above take
// these paths for such arguments. `values` is not empty; `out` has its size
// (softmax_into may write over `values`, log_softmax_into reads them again
// after writing `out`, so its two buffers must differ).
zv::Status softmax_into(std::span<const double> values, std::span<double> out);
zv::Status log_softmax_into(std::span<const double> values, std::span<double> out);
zv::Result<double> sigmoid_of(double x);

}  // namespace orbista
