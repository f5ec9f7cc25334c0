// Reading the start tags of a figure's SVG in tests: an attribute's text and
// its number, as the figures write them (name="value", one space before).
#pragma once

#include <charconv>
#include <optional>
#include <string>
#include <string_view>

namespace zv_test {

// The value of attribute `name` in one start tag, if present.
inline std::optional<std::string_view> svg_attribute(std::string_view tag, std::string_view name) {
    const std::string key = " " + std::string(name) + "=\"";
    const std::size_t at = tag.find(key);
    if (at == std::string_view::npos) return std::nullopt;
    const std::size_t start = at + key.size();
    const std::size_t end = tag.find('"', start);
    if (end == std::string_view::npos) return std::nullopt;
    return tag.substr(start, end - start);
}

// The attribute read whole as a decimal number, if it is one.
inline std::optional<double> svg_number_attribute(std::string_view tag, std::string_view name) {
    const std::optional<std::string_view> text = svg_attribute(tag, name);
    if (!text) return std::nullopt;
    double value = 0.0;
    const auto [end, error] = std::from_chars(text->data(), text->data() + text->size(), value);
    if (error != std::errc() || end != text->data() + text->size()) return std::nullopt;
    return value;
}

}  // namespace zv_test
