// Painting a laid-out formula box with an ImGui draw list.
#pragma once

#include "ui/imgui_text_layout.hpp"

#include <zv/typeset/math_box.hpp>

#include <imgui.h>

namespace desktop {

// Paints every item of the box, translated by the origin (the left end of the
// box's baseline). Texts keep the colours they were laid out in; shapes take
// `colour`. Empty texts, and paths of no width or in a fully transparent
// colour, draw nothing.
void paint_math_box(ImDrawList& painter, ImVec2 origin, const zv::MathBox& box, ImU32 colour,
                    const ImGuiTextLayout& fonts);

}  // namespace desktop
