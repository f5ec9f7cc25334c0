// The Fraction constructor and the reader of fraction text.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <string_view>

namespace zv {

// Fraction(x): a float by its exact binary value, a text by fraction_from_text,
// a bool, int, big int or Fraction by its exact value. Always a Fraction, also
// when whole.
Result<RuntimeValue> value_fraction(const RuntimeValue& x);

// Fraction(n, d): the reduced quotient of two exact rationals.
Result<RuntimeValue> value_fraction(const RuntimeValue& numerator, const RuntimeValue& denominator);

// "3/4", " -1.5e-2 ", "7", ".5", "5." and the like, as an exact rational.
// Decimal exponents beyond 100000 in magnitude are refused.
Result<ExactRational> fraction_from_text(std::string_view text);

// The limit on the magnitude of the decimal exponent of fraction text.
inline constexpr std::int64_t kFractionTextExponentLimit = 100000;

}  // namespace zv
