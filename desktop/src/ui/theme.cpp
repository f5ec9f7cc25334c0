/*
 * Turns the values from theme_visuals into a Dear ImGui style. apply_theme maps each ImGui colour
 * slot to a window colour or to one of the widget-state looks (non-interactive, inactive, hovered,
 * active, open). It then sets the radii and stroke widths and ends with apply_text_styles. Every
 * field is set from the theme alone, so the result does not depend on the style that came in.
 * Helpers convert 8-bit colours to ImGui's float and packed forms. style_is_dark reads the theme
 * back from any style by comparing the luminance of its text with that of its window.
 */
#include "ui/theme.hpp"

#include "core/theme_values.hpp"

#include <algorithm>

namespace desktop::theme {

constexpr Rgba8 transparent{0, 0, 0, 0};

// The Rec. 709 luma weights are applied directly to the stored channels; that is enough to tell
// which of two colours is the lighter.
float luminance(const ImVec4& c) { return 0.2126f * c.x + 0.7152f * c.y + 0.0722f * c.z; }

// The colour is taken by value, so the caller's colour is left unchanged.
Rgba8 with_alpha(Rgba8 colour, std::uint8_t alpha) {
    colour.a = alpha;
    return colour;
}

}  // namespace desktop::theme

namespace desktop {

ImVec4 imgui_vec4(Rgba8 colour) {
    // Each 0–255 channel is divided by 255; for example, 128 becomes about 0.502.
    return {colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, colour.a / 255.0f};
}

ImU32 imgui_u32(Rgba8 colour) { return IM_COL32(colour.r, colour.g, colour.b, colour.a); }

void apply_text_styles(ImGuiStyle& style) {
    style.ItemSpacing = ImVec2(text_styles.item_spacing_x, text_styles.item_spacing_y);
    // ImGui sizes a widget by its font and frame padding alone: the vertical
    // padding is what makes a button-sized widget at least 26 points high.
    const float padding_y =
        std::max(text_styles.button_padding_y, (text_styles.interact_min_height - text_styles.button) / 2.0f);
    style.FramePadding = ImVec2(text_styles.button_padding_x, padding_y);
}

void apply_theme(ImGuiStyle& style, bool dark) {
    const ThemeVisuals v = theme_visuals(dark);
    const WidgetVisuals& still = v.widget(WidgetState::NonInteractive);
    const WidgetVisuals& inactive = v.widget(WidgetState::Inactive);
    const WidgetVisuals& hovered = v.widget(WidgetState::Hovered);
    const WidgetVisuals& active = v.widget(WidgetState::Active);
    const WidgetVisuals& open = v.widget(WidgetState::Open);
    ImVec4* c = style.Colors;
    // `set` hands each colour to ImGui as it stands. This is why the selection background and the
    // shadow colour go through unpremultiply before they are passed in.
    auto set = [&](ImGuiCol index, Rgba8 colour) { c[index] = imgui_vec4(colour); };

    set(ImGuiCol_Text, still.foreground);
    set(ImGuiCol_TextDisabled, palette_for(dark).muted());
    set(ImGuiCol_WindowBg, v.window_fill);
    set(ImGuiCol_ChildBg, theme::transparent);
    set(ImGuiCol_PopupBg, v.window_fill);
    // Every window's outline; a framed widget draws its border in the colour
    // of its state (widget_states.hpp).
    set(ImGuiCol_Border, v.window_stroke);
    set(ImGuiCol_BorderShadow, theme::transparent);
    // ImGui's frames are above all text fields, which keep the extreme
    // background in every state; drop-downs take the button colours.
    set(ImGuiCol_FrameBg, v.extreme_background);
    set(ImGuiCol_FrameBgHovered, v.extreme_background);
    set(ImGuiCol_FrameBgActive, v.extreme_background);
    set(ImGuiCol_TitleBg, v.faint_background);
    set(ImGuiCol_TitleBgActive, v.faint_background);
    set(ImGuiCol_TitleBgCollapsed, v.faint_background);
    set(ImGuiCol_MenuBarBg, v.faint_background);
    set(ImGuiCol_ScrollbarBg, theme::transparent);
    set(ImGuiCol_ScrollbarGrab, inactive.background);
    set(ImGuiCol_ScrollbarGrabHovered, hovered.background);
    set(ImGuiCol_ScrollbarGrabActive, active.background);
    set(ImGuiCol_CheckMark, v.accent);
    set(ImGuiCol_SliderGrab, v.accent);
    set(ImGuiCol_SliderGrabActive, v.accent);
    set(ImGuiCol_Button, inactive.background);
    set(ImGuiCol_ButtonHovered, hovered.background);
    set(ImGuiCol_ButtonActive, active.background);
    set(ImGuiCol_Header, unpremultiply(v.selection_background));
    set(ImGuiCol_HeaderHovered, hovered.weak_background);
    set(ImGuiCol_HeaderActive, active.weak_background);
    set(ImGuiCol_Separator, still.border);
    set(ImGuiCol_SeparatorHovered, hovered.border);
    set(ImGuiCol_SeparatorActive, v.accent);
    set(ImGuiCol_ResizeGrip, theme::transparent);
    set(ImGuiCol_ResizeGripHovered, hovered.border);
    set(ImGuiCol_ResizeGripActive, v.accent);
    set(ImGuiCol_Tab, inactive.background);
    set(ImGuiCol_TabHovered, hovered.background);
    set(ImGuiCol_TabActive, open.weak_background);
    set(ImGuiCol_TabUnfocused, inactive.background);
    set(ImGuiCol_TabUnfocusedActive, open.weak_background);
    set(ImGuiCol_PlotLines, v.accent);
    set(ImGuiCol_PlotLinesHovered, v.accent);
    set(ImGuiCol_PlotHistogram, v.accent);
    set(ImGuiCol_PlotHistogramHovered, v.accent);
    set(ImGuiCol_TableHeaderBg, v.faint_background);
    set(ImGuiCol_TableBorderStrong, still.border);
    set(ImGuiCol_TableBorderLight, still.border);
    set(ImGuiCol_TableRowBg, theme::transparent);
    set(ImGuiCol_TableRowBgAlt, theme::transparent);
    set(ImGuiCol_TextSelectedBg, unpremultiply(v.selection_background));
    set(ImGuiCol_DragDropTarget, v.accent);
    set(ImGuiCol_NavHighlight, v.selection_stroke);
    set(ImGuiCol_NavWindowingHighlight, v.selection_stroke);
    set(ImGuiCol_NavWindowingDimBg, theme::with_alpha(v.window_stroke, 80));
    set(ImGuiCol_ModalWindowDimBg, unpremultiply(v.window_shadow.colour));

    // Windows and child windows share one radius, while popups take the menu radius. Frames,
    // scrollbars and tabs take the inactive widget's radius.
    style.WindowRounding = v.window_radius;
    style.WindowBorderSize = v.window_stroke_width;
    style.ChildRounding = v.window_radius;
    style.PopupRounding = v.menu_radius;
    style.PopupBorderSize = v.window_stroke_width;
    style.FrameRounding = inactive.radius;
    style.FrameBorderSize = inactive.border_width;
    style.GrabRounding = 100.0f;  // circular slider handles
    style.ScrollbarRounding = inactive.radius;
    style.TabRounding = inactive.radius;
    // A window cannot shrink below two resize corners in either direction.
    style.WindowMinSize = ImVec2(v.resize_corner * 2, v.resize_corner * 2);
    // Runs last, so the spacing and frame padding always come from the text styles and not from
    // anything set above.
    apply_text_styles(style);
}

bool style_is_dark(const ImGuiStyle& style) {
    // True when the text is lighter than the window, as in light text on a dark background. This
    // works on any style, including one changed outside apply_theme.
    return theme::luminance(style.Colors[ImGuiCol_Text]) > theme::luminance(style.Colors[ImGuiCol_WindowBg]);
}

}  // namespace desktop
