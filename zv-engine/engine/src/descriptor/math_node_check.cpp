/*
 * Checks the shape of a math formula tree kept as JSON: each node is an array whose first element
 * is a string tag and whose other elements are arguments. check dispatches on the tag, tests the
 * argument count and types, recurses into sub-nodes depth first and stops at the first fault,
 * returned as a short message. check_optional lets a limit be null, and check_math_node is the
 * entry point. Recursion depth follows the nesting depth of the tree.
 */
#include <zv/descriptor/math_node.hpp>

#include <zv/base/result.hpp>

#include <cmath>
#include <string>
#include <string_view>

namespace zv {

namespace math_node_check {

// Wraps a message as the error side of a TextResult; the other helpers build their messages on top
// of it.
std::unexpected<std::string> fault(std::string message) { return std::unexpected(std::move(message)); }

std::unexpected<std::string> text_fault(std::string_view tag) { return fault(std::string(tag) + ": text"); }

std::unexpected<std::string> unknown(std::string_view tag, std::size_t arguments) {
    return fault("unknown node " + std::string(tag) + " with " + std::to_string(arguments) + " arguments");
}

// Rejects NaN and infinities as well as non-numbers.
bool is_finite_number(const JsonValue& value) {
    return value.is_number() && std::isfinite(value.number_as_double());
}

// Declared ahead because check and check_optional call each other.
TextResult<void> check(const JsonValue& node);

// A limit of a large operator: null means none.
TextResult<void> check_optional(const JsonValue& node) {
    if (node.is_null()) return {};
    return check(node);
}

TextResult<void> check(const JsonValue& node) {
    // A node must be a non-empty array starting with a string: ["x"] passes here with no
    // arguments, while [] or [1] fails with "not a node: " and its JSON text.
    if (!node.is_array() || node.items().empty() || !node.items()[0].is_string())
        return fault("not a node: " + write_json(node));
    const JsonValue::Array& items = node.items();
    const std::string& tag = items[0].as_string();
    // Counts arguments without the tag, so ["f",a,b] gives n = 2 and arg(0) is items[1].
    const std::size_t n = items.size() - 1;
    auto arg = [&](std::size_t i) -> const JsonValue& { return items[i + 1]; };

    // The only tag longer than one character: exactly three sub-nodes, checked in order.
    if (tag == "^_") {
        if (n != 3) return unknown(tag, n);
        for (std::size_t i = 0; i < 3; ++i) TRY_STATUS(check(arg(i)));
        return {};
    }
    if (tag.size() != 1) return unknown(tag, n);
    switch (tag[0]) {
    // Only the first argument is checked; ["i","x",5] passes.
    case 'i':
    case 'k':
    case 'n':
    case 'o':
    case 'p':
    case 'r':
    case 't':
        // A leaf or a row without its argument fails like one whose argument
        // has the wrong type.
        if (n < 1 || !arg(0).is_string()) return text_fault(tag);
        return {};
    case 'g':
        // Every item of the row must be a node; an empty row passes.
        if (n < 1 || !arg(0).is_array()) return fault("g: row");
        for (const JsonValue& item : arg(0).items()) TRY_STATUS(check(item));
        return {};
    case '_':
    case '^':
        if (n != 2) return unknown(tag, n);
        TRY_STATUS(check(arg(0)));
        return check(arg(1));
    case 'f':
        // A third argument (the bar flag) is not checked.
        if (n < 2) return unknown(tag, n);
        TRY_STATUS(check(arg(0)));
        return check(arg(1));
    case 'q':
        // The second argument is checked only when present, and further ones are not checked.
        if (n < 1) return unknown(tag, n);
        TRY_STATUS(check(arg(0)));
        if (n >= 2) return check(arg(1));
        return {};
    // A name text, then two limits that may each be null.
    case 'L':
        if (n != 3) return unknown(tag, n);
        if (!arg(0).is_string()) return text_fault(tag);
        TRY_STATUS(check_optional(arg(1)));
        return check_optional(arg(2));
    case 'a':
        if (n != 2) return unknown(tag, n);
        if (!arg(0).is_string()) return text_fault(tag);
        return check(arg(1));
    case 'd':
        if (n != 3) return unknown(tag, n);
        if (!arg(0).is_string() || !arg(1).is_string()) return text_fault(tag);
        return check(arg(2));
    case 's':
        // The first argument must be a finite number, so ["s", NaN] or a string fails.
        if (n < 1 || !is_finite_number(arg(0))) return fault("s: em");
        return {};
    case 'm':
        if (n < 3) return unknown(tag, n);
        if (!arg(0).is_array()) return fault("m: rows");
        // Depth first: a row's cells are checked before the next row is looked at.
        for (const JsonValue& row : arg(0).items()) {
            if (!row.is_array()) return fault("m: row");
            for (const JsonValue& cell : row.items()) TRY_STATUS(check(cell));
        }
        // The two texts are checked after every cell, so a bad cell is reported before a bad text.
        if (!arg(1).is_string() || !arg(2).is_string()) return text_fault(tag);
        return {};
    default: return unknown(tag, n);
    }
}

}  // namespace math_node_check

TextResult<void> check_math_node(const MathNode& node) { return math_node_check::check(node); }

}  // namespace zv
