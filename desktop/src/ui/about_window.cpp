/*
 * Draws the About window's text top to bottom. The accented title comes first, then the version,
 * catalogue, offline notice, keyboard keys and contact line in the theme's text colour, and last
 * the credits line in the muted colour.
 */
#include "ui/about_window.hpp"

#include "core/about_text.hpp"
#include "core/catalogue.hpp"
#include "core/theme_values.hpp"
#include "core/version.hpp"
#include "ui/widgets.hpp"

#include <imgui.h>

#include <string>

namespace desktop {

void draw_about_contents(Rgba8 muted, Rgba8 accent, const UiFonts& fonts) {
    // The theme's text colour is read from the current ImGui style and converted from 0..1 floats
    // to bytes with rounding, for example 0.5 * 255 + 0.5 gives 128. Alpha is forced opaque.
    const Rgba8 text = [] {
        const ImVec4 c = ImGui::GetStyle().Colors[ImGuiCol_Text];
        return Rgba8{static_cast<std::uint8_t>(c.x * 255 + 0.5f), static_cast<std::uint8_t>(c.y * 255 + 0.5f),
                     static_cast<std::uint8_t>(c.z * 255 + 0.5f), 255};
    }();
    styled_text(fonts.bold, 24.0f, accent, window_title());
    styled_text(fonts.proportional, text_styles.body, text, "Version " + std::string(app_version()));
    styled_text(fonts.proportional, text_styles.body, text, catalogue_line(catalogue_index()));
    styled_text(fonts.proportional, text_styles.body, text,
                "Everything is computed on this computer. The app makes no network connection.");
    styled_text(fonts.proportional, text_styles.body, text,
                "Keyboard: Ctrl+K search \u00b7 Enter compute \u00b7 \u2191 \u2193 choose a search result \u00b7 Esc "
                "clear the search");
    styled_text(fonts.proportional, text_styles.body, text, contact_line);
    styled_text(fonts.proportional, text_styles.body, muted,
                "\u00a9 ZEVRIK. Fonts: DejaVu (Bitstream Vera licence). Dear ImGui, GLFW and stb under their "
                "own licences.");
}

}  // namespace desktop
