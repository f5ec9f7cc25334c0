// The formula typesetter's text layout over Dear ImGui fonts, and the colour
// conversions between the typesetter and ImGui.
#pragma once

#include <zv/typeset/text_layout.hpp>

#include <imgui.h>

#include <string_view>

namespace desktop {

// The fonts of the formula families; a null entry falls back to the font
// ImGui is drawing with.
struct MathFonts {
    ImFont* math = nullptr;         // "math": upright serif
    ImFont* math_italic = nullptr;  // "math-it"
    ImFont* math_bold = nullptr;    // "math-bf"
    ImFont* prose = nullptr;        // "prose": the user-interface font
};

class ImGuiTextLayout final : public zv::TextLayout {
public:
    explicit ImGuiTextLayout(const MathFonts& fonts) : fonts_(fonts) {}

    zv::LaidOutText layout_text(std::string_view text, std::string_view family, float size,
                                zv::Rgba colour) const override;

    // The font of a family name.
    ImFont* font_for(std::string_view family) const;

private:
    MathFonts fonts_;
};

// 0xRRGGBBAA to ImGui's packed colour and back.
ImU32 imgui_colour(zv::Rgba colour);
zv::Rgba rgba_colour(ImU32 colour);

}  // namespace desktop
