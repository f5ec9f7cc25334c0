// The colours a figure is seen in. The window shows every figure on the card
// colour of its theme, and for the dark theme it swaps a few colours of the
// document's text before rendering. Both facts live here, below the desktop,
// so that a figure can choose colours that stay readable in both themes and
// the desktop swaps exactly what the figure chose for.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace zv {

// A colour in sRGB, each channel from 0 to 255; a blend keeps its fractions.
struct SrgbColour {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
};

// "#rrggbb" in either case; none for any other text.
std::optional<SrgbColour> read_hex_colour(std::string_view text);

// The card colour the window shows figures on: #ffffff in the light theme,
// #1d1c25 in the dark one.
SrgbColour figure_background(bool dark);

// Two inks for text that must stand out on any background a figure draws,
// each swapped for its dark-theme counterpart: the window's own text colour
// (#e8e6ef in the dark theme) and near-black (white in the dark theme).
inline constexpr std::string_view text_ink = "#1d1b26";
inline constexpr std::string_view black_ink = "#0d0c12";

// The halo drawn under a label where lines may cross it: the light theme's
// card colour, spelt in capitals so that it is no other colour a figure
// writes and the dark theme swaps it, and only it, for the dark card colour.
inline constexpr std::string_view card_halo = "#FFFFFF";

// One swap of the dark theme: every occurrence of the text `light` in the
// document becomes `dark`.
struct DarkThemeSwap {
    std::string_view light;
    std::string_view dark;
};

// In the order they run: the three greys of the style sheet (#85828f,
// #7f7c8a, #8a8794, which the eight-digit colours beginning with them
// follow), then the two inks, then the halo.
std::span<const DarkThemeSwap> dark_theme_swaps();

// The text with every swap made in turn, as plain replacements.
std::string with_dark_theme_colours(std::string text);

// A "#rrggbb" colour as the window shows it in the theme (swapped in the
// dark one); none when it does not read as a colour.
std::optional<SrgbColour> themed_colour(std::string_view colour, bool dark);

// `fill` at `opacity` (0 to 1) over `background`, channel by channel, as the
// renderer and the window blend: opacity x fill + (1 - opacity) x background.
SrgbColour blend_over(SrgbColour fill, double opacity, SrgbColour background);

// The relative luminance and the contrast ratio (1 to 21) of WCAG 2.
double relative_luminance(SrgbColour colour);
double contrast_ratio(SrgbColour a, SrgbColour b);

// The least contrast a figure's text keeps with what it is written on.
inline constexpr double least_text_contrast = 4.5;

}  // namespace zv
