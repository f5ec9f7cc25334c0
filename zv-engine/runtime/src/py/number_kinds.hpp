// Kind tests and direct reads of the plain numbers, shared by the arithmetic
// operators, equality and the comparisons.
#pragma once

#include <zv/bignum/small_rational.hpp>
#include <zv/py/value.hpp>

#include <cstdint>
#include <optional>

namespace zv::number_kinds {

// Bool or Int: the operands of the 64-bit paths.
inline bool is_bool_or_int(const RuntimeValue& v) { return v.is(ValueKind::Bool) || v.is(ValueKind::Int); }

// The 64-bit value of a Bool or Int (a Bool's payload is not an integer).
inline std::int64_t bool_or_int_value(const RuntimeValue& v) {
    return v.is(ValueKind::Bool) ? (v.as_bool() ? 1 : 0) : v.as_int();
}

// Bool, Int or Float: the numbers whose double never fails.
inline bool is_plain_number(const RuntimeValue& v) { return is_bool_or_int(v) || v.is(ValueKind::Float); }

// The nearest double of a plain number.
inline double plain_number_to_double(const RuntimeValue& v) {
    if (v.is(ValueKind::Float)) return v.as_float();
    return static_cast<double>(bool_or_int_value(v));
}

// Whether a Float takes the word-sized exact path: comparisons order a Float
// by its exact value, arithmetic with a Fraction turns it into a double first.
enum class ExactFloat : bool { Excluded, Included };

// The exact value of a Fraction with word-sized parts or an Int (and of a
// Float whose exact value is word-sized, when included); nullopt otherwise.
inline std::optional<SmallRational> small_exact(const RuntimeValue& v, ExactFloat floats) {
    if (const SmallRational* q = v.small_fraction()) return *q;
    if (v.is(ValueKind::Int)) return SmallRational{v.as_int(), 1};
    if (floats == ExactFloat::Included && v.is(ValueKind::Float)) return small_rational_from_double(v.as_float());
    return std::nullopt;
}

}  // namespace zv::number_kinds
