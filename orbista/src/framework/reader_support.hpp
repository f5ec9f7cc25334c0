// Small tests shared by the input readers (private to the framework).
#pragma once

#include <zv/py/value.hpp>
#include <zv/base/result.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace orbista::reader_support {

// A List or a Tuple.
inline bool is_sequence(const zv::RuntimeValue& value) {
    return value.is(zv::ValueKind::List) || value.is(zv::ValueKind::Tuple);
}

// The number test: an Int, a BigInt or a Float that is finite. A BigInt beyond
// the range of doubles fails with the runtime's Overflow error.
zv::Result<bool> passes_number_test(const zv::RuntimeValue& value);

// A new List of the same elements when `values` is a List or Tuple whose
// elements are all finite Floats (what the number readers give for it, as
// float() of each element); nullopt for anything else, which then takes the
// readers' general road.
std::optional<zv::RuntimeValue> finite_float_list(const zv::RuntimeValue& values);

// A sequence holding at least `count` elements.
zv::Result<bool> has_at_least(const zv::RuntimeValue& values, std::int64_t count);

// The decimal digits of a count, as messages write it.
std::string count_text(std::int64_t count);

}  // namespace orbista::reader_support
