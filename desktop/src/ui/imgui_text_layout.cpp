/*
 * Lays out formula text with the ImGui fonts and converts colours between the typesetter's
 * 0xRRGGBBAA values and ImGui's packed colours. layout_text picks its font through font_for,
 * measures the text on one unbroken line and records where the first baseline falls. Painting a
 * box also looks fonts up through font_for, so text is drawn with the same font it was measured
 * with.
 */
#include "ui/imgui_text_layout.hpp"

#include <cfloat>
#include <string>

namespace desktop {

// Any family name other than "prose", "math-it" and "math-bf" selects the upright "math" family.
ImFont* ImGuiTextLayout::font_for(std::string_view family, float size) const {
    const FontFamily& fonts = family == "prose"     ? fonts_.prose
                              : family == "math-it" ? fonts_.math_italic
                              : family == "math-bf" ? fonts_.math_bold
                                                    : fonts_.math;
    return fonts.drawn_at(size);
}

zv::LaidOutText ImGuiTextLayout::layout_text(std::string_view text, std::string_view family, float size,
                                             zv::Rgba colour) const {
    const ImFont* font = font_for(family, size);
    zv::LaidOutText laid;
    laid.text = std::string(text);
    laid.family = std::string(family);
    laid.size = size;
    laid.colour = colour;
    // A limit of FLT_MAX and a wrap width of 0 keep the text on one line, so the width is that of
    // the whole unwrapped run.
    laid.width = font->CalcTextSizeA(size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
    // ImGui puts the top of the line at the text position and the baseline
    // the font's ascent below it.
    if (!text.empty() && font->FontSize > 0.0f) laid.first_baseline = font->Ascent * (size / font->FontSize);
    return laid;
}

ImU32 imgui_colour(zv::Rgba colour) {
    // Channels are read from the top byte down: 0x11223344 gives red 0x11, green 0x22, blue 0x33
    // and alpha 0x44, and IM_COL32 repacks them in ImGui's own order.
    return IM_COL32((colour >> 24) & 0xff, (colour >> 16) & 0xff, (colour >> 8) & 0xff, colour & 0xff);
}

// The inverse of imgui_colour. It reads through ImGui's shift macros, so it follows whatever
// channel order the build packs colours in.
zv::Rgba rgba_colour(ImU32 colour) {
    const zv::Rgba r = (colour >> IM_COL32_R_SHIFT) & 0xff;
    const zv::Rgba g = (colour >> IM_COL32_G_SHIFT) & 0xff;
    const zv::Rgba b = (colour >> IM_COL32_B_SHIFT) & 0xff;
    const zv::Rgba a = (colour >> IM_COL32_A_SHIFT) & 0xff;
    return (r << 24) | (g << 16) | (b << 8) | a;
}

}  // namespace desktop
