// The per-request maps of solve: SI values and shown texts by name, and the
// SI rows of an answer.
#include "zv/solve/solve_maps.hpp"

#include <limits>
#include <utility>

namespace zv {

void insert_si_value(ValueMap& map, std::string name, double value) {
    map.insert_or_assign(std::move(name), value);
}

std::optional<std::string> insert_text_value(InputTextMap& map, std::string name, std::string text) {
    if (const auto found = map.find(name); found != map.end()) {
        std::string replaced = std::exchange(found->second, std::move(text));
        return replaced;
    }
    map.emplace(std::move(name), std::move(text));
    return std::nullopt;
}

bool value_map_contains(const ValueMap& map, std::string_view name) { return map.find(name) != map.end(); }

std::vector<std::pair<std::string, double>> si_rows(std::span<const std::string> order, const ValueMap& map) {
    std::vector<std::pair<std::string, double>> rows;
    rows.reserve(order.size());
    for (const std::string& name : order) {
        const auto found = map.find(name);
        rows.emplace_back(name, found != map.end() ? found->second : std::numeric_limits<double>::quiet_NaN());
    }
    return rows;
}

}  // namespace zv
