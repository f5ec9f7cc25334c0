// Typed procedure inputs become runtime values for the computation.
#include <zv/native/procedure_arg.hpp>

#include <type_traits>
#include <utility>
#include <vector>

namespace zv {

// Each alternative becomes one runtime value, and the branch is picked at compile time from the
// held type. The final else takes every alternative not named above and reads it as a graph's edge
// list.
RuntimeValue value_from_arg(const ProcedureArg& arg) {
    return std::visit(
        [](const auto& a) -> RuntimeValue {
            using T = std::decay_t<decltype(a)>;
            if constexpr (std::is_same_v<T, ProcedureArg::Number>) {
                return float_value(a.value);
            } else if constexpr (std::is_same_v<T, ProcedureArg::Integer>) {
                return int_value(a.value);
            } else if constexpr (std::is_same_v<T, ProcedureArg::Text>) {
                return str_value(a.value);
            } else if constexpr (std::is_same_v<T, ProcedureArg::Boolean>) {
                return bool_value(a.value);
            } else if constexpr (std::is_same_v<T, ProcedureArg::Vector>) {
                return float_list_value(a.values);
            } else if constexpr (std::is_same_v<T, ProcedureArg::Matrix>) {
                // A matrix becomes a list whose elements are the rows, each a float list.
                std::vector<RuntimeValue> rows;
                rows.reserve(a.rows.size());
                for (const auto& row : a.rows) rows.push_back(float_list_value(row));
                return list_value(std::move(rows));
            } else {
                std::vector<RuntimeValue> edges;
                edges.reserve(a.edges.size());
                for (const GraphEdge& edge : a.edges) {
                    // Each edge becomes a tuple of its two names, plus a third float only when a
                    // weight is present. For example, a weighted edge gives ("a", "b", 2.5) and an
                    // unweighted one gives ("a", "b").
                    std::vector<RuntimeValue> parts{str_value(edge.u), str_value(edge.v)};
                    if (edge.weight) parts.push_back(float_value(*edge.weight));
                    edges.push_back(tuple_value(std::move(parts)));
                }
                return list_value(std::move(edges));
            }
        },
        arg.data);
}

}  // namespace zv
