#include "ui/keyboard_focus.hpp"

#include <imgui.h>
#include <imgui_internal.h>

namespace desktop {

void focus_last_item_without_scrolling() {
    ImGuiContext& g = *ImGui::GetCurrentContext();
    ImGuiWindow* window = g.CurrentWindow;
    const ImGuiID id = g.LastItemData.ID;
    if (window == nullptr || id == 0) return;
    // The navigation's item is submitted in the next frame even where its
    // window does not show it, so that it can take the activation there.
    g.NavWindow = window;
    ImGui::SetNavID(id, window->DC.NavLayerCurrent, window->DC.NavFocusScopeIdCurrent,
                    ImGui::WindowRectAbsToRel(window, g.LastItemData.NavRect));
    ImGui::ActivateItem(id);
    // As the text input, not a press.
    g.NavNextActivateFlags = ImGuiActivateFlags_PreferInput;
}

}  // namespace desktop
