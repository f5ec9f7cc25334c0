/*
 * Every reader treats a node as an array whose first item is the string tag and whose later items
 * are the arguments, and returns the empty text, nullptr or 0 for any other shape instead of
 * failing. For ["r", "x"], tag is "r", text_arg(0) is "x" and arg_count is 1.
 */
#include "math_node_args.hpp"

namespace zv::math_node_args {

std::string_view tag(const MathNode& node) {
    if (!node.is_array() || node.items().empty() || !node.items()[0].is_string()) return {};
    return node.items()[0].as_string();
}

const MathNode* arg(const MathNode& node, std::size_t i) {
    // Argument i is item i + 1, so a size of i + 1 or less means it is past the end.
    if (!node.is_array() || node.items().size() <= i + 1) return nullptr;
    return &node.items()[i + 1];
}

std::string_view text_arg(const MathNode& node, std::size_t i) {
    const MathNode* a = arg(node, i);
    if (a == nullptr || !a->is_string()) return {};
    return a->as_string();
}

std::size_t arg_count(const MathNode& node) {
    if (!node.is_array() || node.items().empty()) return 0;
    return node.items().size() - 1;
}

}  // namespace zv::math_node_args
