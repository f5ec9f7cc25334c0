// The window's fonts: six embedded DejaVu faces registered with Dear ImGui as
// the font families the desktop asks for by name, each with its fallbacks
// merged in, and each rasterised at every size the window draws it at.
#pragma once

#include "ui/font_family.hpp"
#include "ui/imgui_text_layout.hpp"

#include <imgui.h>

#include <string_view>

namespace desktop {

struct UiFonts {
    FontFamily proportional;  // "sans": all ordinary interface text
    FontFamily monospace;     // "mono", then "sans"
    FontFamily bold;          // "bold", then "sans"
    FontFamily math;          // "serif", then "sans"
    FontFamily math_italic;   // "serif-it", "serif", then "sans"
    FontFamily math_bold;     // "serif-bf", "serif", then "sans"

    // The family of a name: "bold", "math", "math-it", "math-bf",
    // "monospace"; anything else is the proportional family.
    const FontFamily& family(std::string_view name) const;

    // The formula typesetter's families.
    MathFonts math_fonts() const;
};

// Replaces the atlas's fonts with the program's families and builds the
// atlas pixels (the window's renderer uploads them). The first font is the
// toolkit's default: the proportional family at the body size. Calling it
// again gives the same families.
UiFonts install_fonts(ImFontAtlas& atlas);

// An atlas of its own with the program's families and its pixels made, for
// a GUI context to share. It touches no GUI context, so it can be prepared on
// another thread while the window opens. The atlas is never freed.
struct PreparedFonts {
    ImFontAtlas* atlas = nullptr;
    UiFonts fonts;
};
PreparedFonts prepare_fonts();

}  // namespace desktop
