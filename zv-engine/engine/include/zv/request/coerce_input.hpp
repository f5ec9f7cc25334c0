// Typed input reading: one request value read by the type its InputSpec
// declares into the ProcedureArg a native procedure receives.
#pragma once

#include <expected>
#include <optional>
#include <string_view>

#include "zv/pack/model_pack.hpp"
#include "zv/request/input_value.hpp"
#include "zv/native/procedure_arg.hpp"
#include "zv/request/text_readers.hpp"

namespace zv {

// A message (without its final full stop) or, for a value of the wrong shape,
// none: the caller then words "{name}: expected a {type}, got {value}.".
using CoerceFailure = InputFailure;
using CoerceResult = std::expected<ProcedureArg, CoerceFailure>;

// Reads `value` by spec.type: "text", "boolean", "choice", "integer",
// "vector", "matrix" or "edges" (any other type, "number" and the empty one
// included, fails with "{symbol}: unknown input type '{type}'"). Reads only
// the InputSpec's symbol, type, choices, bounds and lengths; changes nothing.
CoerceResult coerce_input(const InputSpec& spec, const InputValue& value);

// The truth a boolean input's word stands for: "1", "yes" and "true" are
// true, "0", "no" and "false" false (exactly as written); none otherwise.
std::optional<bool> boolean_word(std::string_view word);

// The truth of a boolean input's text as typed input reading takes it: the
// text trimmed of Unicode white space, then read by boolean_word (" yes "
// is true; "True", "YES" and "1.0" give none).
std::optional<bool> read_boolean_text(std::string_view text);

}  // namespace zv
