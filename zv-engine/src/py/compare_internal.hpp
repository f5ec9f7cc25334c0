// Small kind tests shared by equality, the ordering operators and the
// three-way comparison.
#pragma once

#include <zv/py/value.hpp>

#include <cstddef>

namespace zv::compare_detail {

// How deep nested containers are followed before a comparison gives up; the
// same order of depth at which Python stops with a RecursionError.
inline constexpr std::size_t kMaxNestingDepth = 1000;

inline bool is_bool_or_int(const RuntimeValue& v) { return v.is(ValueKind::Bool) || v.is(ValueKind::Int); }

// Bool, Int or Float: the numbers whose double never fails.
inline bool is_plain_number(const RuntimeValue& v) { return is_bool_or_int(v) || v.is(ValueKind::Float); }

inline bool is_exact_kind(const RuntimeValue& v) { return v.is(ValueKind::BigInt) || v.is(ValueKind::Fraction); }

inline std::int64_t bool_or_int_value(const RuntimeValue& v) {
    return v.is(ValueKind::Bool) ? (v.as_bool() ? 1 : 0) : v.as_int();
}

// The nearest double of a plain number.
inline double plain_number_to_double(const RuntimeValue& v) {
    if (v.is(ValueKind::Float)) return v.as_float();
    return static_cast<double>(bool_or_int_value(v));
}

template <class T>
Ordering three_way(const T& x, const T& y) {
    return x < y ? Ordering::Less : (y < x ? Ordering::Greater : Ordering::Equal);
}

}  // namespace zv::compare_detail
