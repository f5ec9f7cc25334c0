// A figure document's text made ready for the SVG renderer: the values of
// its position, size and shape attributes made safe, and, in the dark
// theme, the figures' greys made lighter and their dark inks light.
#pragma once

#include <string>
#include <string_view>

namespace desktop {

// One left-to-right pass over every `="` of the text. The value of an
// attribute named d, x, y, r, cx, cy, x1, y1, x2, y2, rx, ry, width, height
// or points, whose name follows a space, is rewritten (d by clip_path_data,
// the others by clamp_attribute_numbers); everything else is copied. A value
// without its closing quotation mark ends the pass, the rest copied as is.
std::string sanitise_svg_attributes(std::string_view svg);

// The dark theme's swaps of the figures' colours (zv::dark_theme_swaps):
// #85828f -> #b4b1bf, then #7f7c8a -> #b9b6c4, then #8a8794 -> #a19eac, then
// the two inks of text that must stand out, then the halo under labels to the
// dark card colour, as plain text replacements over the whole document.
std::string swap_dark_greys(std::string svg);

// Both, the greys only when `dark`.
std::string prepare_svg_text(std::string_view svg, bool dark);

}  // namespace desktop
