// The repr and str texts of runtime values, and the number and string texts
// that messages use directly.
#pragma once

#include <zv/bignum/bignum.hpp>
#include <zv/num/number_text.hpp>
#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace zv {

inline constexpr int kIntMaxStrDigits = 4300;

std::string value_repr(const RuntimeValue& v);
std::string value_str(const RuntimeValue& v);
std::string int_to_text(std::int64_t n);
// Decimal text under the 4300-digit limit, else a Value error.
Result<std::string> int_text_limited(const BigInteger& n);
std::string str_repr(std::string_view text);
std::string complex_repr(double re, double im);
std::vector<std::string> repr_elements(std::span<const RuntimeValue> values);
// "Fraction(n, d)" and the str form "n/d" (or "n" when whole).
std::string fraction_repr(const ExactRational& q);
std::string fraction_str(const ExactRational& q);

}  // namespace zv
