// Units of information and the entropy of a probability list. Every
// information measure is computed in nats with natural logarithms and then
// divided by log_in_unit of the requested unit; no logarithm is taken in
// another base.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

namespace orbista {

// The divisor that turns a value in nats into `unit`: "nats" 1.0, "bits"
// log(2.0), "bans" log(10.0), looked up in a dict built at each call. Any other
// value fails with the runtime's Key error (not a rejection: the unit inputs
// are choices the engine has already checked).
zv::Result<zv::RuntimeValue> log_in_unit(const zv::RuntimeValue& unit);

// -sum p * log(p), in nats, over the elements of the iterable `p` that are
// greater than 0 (0 log 0 = 0; zero, negative and NaN elements are skipped),
// summed exactly rounded and then negated: [1.0], [0.0, 1.0] and [] give -0.0.
zv::Result<zv::RuntimeValue> distribution_entropy(const zv::RuntimeValue& p);

// The function value kl_in_unit(a, b) holding `divisor`: the exactly rounded
// sum over the pairs of zip(a, b) of x * log(x / y), divided by the divisor.
// Every x and y must be positive (a zero x fails with "math domain error", a
// zero y with ZeroDivision).
zv::RuntimeValue make_kl_in_unit(const zv::RuntimeValue& divisor);

// kl_in_unit called directly: the same sum over zip(a, b) divided by `divisor`.
zv::Result<zv::RuntimeValue> kl_divergence_in_unit(const zv::RuntimeValue& a, const zv::RuntimeValue& b,
                                                   const zv::RuntimeValue& divisor);

}  // namespace orbista
