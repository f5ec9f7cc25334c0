/*
 * Reads "#rrggbb" colours, swaps light-theme colours for dark ones by text replacement, and
 * computes relative luminance and contrast ratios. with_dark_theme_colours applies each swap pair
 * in table order to any text; themed_colour runs a single colour through it before parsing.
 * blend_over mixes a colour with an opacity over a background, so contrast can be measured on what
 * is actually seen.
 */
#include "zv/figures/theme_colours.hpp"

#include <array>
#include <cmath>

namespace zv::theme_colours {

// Matching is exact and case-sensitive, so a colour written in other case is left as is; pairs
// apply in this order, so a later pair also sees the dark values earlier ones wrote.
constexpr std::array<DarkThemeSwap, 6> swaps = {{
    {"#85828f", "#b4b1bf"},
    {"#7f7c8a", "#b9b6c4"},
    {"#8a8794", "#a19eac"},
    {text_ink, "#e8e6ef"},
    {black_ink, "#ffffff"},
    {card_halo, "#1d1c25"},
}};

std::optional<int> hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return std::nullopt;
}

std::optional<double> hex_channel(std::string_view two) {
    const std::optional<int> high = hex_digit(two[0]);
    const std::optional<int> low = hex_digit(two[1]);
    if (!high || !low) return std::nullopt;
    return static_cast<double>(*high * 16 + *low);
}

// An sRGB channel of 0 to 255 as linear light of 0 to 1.
double linear_channel(double channel) {
    const double c = channel / 255.0;
    // The sRGB transfer curve: linear below 0.04045 (10.3 of 255), a 2.4 power above it.
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

void replace_all(std::string& text, std::string_view from, std::string_view to) {
    std::string out;
    out.reserve(text.size());
    std::size_t start = 0;
    // Matches are replaced left to right without overlap: "aa" in "aaa" is replaced once.
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out += to;
        start = at + from.size();
    }
    out.append(text, start);
    text = std::move(out);
}

}  // namespace zv::theme_colours

namespace zv {

std::optional<SrgbColour> read_hex_colour(std::string_view text) {
    // Only the seven-character form is read; "#fff" and names such as "red" give none.
    if (text.size() != 7 || text[0] != '#') return std::nullopt;
    const std::optional<double> red = theme_colours::hex_channel(text.substr(1, 2));
    const std::optional<double> green = theme_colours::hex_channel(text.substr(3, 2));
    const std::optional<double> blue = theme_colours::hex_channel(text.substr(5, 2));
    if (!red || !green || !blue) return std::nullopt;
    return SrgbColour{*red, *green, *blue};
}

SrgbColour figure_background(bool dark) {
    return dark ? SrgbColour{0x1d, 0x1c, 0x25} : SrgbColour{0xff, 0xff, 0xff};
}

std::span<const DarkThemeSwap> dark_theme_swaps() { return theme_colours::swaps; }

std::string with_dark_theme_colours(std::string text) {
    for (const DarkThemeSwap& swap : theme_colours::swaps) theme_colours::replace_all(text, swap.light, swap.dark);
    return text;
}

std::optional<SrgbColour> themed_colour(std::string_view colour, bool dark) {
    return read_hex_colour(dark ? with_dark_theme_colours(std::string(colour)) : colour);
}

SrgbColour blend_over(SrgbColour fill, double opacity, SrgbColour background) {
    // Opacity 1 gives the fill, 0 the background; it is not clamped.
    const auto mix = [opacity](double f, double b) { return opacity * f + (1.0 - opacity) * b; };
    return {mix(fill.red, background.red), mix(fill.green, background.green), mix(fill.blue, background.blue)};
}

double relative_luminance(SrgbColour colour) {
    return 0.2126 * theme_colours::linear_channel(colour.red) + 0.7152 * theme_colours::linear_channel(colour.green) +
           0.0722 * theme_colours::linear_channel(colour.blue);
}

double contrast_ratio(SrgbColour a, SrgbColour b) {
    const double la = relative_luminance(a);
    const double lb = relative_luminance(b);
    // Argument order does not matter; white on black gives (1 + 0.05) / (0 + 0.05) = 21.
    return (std::fmax(la, lb) + 0.05) / (std::fmin(la, lb) + 0.05);
}

}  // namespace zv
