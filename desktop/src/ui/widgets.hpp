// Small drawing pieces the panels share: text in a family at a size and
// colour, a link, and the framed card every page section stands in.
#pragma once

#include "core/palette.hpp"

#include <imgui.h>

#include <functional>
#include <string_view>

namespace desktop {

// The text in `font` at `size` points and `colour`, wrapped at the current
// wrap position (the window's edge when none is set) unless `wrap` is false.
void styled_text(ImFont* font, float size, Rgba8 colour, std::string_view text, bool wrap = true);

// A clickable text in `colour`, underlined while hovered; true when clicked.
bool link(std::string_view text, Rgba8 colour, std::string_view id);

// A card: fill Palette 2, a 1-point outline in Palette 3, corner radius 10
// and an inner margin of 16, `width` wide and as high as what `body` draws
// (it is given the inner width). The cursor ends below the card.
void card(const Palette& palette, float width, const std::function<void(float inner_width)>& body);

// Leaves vertical space.
void vertical_space(float points);

}  // namespace desktop
