// The JSON form of the values a procedure computation gives back. Never fails
// and never changes its argument.
#pragma once

#include <zv/json/json.hpp>
#include <zv/py/value.hpp>

#include <cstddef>

namespace zv {

// Containers nested deeper than this become null in value_to_json, so that
// neither the conversion nor the writer recurses without bound.
inline constexpr std::size_t kJsonOutputMaxDepth = 1000;

// The JSON form of an output value. Values without a JSON form (functions,
// patterns, matches, non-finite numbers, big ints beyond 4300 digits) become
// null, and so does a list, set, tuple or dict met again inside itself or
// nested deeper than kJsonOutputMaxDepth.
JsonValue value_to_json(const RuntimeValue& v);

}  // namespace zv
