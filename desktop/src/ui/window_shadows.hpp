// Shadows under the floating windows (the About window, drop-down lists,
// tooltips), which Dear ImGui 1.86 does not draw: they are painted into a
// layer, an empty window that lies above the panels and below every
// floating window.
#pragma once

namespace desktop {

// The layer for this frame; call it after the panels and before any
// floating window of the frame is begun.
void begin_shadow_layer();

// Paints the shadow of every floating window shown in this frame into the
// layer, with the theme's window and popup shadows; call it last in the
// frame.
void draw_window_shadows(bool dark);

}  // namespace desktop
