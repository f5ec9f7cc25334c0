// Exact sums and dot products of the linear models, equal in value, kind and
// counted work steps to the runtime's sum() of its products, but cheaper.
//
// A sum of Fractions added one by one reduces every partial sum, and with
// the large denominators of exact binary inputs (and of exact solutions) the
// gcds of those reductions are most of the cost of a fit. Here the exact
// terms are added over a common denominator, mostly by shifts when the
// denominators differ by powers of two, and the total is reduced once.
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <span>

namespace orbista::exact_sums {

// sum(terms) from the Int 0: an Int (or a big one) when every term is an Int,
// a Fraction when any is; one work step per term. Terms of another kind
// (Floats among them) take the runtime's own sum.
zv::Result<zv::RuntimeValue> total(std::span<const zv::RuntimeValue> terms);

// sum(a_i * b_i) over the pairs of zip(a, b), as the runtime's products and
// sum give it: two work steps per pair, the product's first.
zv::Result<zv::RuntimeValue> dot(std::span<const zv::RuntimeValue> a, std::span<const zv::RuntimeValue> b);

// sum((a_i * b_i) * c_i) over the first min(len a, len b, len c) indices:
// two products and one addition per term, the products' first.
zv::Result<zv::RuntimeValue> dot3(std::span<const zv::RuntimeValue> a, std::span<const zv::RuntimeValue> b,
                                  std::span<const zv::RuntimeValue> c);

}  // namespace orbista::exact_sums
