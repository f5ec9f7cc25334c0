#include "ui/window_shadows.hpp"

#include "core/theme_values.hpp"
#include "ui/theme.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace desktop::window_shadows {

constexpr char layer_name[] = "##window shadows";

// The shadow of one window: its shape moved by the offset and widened by
// the spread, the edge fading out over the blur width. ImGui's anti-aliased
// fill fades a shape's edge over its fringe width, centred on the edge, so
// a fringe as wide as the blur draws it in one shape.
void paint_shadow(ImDrawList* list, const ImGuiWindow& window, const Shadow& shadow) {
    const ImVec2 min(window.Pos.x + shadow.offset_x - shadow.spread, window.Pos.y + shadow.offset_y - shadow.spread);
    const ImVec2 max(window.Pos.x + window.Size.x + shadow.offset_x + shadow.spread,
                     window.Pos.y + window.Size.y + shadow.offset_y + shadow.spread);
    const float fringe = list->_FringeScale;
    const ImDrawListFlags flags = list->Flags;
    list->_FringeScale = shadow.blur > 1.0f ? shadow.blur : 1.0f;
    list->Flags |= ImDrawListFlags_AntiAliasedFill;
    list->PathRect(min, max, window.WindowRounding + shadow.spread);
    list->PathFillConvex(imgui_u32(unpremultiply(shadow.colour)));
    list->_FringeScale = fringe;
    list->Flags = flags;
}

}  // namespace desktop::window_shadows

namespace desktop {

void begin_shadow_layer() {
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    ImGui::SetNextWindowPos(viewport->Pos);
    ImGui::SetNextWindowSize(viewport->Size);
    // Made after the panels, which ImGui keeps at the bottom (they are never
    // brought to the front), and never focused, so never brought above a
    // window that came after it.
    ImGui::Begin(window_shadows::layer_name, nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoInputs | ImGuiWindowFlags_NoBackground |
                     ImGuiWindowFlags_NoSavedSettings | ImGuiWindowFlags_NoFocusOnAppearing |
                     ImGuiWindowFlags_NoNav);
    ImGui::End();
}

void draw_window_shadows(bool dark) {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* layer = ImGui::FindWindowByName(window_shadows::layer_name);
    if (layer == nullptr || !layer->Active) return;
    const ThemeVisuals visuals = theme_visuals(dark);
    ImDrawList* list = layer->DrawList;
    const ImGuiViewport* viewport = ImGui::GetMainViewport();
    list->PushClipRect(viewport->Pos, ImVec2(viewport->Pos.x + viewport->Size.x, viewport->Pos.y + viewport->Size.y));
    // Windows are drawn in this order: only those after the layer lie above it.
    bool above = false;
    for (ImGuiWindow* window : g.Windows) {
        if (window == layer) {
            above = true;
            continue;
        }
        const bool floating = (window->Flags & (ImGuiWindowFlags_ChildWindow | ImGuiWindowFlags_NoBringToFrontOnFocus)) == 0;
        if (!above || !floating || !window->Active || window->Hidden) continue;
        const bool popup = (window->Flags & (ImGuiWindowFlags_Popup | ImGuiWindowFlags_Tooltip)) != 0;
        window_shadows::paint_shadow(list, *window, popup ? visuals.popup_shadow : visuals.window_shadow);
    }
    list->PopClipRect();
}

}  // namespace desktop
