// Small drawing pieces the panels share: text in a family at a size and
// colour, a link, and the framed card every page section stands in.
#pragma once

#include "core/palette.hpp"
#include "ui/font_family.hpp"

#include <imgui.h>

#include <functional>
#include <string_view>

namespace desktop {

// The text in `family` at `size` points and `colour`, wrapped at the current
// wrap position (the window's edge when none is set) unless `wrap` is false.
void styled_text(const FontFamily& family, float size, Rgba8 colour, std::string_view text, bool wrap = true);

// The width from the cursor to the current wrap position (the window's
// edge when none is set).
float wrap_width();

// The theme's default text colour.
Rgba8 default_text_colour();

// A clickable text in `colour`, underlined while hovered; true when clicked.
bool link(std::string_view text, Rgba8 colour, std::string_view id);

// A card: fill Palette 2, a 1-point outline in Palette 3, corner radius 10
// and an inner margin of 16, `width` wide and as high as what `body` draws
// (it is given the inner width). The cursor ends below the card.
void card(const Palette& palette, float width, const std::function<void(float inner_width)>& body);

// The same in `family` at `size` points.
bool styled_link(const FontFamily& family, float size, Rgba8 colour, std::string_view text, std::string_view id);

// The width of one line of text in `family` at `size` points.
float text_width(const FontFamily& family, float size, std::string_view text);

// While alive, ImGui draws in `family` at `size` points: from the font
// rasterised at that size, so that widgets drawn meanwhile (buttons) show
// it unscaled.
class FontScope {
public:
    FontScope(const FontFamily& family, float size);
    ~FontScope();
    FontScope(const FontScope&) = delete;
    FontScope& operator=(const FontScope&) = delete;
};

// Places the next item of a horizontally wrapped row: beside the previous
// one unless `first`, on a new line when `item_width` no longer fits before
// the wrap position.
void flow_item(float item_width, bool first);

// While alive, the available width of the current window ends at the
// absolute x `right` (the inner edge of a card or panel), so that widgets
// that fill the available width stay inside it.
class ContentEdge {
public:
    explicit ContentEdge(float right);
    ~ContentEdge();
    ContentEdge(const ContentEdge&) = delete;
    ContentEdge& operator=(const ContentEdge&) = delete;

private:
    float content_right_;
    float work_right_;
};

// A framed block like a card with its own fill, outline (none when
// `outline_width` is 0), inner margins and corner radius.
void framed_block(Rgba8 fill, Rgba8 outline, float outline_width, ImVec2 margin, float radius, float width,
                  const std::function<void(float inner_width)>& body);

// Leaves vertical space.
void vertical_space(float points);

}  // namespace desktop
