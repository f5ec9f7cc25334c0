// The model descriptor's record of one capability: what the desktop shows
// about it (title, purpose, equation, conditions, outputs) and what it puts
// into a fresh form (the worked example).
#pragma once

#include <zv/descriptor/math_node.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zv {

// One run of the equation text: 0 normal, 1 superscript, 2 subscript; any
// other style is drawn as normal text.
struct StyledRun {
    std::string text;
    std::uint8_t style = 0;
};

struct Output {
    std::string symbol;
    std::string meaning;
    std::string unit;
};

// One input of the worked example, as a user types it into the form; an
// empty unit means the input kind's own unit.
struct ExampleValue {
    std::string value;
    std::string unit;
};

struct CapData {
    std::string name;
    std::string kind;
    std::string purpose;
    std::vector<StyledRun> eq;
    std::optional<MathNode> math;
    std::vector<JsonValue> conditions;
    // One entry per condition: its formula tree, or none.
    std::vector<std::optional<MathNode>> cond_math;
    std::vector<Output> outputs;
    std::string question;
    std::optional<std::string> target;
    std::map<std::string, ExampleValue, std::less<>> example;
};

}  // namespace zv
