// Kind tests and direct reads of the plain numbers, shared by the arithmetic
// operators, equality and the comparisons.
#pragma once

#include <zv/py/value.hpp>

#include <cstdint>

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

}  // namespace zv::number_kinds
