// The formula typesetter's text layout over Dear ImGui fonts, and the colour
// conversions between the typesetter and ImGui.
#pragma once

#include "ui/font_family.hpp"

#include <zv/typeset/text_layout.hpp>

#include <imgui.h>

#include <string_view>

namespace desktop {

// The formula families; an empty one falls back to the font ImGui is
// drawing with.
struct MathFonts {
    FontFamily math;         // "math": upright serif
    FontFamily math_italic;  // "math-it"
    FontFamily math_bold;    // "math-bf"
    FontFamily prose;        // "prose": the user-interface font
};

class ImGuiTextLayout final : public zv::TextLayout {
public:
    explicit ImGuiTextLayout(const MathFonts& fonts) : fonts_(fonts) {}

    zv::LaidOutText layout_text(std::string_view text, std::string_view family, float size,
                                zv::Rgba colour) const override;

    // The font to draw text of a family name at `size` with.
    ImFont* font_for(std::string_view family, float size) const;

private:
    MathFonts fonts_;
};

// 0xRRGGBBAA to ImGui's packed colour and back.
ImU32 imgui_colour(zv::Rgba colour);
zv::Rgba rgba_colour(ImU32 colour);

}  // namespace desktop
