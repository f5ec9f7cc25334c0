// The two formula drawings of a capability page: the capability's formula,
// broken into lines and shrunk to the width, with its styled equation text as
// the fallback; and one condition, a bullet followed by its formula or text.
// Both run on the window's thread inside the current ImGui window and keep
// nothing between frames.
#pragma once

#include "ui/imgui_text_layout.hpp"

#include <zv/descriptor/capability_record.hpp>

#include <imgui.h>

namespace desktop {

void draw_capability_formula(const zv::CapData& cap, ImU32 formula_colour, const MathFonts& fonts);

// `formula` is a tree that has passed check_math_node, or null.
void draw_condition_formula(const zv::JsonValue& text, const zv::MathNode* formula, ImU32 formula_colour,
                            ImU32 bullet_colour, const MathFonts& fonts);

}  // namespace desktop
