// An input as a native procedure receives it, after typed reading.
#pragma once

#include <zv/py/value.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace zv {

struct GraphEdge {
    std::string u;
    std::string v;
    std::optional<double> weight;
};

// The seven variants, in this order: Number, Integer, Text (also a choice),
// Boolean, Vector, Matrix, Edges. Every double in it is finite.
struct ProcedureArg {
    struct Number { double value; };
    struct Integer { std::int64_t value; };
    struct Text { std::string value; };
    struct Boolean { bool value; };
    struct Vector { std::vector<double> values; };
    struct Matrix { std::vector<std::vector<double>> rows; };
    struct Edges { std::vector<GraphEdge> edges; };

    std::variant<Number, Integer, Text, Boolean, Vector, Matrix, Edges> data;
};

// A fresh runtime value for one procedure input: Number -> Float, Integer ->
// Int, Text -> Str, Boolean -> Bool, Vector -> list of Floats, Matrix -> list
// of such lists, Edges -> list of (u, v) or (u, v, weight) tuples.
RuntimeValue value_from_arg(const ProcedureArg& arg);

}  // namespace zv
