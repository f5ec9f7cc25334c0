// Python's == between any two runtime values, and its < and <=.
//
// Equality never fails and counts no work step; the runtime's containers do
// not hash, so dict keys, set elements and membership are all found by it.
// The ordering operators count one work step each and hand the general case
// to compare_values (zv/py/sort.hpp).
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>
#include <zv/sym/expr.hpp>

#include <optional>

namespace zv {

// a == b. Never fails, changes nothing; reads cells under shared borrows.
// Structures that contain themselves compare without unbounded recursion.
bool values_equal(const RuntimeValue& a, const RuntimeValue& b);

// Structural equality of two expression nodes.
bool expr_equal(const Expr& a, const Expr& b);

// Exact order of two real numbers where a BigInt or a Fraction takes part:
// floats by the exact value of their double, infinities beyond every finite
// number. nullopt when a NaN takes part (no order); Type "unsupported
// operand for <" for a value that is not a real number.
Result<std::optional<Ordering>> compare_exact(const RuntimeValue& a, const RuntimeValue& b);

// Both sets (or lists): every element of a equals some element of b.
bool is_subset(const RuntimeValue& a, const RuntimeValue& b);

// a < b and a <= b; one work step each, counted before the operands are read.
Result<bool> value_lt(const RuntimeValue& a, const RuntimeValue& b);
Result<bool> value_le(const RuntimeValue& a, const RuntimeValue& b);

}  // namespace zv
