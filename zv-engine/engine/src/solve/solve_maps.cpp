// The per-request maps of solve: shown texts by name, and the SI rows of an
// answer.
#include "zv/solve/solve_maps.hpp"

#include <limits>
#include <utility>

namespace zv {

std::optional<std::string> insert_text_value(InputTextMap& map, std::string name, std::string text) {
    if (const auto found = map.find(name); found != map.end()) {
        std::string replaced = std::exchange(found->second, std::move(text));
        return replaced;
    }
    map.emplace(std::move(name), std::move(text));
    return std::nullopt;
}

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
