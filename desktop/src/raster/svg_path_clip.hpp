// Path data of figure documents made safe for the SVG renderer: a plain
// polyline with coordinates far outside the picture is clipped to a box
// around it, so that a curve shooting off to 1e9 still draws the part that
// can be seen; any other path gets the attribute number rule.
#pragma once

#include <string>
#include <string_view>

namespace desktop {

// The clip box: the 520 x 340 view widened by 4000 on every side.
struct SvgClipBox {
    double left = -4000.0;
    double top = -4000.0;
    double right = 4520.0;
    double bottom = 4340.0;
};

// A "d" value: unchanged when it is a plain polyline ("M" and "L" commands
// only, coordinate pairs, finite numbers) whose numbers all lie within 3000
// in magnitude; clipped to the box and written anew when it is a plain
// polyline with larger numbers ("M0,0" when nothing of it is inside);
// otherwise passed through clamp_attribute_numbers.
std::string clip_path_data(std::string_view d);

}  // namespace desktop
