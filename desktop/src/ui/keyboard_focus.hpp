// Giving a field the keyboard focus without moving its window's scroll.
// ImGui's own SetKeyboardFocusHere goes through a tabbing request: its
// result, applied when the next frame starts, scrolls the window until the
// field is in view, over any scroll the page asked for in the same frame
// (a newly opened page going back to its top).
#pragma once

namespace desktop {

// The item just submitted takes the keyboard from the next frame on, as
// after Enter on it (a text field selects its text); its window's scroll
// is left as it is, and free afterwards.
void focus_last_item_without_scrolling();

}  // namespace desktop
