// Conversions between runtime values and the typed records at the edge of a
// procedure computation. Neither fails nor changes its argument.
#pragma once

#include <zv/engine/procedure_arg.hpp>
#include <zv/json/json.hpp>
#include <zv/py/value.hpp>

#include <cstddef>

namespace zv {

// A fresh runtime value for one procedure input: Number -> Float, Integer ->
// Int, Text -> Str, Boolean -> Bool, Vector -> list of Floats, Matrix -> list
// of such lists, Edges -> list of (u, v) or (u, v, weight) tuples.
RuntimeValue value_from_arg(const ProcedureArg& arg);

// Containers nested deeper than this become null in value_to_json, so that
// neither the conversion nor the writer recurses without bound.
inline constexpr std::size_t kJsonOutputMaxDepth = 1000;

// The JSON form of an output value. Values without a JSON form (functions,
// patterns, matches, non-finite numbers, big ints beyond 4300 digits) become
// null, and so does a list, set, tuple or dict met again inside itself or
// nested deeper than kJsonOutputMaxDepth.
JsonValue value_to_json(const RuntimeValue& v);

}  // namespace zv
