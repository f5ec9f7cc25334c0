// The per-request maps of solve and the small text-list helpers both of its
// roads use.
#include <algorithm>
#include <limits>
#include <utility>

#include "zv/request/input_value.hpp"

namespace zv {

// Holds the helpers for per-request name maps and lists of names. Numeric values are set by
// overwriting any earlier value. Text values report the text they replace, so a caller can detect
// a name given twice.
void insert_si_value(ValueMap& map, std::string name, double value) {
    map.insert_or_assign(std::move(name), value);
}

std::optional<std::string> insert_text_value(InputTextMap& map, std::string name, std::string text) {
    if (const auto found = map.find(name); found != map.end()) {
        // Returns the old text and stores the new one in its place.
        std::string replaced = std::exchange(found->second, std::move(text));
        return replaced;
    }
    map.emplace(std::move(name), std::move(text));
    return std::nullopt;
}

bool value_map_contains(const ValueMap& map, std::string_view name) { return map.find(name) != map.end(); }

bool texts_contain(std::span<const std::string> texts, std::string_view text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::vector<std::string> texts_except(std::span<const std::string> texts, std::optional<std::string_view> left_out) {
    std::vector<std::string> kept;
    kept.reserve(texts.size());
    for (const std::string& text : texts) {
        // Every copy equal to left_out is skipped, and the kept texts stay in their original
        // order.
        if (left_out && text == *left_out) continue;
        kept.push_back(text);
    }
    return kept;
}

std::vector<std::pair<std::string, double>> si_rows(std::span<const std::string> order, const ValueMap& map) {
    std::vector<std::pair<std::string, double>> rows;
    rows.reserve(order.size());
    for (const std::string& name : order) {
        const auto found = map.find(name);
        // A name missing from the map gets a NaN row, so the rows always follow `order` one for
        // one.
        rows.emplace_back(name, found != map.end() ? found->second : std::numeric_limits<double>::quiet_NaN());
    }
    return rows;
}

}  // namespace zv
