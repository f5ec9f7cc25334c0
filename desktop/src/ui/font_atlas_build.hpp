// Building the window's font atlas: every font rasterised at its own size,
// glyphs on whole pixels, each glyph's quad widened so that scaled text
// keeps its thinnest strokes.
#pragma once

#include <imgui.h>

#include <span>
#include <vector>

namespace desktop {

// One font of the atlas: TrueType faces in fallback order (each character
// comes from the first face that has it), merged at one size.
struct FontRequest {
    std::vector<std::span<const unsigned char>> faces;
    float size = 0.0f;
    const ImWchar* ranges = nullptr;  // the characters to rasterise, kept alive by the caller
};

// Replaces the atlas's fonts with one font per request, in the requests' order,
// and makes its pixels. Glyphs sit on whole pixels (no oversampling, pixel
// snapped advances): text drawn at a font's own size is drawn pixel for
// pixel. The fonts' data stays where it is (the atlas neither copies nor
// frees it).
std::vector<ImFont*> build_font_atlas(ImFontAtlas& atlas, std::span<const FontRequest> requests);

}  // namespace desktop
