// Small kind tests shared by equality, the ordering operators and the
// three-way comparison.
#pragma once

#include "number_kinds.hpp"

#include <zv/py/value.hpp>

#include <cstddef>

namespace zv::compare_detail {

// How deep nested containers are followed before a comparison gives up; the
// same order of depth at which Python stops with a RecursionError.
inline constexpr std::size_t kMaxNestingDepth = 1000;

using number_kinds::bool_or_int_value;
using number_kinds::is_bool_or_int;
using number_kinds::is_plain_number;
using number_kinds::plain_number_to_double;

inline bool is_exact_kind(const RuntimeValue& v) { return v.is(ValueKind::BigInt) || v.is(ValueKind::Fraction); }

template <class T>
Ordering three_way(const T& x, const T& y) {
    return x < y ? Ordering::Less : (y < x ? Ordering::Greater : Ordering::Equal);
}

}  // namespace zv::compare_detail
