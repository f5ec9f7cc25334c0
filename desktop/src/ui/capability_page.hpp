// The page of one open capability: the reading card, the header, the form,
// the answer and its explanation, and the figures. The cards only record
// what the user asked for; the page carries the requests out after the last
// card, in a fixed order.
#pragma once

#include "core/app_context.hpp"
#include "core/app_state.hpp"
#include "core/palette.hpp"
#include "ui/fonts.hpp"

#include <optional>
#include <string_view>

namespace desktop {

// What the user asked for during one frame.
struct PageActions {
    std::optional<ModelCapability> open_request;
    std::optional<ModelCapability> other_reading;
    bool compute_requested = false;
    bool reset_requested = false;
};

// A section caption: the text in upper case (full case mapping), bold, 11.5
// points, in `colour`.
void caption_label(const UiFonts& fonts, Rgba8 colour, std::string_view text);

// The shown capability page, `width` points wide, then its requests carried
// out.
void draw_capability_page(AppState& state, AppContext& context, const Palette& palette, const UiFonts& fonts,
                          float width);

// The page's form restored to the worked example: values, units and target.
void reset_to_worked_example(CapabilityForm& form);

}  // namespace desktop
