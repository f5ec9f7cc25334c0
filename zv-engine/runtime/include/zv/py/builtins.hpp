// Python's aggregate builtins over runtime values: sum, math.fsum, zip,
// enumerate, reversed, min, max (also with a key function), set() and the
// in-place list extension of +=, plus the small helpers the method
// dispatcher shares with them.
//
// The builtins are eager: zip, enumerate and reversed return new lists. They
// all work on a snapshot of the elements (iterate_value); only the loop
// iterator of zv/py/iteration.hpp reads a list live.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/iteration.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace zv {

// sum(iterable, start): integers stay exact of any size; once a float (or an
// mpf) takes part and every remaining element is a real number, the rest is
// added as doubles with compensation (so sum([0.1] * 10) == 1.0); any other
// mix is added pairwise by value_add (fractions, complex numbers, lists and
// texts when the start is a list or a text). The start value, 0 when absent,
// is taken over.
Result<RuntimeValue> value_sum(const RuntimeValue& iterable, std::optional<RuntimeValue> start = std::nullopt);

// math.fsum(iterable): the correctly rounded sum of the elements read as
// doubles, as a Float. A NaN element gives NaN; infinities of one sign give
// that infinity, of both signs Value "-inf + inf in fsum"; finite elements
// whose partial sums leave the double range give Overflow.
Result<RuntimeValue> value_fsum(const RuntimeValue& iterable);
// math.fsum of doubles, with value_fsum's results and errors.
Result<double> fsum_doubles(std::span<const double> xs);

// zip(*args): a List of Tuples, as many as the shortest argument has
// elements; no argument gives [].
Result<RuntimeValue> value_zip(std::span<const RuntimeValue> args);

// enumerate(iterable, start): a List of (Int start + k, element k) Tuples.
Result<RuntimeValue> value_enumerate(const RuntimeValue& iterable, std::int64_t start = 0);

// reversed(iterable): the elements in reverse order, as a new List.
Result<RuntimeValue> value_reversed(const RuntimeValue& iterable);

// min(iterable) / max(iterable) with one argument, min(a, b) / max(a, b)
// with two (more are all taken as candidates). Ties keep the earliest
// candidate. An empty iterable fails with Value "min() arg is an empty
// sequence" (or "max() ..."); no argument at all with Type.
Result<RuntimeValue> value_min_max(std::span<const RuntimeValue> args, bool is_max);

// max(iterable, key=key): the key (a Function) is called once per element, in
// order; the first of equal maxima wins. Empty: the Value error of max; a
// key that is not a Function: Type "object is not callable".
Result<RuntimeValue> value_max_by_key(const RuntimeValue& iterable, const RuntimeValue& key);

// a += b: a List extended in place by a List or Tuple (b's elements are
// copied first, so a += a doubles a) and returned as the same list; every
// other pair is value_add(a, b), a new value.
Result<RuntimeValue> value_iadd(const RuntimeValue& a, const RuntimeValue& b);

// set(iterable): the distinct elements in order of first occurrence.
Result<RuntimeValue> set_from_iterable(const RuntimeValue& iterable);

// Keeps each value that equals (values_equal) no value kept before it; the
// first occurrence wins. Quadratic in the count: the runtime does not hash.
std::vector<RuntimeValue> distinct_values(std::vector<RuntimeValue> values);

// The optional third argument of a run (an end position): absent when the
// run is shorter or the argument is None, else read by read_index.
Result<std::optional<std::int64_t>> optional_int_argument(std::span<const RuntimeValue> args);

// The integer value of a Bool, Int or BigInt, with its sign; nullopt for
// every other kind.
std::optional<BigInteger> int_sign_magnitude(const RuntimeValue& v);

// The polynomial with the given coefficients (lowest degree first) at x, by
// Horner's rule in exact rational arithmetic; no coefficient gives 0.
ExactRational poly_eval_exact(std::span<const ExactRational> coefficients, const ExactRational& x);

}  // namespace zv
