// The two themes of the window as values: the visuals the GUI toolkit draws
// its own widgets, panels and windows with, and the text styles and spacing
// both themes share. The toolkit layer puts them into force.
#pragma once

#include "core/palette.hpp"

#include <array>

namespace desktop {

// How one state of a widget is drawn.
struct WidgetVisuals {
    Rgba8 background;
    Rgba8 weak_background;
    float border_width = 1.0f;
    Rgba8 border;
    float foreground_width = 1.0f;
    Rgba8 foreground;  // its text and icons
    float radius = 0.0f;
    float expansion = 0.0f;
};

enum class WidgetState { NonInteractive, Inactive, Hovered, Active, Open };

struct Shadow {
    float offset_x = 0, offset_y = 0, blur = 0, spread = 0;
    Rgba8 colour;  // premultiplied
};

struct ThemeVisuals {
    bool dark = false;
    Rgba8 accent;
    float selection_factor = 0.0f;
    Rgba8 hyperlink;
    Rgba8 faint_background;
    Rgba8 extreme_background;
    Rgba8 code_background;
    Rgba8 warning_text;
    Rgba8 error_text;
    Rgba8 window_fill;
    float window_stroke_width = 1.0f;
    Rgba8 window_stroke;
    float window_radius = 10.0f;
    Shadow window_shadow;
    float menu_radius = 6.0f;
    Rgba8 panel_fill;
    Shadow popup_shadow;
    float resize_corner = 12.0f;
    float clip_margin = 3.0f;
    float cursor_width = 2.0f;
    Rgba8 cursor;
    Rgba8 selection_background;  // premultiplied: the accent times the selection factor
    float selection_stroke_width = 1.0f;
    Rgba8 selection_stroke;
    std::array<WidgetVisuals, 5> widgets;  // by WidgetState

    const WidgetVisuals& widget(WidgetState state) const { return widgets[static_cast<int>(state)]; }
};

ThemeVisuals theme_visuals(bool dark);

// A colour given premultiplied, as straight alpha (alpha 0 gives all 0).
Rgba8 unpremultiply(Rgba8 colour);

// The text styles and spacing of both themes, in points.
struct TextStyles {
    float heading = 22.0f;  // family "bold"
    float body = 14.5f;
    float button = 14.0f;
    float small = 12.0f;
    float monospace = 14.0f;
    float item_spacing_x = 8.0f;
    float item_spacing_y = 7.0f;
    float button_padding_x = 10.0f;
    float button_padding_y = 5.0f;
    float interact_min_height = 26.0f;
};

inline constexpr TextStyles text_styles{};

}  // namespace desktop
