// Drawing text, plain or formatted, through the window's one line-breaking
// rule (core/line_breaking.hpp): a wrapped line breaks only at a space.
// Lines start on whole pixels, so that every line of a paragraph is as
// crisp as the first.
#pragma once

#include "core/palette.hpp"
#include "ui/font_family.hpp"

#include <imgui.h>

#include <span>
#include <string_view>

namespace desktop {

// A piece of a formatted text: a text in a family at a size and colour.
struct TextRun {
    const FontFamily* family = nullptr;  // none: the font ImGui is drawing with
    float size = 0.0f;
    Rgba8 colour;
    std::string_view text;
};

// Draws the runs as one text from the cursor, as one item, broken into
// lines at most `width` points wide (no limit when `width` is not above 0).
// Runs of different sizes on one line share its baseline.
void draw_text_runs(std::span<const TextRun> runs, float width);

}  // namespace desktop
