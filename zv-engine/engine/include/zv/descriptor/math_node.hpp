// Formula trees as the model descriptor writes them: plain JSON arrays whose
// first element is a kind tag ("g" row, "i" identifier, "f" fraction, ...),
// and the check that decides whether a tree may be typeset.
#pragma once

#include <zv/base/text_failure.hpp>
#include <zv/json/json.hpp>

namespace zv {

// A node of a formula tree: a JSON array [tag, arguments...].
using MathNode = JsonValue;

// Walks the tree depth first, arguments left to right, and reports the first
// fault as one message ("not a node: ...", "unknown node ^ with 1 arguments",
// "i: text", "g: row", "m: rows", "m: row", "s: em").
TextResult<void> check_math_node(const MathNode& node);

}  // namespace zv
