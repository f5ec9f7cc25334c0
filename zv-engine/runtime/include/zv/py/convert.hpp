// Numeric conversions of runtime values and the int() and float()
// constructors (Fraction() is in zv/pyfrac/fraction.hpp, included here).
#pragma once

#include <zv/base/complex_parts.hpp>
#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/pyfrac/fraction.hpp>
#include <zv/base/result.hpp>
#include <zv/sym/expr.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace zv {

// The double of a number: bools, ints and big ints (an infinite result is an
// Overflow error), floats, Fractions (a huge one gives an infinity), symbol-free
// expressions and mpf values. Anything else is a Type error.
Result<double> value_to_float(const RuntimeValue& v);
// The nearest double of a Fraction value (infinite beyond the doubles).
double fraction_to_double(const RuntimeValue& fraction);

// Maps a symbol name to its value, or to nothing when the symbol is unknown.
using SymbolLookup = std::function<std::optional<double>(const std::string&)>;

// The numeric value of an expression tree; nullopt when a symbol is unknown,
// an operation leaves its domain or any intermediate result is not finite.
std::optional<double> expr_to_float(const Expr& e, const SymbolLookup& lookup);
// The same with no symbol known.
std::optional<double> expr_to_float(const Expr& e);

// A Complex as its parts; any value value_to_float converts as (x, 0.0);
// nullopt for everything else.
std::optional<ComplexParts> value_to_complex(const RuntimeValue& v);

// Bools and ints; a big int is Unsupported, every other kind (whole floats
// included) a Type error.
Result<std::int64_t> value_to_i64(const RuntimeValue& v);

// Bools, ints, big ints and Fractions exactly; nullopt for every other kind.
std::optional<ExactRational> value_exact_rational(const RuntimeValue& v);

// The Number node of an exact number or a finite float (by its exact binary
// value); an Expr gives itself; nullopt for every other value.
std::optional<Ref<Expr>> value_to_number_node(const RuntimeValue& v);

// The exact binary value of a double; NaN is a Value error and an infinity
// an Overflow error.
Result<ExactRational> rational_from_float(double x);

// Python's int(x): truncation toward zero of numbers, base-10 reading of texts
// (at most 4300 digits), the result normalised (an Int when it fits).
Result<RuntimeValue> value_int(const RuntimeValue& v);

// Python's float(x): texts by parse_float_text, everything else by
// value_to_float.
Result<RuntimeValue> value_float(const RuntimeValue& v);

// math.copysign(a, b): the magnitude of a with the sign bit of b (a NaN's and
// a zero's sign bit included).
Result<RuntimeValue> value_copysign(const RuntimeValue& a, const RuntimeValue& b);

}  // namespace zv
