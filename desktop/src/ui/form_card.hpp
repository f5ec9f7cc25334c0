// The form card of a capability page: the optional "Find" row, one row per
// shown input in one to three columns, and the compute controls.
#pragma once

#include "core/app_state.hpp"
#include "core/palette.hpp"
#include "ui/capability_page.hpp"
#include "ui/fonts.hpp"

#include <optional>
#include <string>

namespace desktop {

// Edits the page's form in place; Compute, Enter in a text field and Reset
// only set the requests in `actions`. `focus` names the row whose text field
// takes the keyboard focus in this frame; `dark` is the theme shown.
void draw_form_card(CapabilityPage& page, bool dark, const Palette& palette, const UiFonts& fonts,
                    const std::optional<std::string>& focus, PageActions& actions);

}  // namespace desktop
