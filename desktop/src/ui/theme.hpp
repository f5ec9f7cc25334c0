// Putting a theme into force in Dear ImGui: the colours, strokes and corner
// radii of its widgets and windows, and the text styles and spacing shared
// by both themes.
#pragma once

#include "core/palette.hpp"

#include <imgui.h>

namespace desktop {

// Replaces the style's colours and shapes with the theme's, then applies the
// text styles; applying a theme twice gives exactly the same style.
void apply_theme(ImGuiStyle& style, bool dark);

// The spacing of the text styles: item spacing, button padding and the
// minimum height of an interactive widget.
void apply_text_styles(ImGuiStyle& style);

// Whether the style is a dark one (its text lighter than its windows).
bool style_is_dark(const ImGuiStyle& style);

// An 8-bit colour as ImGui's float and packed colours.
ImVec4 imgui_vec4(Rgba8 colour);
ImU32 imgui_u32(Rgba8 colour);

}  // namespace desktop
