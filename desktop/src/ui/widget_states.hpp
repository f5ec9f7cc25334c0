// The look of a framed widget's state that Dear ImGui 1.86 has no setting
// for: the border of each state, a hovered or pressed frame grown by the
// state's expansion, the text in the state's foreground colour, a focused
// text field outlined with the selection stroke, and the theme's text cursor
// (its colour, width and blink). ImGui draws the rest with the colours that
// apply_theme put into force.
#pragma once

#include <imgui.h>
#include <imgui_internal.h>

#include <utility>

namespace desktop {

enum class FramedWidget {
    Button,
    TextField,  // a one-line text field
    DropDown,   // a combo box; its list is the open state
};

// Set up before the widget is submitted; finish() right after it. While
// alive, ImGui draws the widget's frame without a border: finish() draws it.
class WidgetStateLook {
public:
    WidgetStateLook(bool dark, FramedWidget kind);
    ~WidgetStateLook();
    WidgetStateLook(const WidgetStateLook&) = delete;
    WidgetStateLook& operator=(const WidgetStateLook&) = delete;

    void finish();

private:
    bool dark_;
    FramedWidget kind_;
    ImGuiWindow* window_;
    ImDrawList* list_;
    int first_vertex_;
    ImRect predicted_;  // where a drop-down's frame goes, known before it opens its list
    ImDrawListSplitter layers_;  // 0: a grown frame's fill, beneath the widget in 1
    bool finished_ = false;
};

// Submits the widget through `submit` (an ImGui call that draws one framed
// widget) with the theme's look of its state, and returns what it returns.
template <class Submit>
decltype(auto) with_state_look(bool dark, FramedWidget kind, Submit&& submit) {
    WidgetStateLook look(dark, kind);
    decltype(auto) result = std::forward<Submit>(submit)();
    look.finish();
    return result;
}

}  // namespace desktop
