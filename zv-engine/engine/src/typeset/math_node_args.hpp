// Reading the parts of a formula node without trusting its shape: a missing
// argument is null, a text argument that is not a string is the empty text.
#pragma once

#include <zv/descriptor/math_node.hpp>

#include <cstddef>
#include <string_view>

namespace zv::math_node_args {

// The kind tag, or the empty text when the value is not a node.
std::string_view tag(const MathNode& node);
// Argument i (0 is the first after the tag), or nullptr.
const MathNode* arg(const MathNode& node, std::size_t i);
// Argument i as a text; the empty text when missing or not a string.
std::string_view text_arg(const MathNode& node, std::size_t i);
// The node's arguments (everything after the tag).
std::size_t arg_count(const MathNode& node);

}  // namespace zv::math_node_args
