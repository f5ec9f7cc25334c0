// The window's fonts: six embedded DejaVu faces registered with Dear ImGui as
// the font families the desktop asks for by name, each with its fallbacks
// merged in, over the glyph ranges the program's texts need.
#pragma once

#include "ui/imgui_text_layout.hpp"

#include <imgui.h>

#include <string_view>

namespace desktop {

struct UiFonts {
    ImFont* proportional = nullptr;  // "sans": all ordinary interface text
    ImFont* monospace = nullptr;     // "mono", then "sans"
    ImFont* bold = nullptr;          // "bold", then "sans"
    ImFont* math = nullptr;          // "serif", then "sans"
    ImFont* math_italic = nullptr;   // "serif-it", "serif", then "sans"
    ImFont* math_bold = nullptr;     // "serif-bf", "serif", then "sans"

    // The font of a family name: "bold", "math", "math-it", "math-bf",
    // "monospace"; anything else is the proportional family.
    ImFont* family(std::string_view name) const;

    // The formula typesetter's families.
    MathFonts math_fonts() const;
};

// Replaces the atlas's fonts with the program's families and builds the
// atlas pixels (the window's renderer uploads them). The first font is the
// toolkit's default. Calling it again gives the same families.
UiFonts install_fonts(ImFontAtlas& atlas);

// An atlas of its own with the program's families and its pixels made, for
// a GUI context to share. It touches no GUI context, so it can be prepared on
// another thread while the window opens. The atlas is never freed.
struct PreparedFonts {
    ImFontAtlas* atlas = nullptr;
    UiFonts fonts;
};
PreparedFonts prepare_fonts();

// The characters the atlas holds: Latin, Greek, punctuation, arrows,
// mathematical operators and every character of the embedded catalogue and
// model descriptor. Built once, never freed (the atlas keeps a pointer).
const ImWchar* glyph_ranges();

}  // namespace desktop
