/*
 * Builds the two themes as plain values. theme_visuals fills a ThemeVisuals for dark or light from
 * hex colours. It derives the hyperlink, selection stroke and selection background from the
 * accent, and builds the five widget states through the widget helper in WidgetState order.
 * unpremultiply turns a premultiplied colour back into straight alpha.
 */
#include "core/theme_values.hpp"

#include <algorithm>
#include <cmath>

namespace desktop::theme_values {

// Only packs the channels; the caller passes values that are already premultiplied, such as black,
// whose colour channels stay 0 at any alpha.
constexpr Rgba8 premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) { return {r, g, b, a}; }

WidgetVisuals widget(std::uint32_t background, std::uint32_t weak_background, std::uint32_t border,
                     float foreground_width, std::uint32_t foreground, float radius, float expansion) {
    // The border width is fixed at 1.0 for every widget state.
    return {rgb_hex(background), rgb_hex(weak_background), 1.0f, rgb_hex(border), foreground_width,
            rgb_hex(foreground), radius, expansion};
}

}  // namespace desktop::theme_values

namespace desktop {

ThemeVisuals theme_visuals(bool dark) {
    using theme_values::premultiplied;
    using theme_values::widget;
    ThemeVisuals v;
    v.dark = dark;
    v.accent = rgb_hex(dark ? 0xff5c93 : 0xe0306f);
    v.selection_factor = dark ? 0.45f : 0.25f;
    v.hyperlink = v.accent;
    v.faint_background = rgb_hex(dark ? 0x17161d : 0xeeecf3);
    v.extreme_background = rgb_hex(dark ? 0x14131a : 0xfaf9fc);
    v.code_background = rgb_hex(dark ? 0x404040 : 0xe6e6e6);
    v.warning_text = rgb_hex(dark ? 0xff8f00 : 0xff6400);
    v.error_text = rgb_hex(0xff0000);
    v.window_fill = rgb_hex(dark ? 0x1d1c25 : 0xffffff);
    v.window_stroke = rgb_hex(dark ? 0x3c3c3c : 0xbebebe);
    // Window and popup shadows share this alpha and differ only in offset and blur.
    const std::uint8_t shadow_alpha = dark ? 96 : 25;
    v.window_shadow = {10, 20, 15, 0, premultiplied(0, 0, 0, shadow_alpha)};
    v.panel_fill = rgb_hex(dark ? 0x121117 : 0xf5f4f8);
    v.popup_shadow = {6, 10, 8, 0, premultiplied(0, 0, 0, shadow_alpha)};
    v.cursor = rgb_hex(dark ? 0xc0deff : 0x00537d);
    // The accent's channels scaled by the factor (0.45 dark, 0.25 light) give the premultiplied
    // selection fill.
    v.selection_background = scale_channels(v.accent, v.selection_factor);
    v.selection_stroke = v.accent;
    if (dark) {
        // Entries follow WidgetState: NonInteractive, Inactive, Hovered, Active, Open.
        v.widgets = {widget(0x1b1b1b, 0x1b1b1b, 0x302e3b, 1.0f, 0xe8e6ef, 2, 0),
                     widget(0x3c3c3c, 0x3c3c3c, 0x302e3b, 1.0f, 0xe8e6ef, 6, 0),
                     widget(0x464646, 0x464646, 0x969696, 1.5f, 0xf0f0f0, 6, 1),
                     widget(0x373737, 0x373737, 0xffffff, 2.0f, 0xffffff, 6, 1),
                     widget(0x1b1b1b, 0x2d2d2d, 0x3c3c3c, 1.0f, 0xd2d2d2, 2, 0)};
    } else {
        v.widgets = {widget(0xf8f8f8, 0xf8f8f8, 0xe0dee8, 1.0f, 0x1d1b26, 2, 0),
                     widget(0xe6e6e6, 0xe6e6e6, 0xe0dee8, 1.0f, 0x1d1b26, 6, 0),
                     widget(0xdcdcdc, 0xdcdcdc, 0x696969, 1.5f, 0x000000, 6, 1),
                     widget(0xa5a5a5, 0xa5a5a5, 0x000000, 2.0f, 0x000000, 6, 1),
                     widget(0xdcdcdc, 0xdcdcdc, 0xa0a0a0, 1.0f, 0x000000, 2, 0)};
    }
    return v;
}

Rgba8 unpremultiply(Rgba8 colour) {
    // Alpha 0 returns all zeros, which also keeps the division below from dividing by zero.
    if (colour.a == 0) return {0, 0, 0, 0};
    auto channel = [&](std::uint8_t c) {
        // Adding 0.5 rounds to nearest before truncation, and the clamp caps a channel larger than
        // its alpha at 255. Example: c = 64 and a = 128 give 127.5 + 0.5, so 128.
        const float straight = static_cast<float>(c) * 255.0f / static_cast<float>(colour.a) + 0.5f;
        return static_cast<std::uint8_t>(std::clamp(straight, 0.0f, 255.0f));
    };
    return {channel(colour.r), channel(colour.g), channel(colour.b), colour.a};
}

}  // namespace desktop
