// Where the texts of a figure lie: the box a text takes from its position,
// anchor and style, and the boxes of every `text` element of an SVG body or
// document as this system's figures write them (x, y, text-anchor, class,
// font sizes, and a transform of translate and rotate for the y title). The
// label placement reads a body's boxes to find free room; tests read a whole
// figure's boxes to check that no text leaves it or overlaps another.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "zv/figures/text_metrics.hpp"

namespace zv {

struct TextBox {
    double left = 0.0;
    double top = 0.0;
    double right = 0.0;
    double bottom = 0.0;
};

enum class TextAnchor { Start, Middle, End };

// "start", "middle" or "end", as the text-anchor attribute writes it.
std::string_view anchor_name(TextAnchor anchor);

// The box of a text drawn with its baseline at y: from the face's ascent
// above it to its descent below, and across as far as its advances reach
// from x by the anchor.
TextBox text_box(std::string_view text, const TextStyle& style, double x, double y, TextAnchor anchor);

// Whether the two boxes share some area (touching edges do not).
bool boxes_overlap(const TextBox& a, const TextBox& b);

// Whether the box lies within the rectangle, edges included.
bool box_inside(const TextBox& box, const TextBox& room);

// One `text` element of an SVG text.
struct SvgTextElement {
    std::string style_class;
    std::string text;  // unescaped
    TextBox box;
    TextStyle style;  // as the renderer draws it
    // The size the element writes of its own, in its style attribute or
    // else as a font-size attribute; none when it writes none.
    std::optional<double> own_size;
};

// Every `text` element in document order, measured at the size the renderer
// draws it: the font-size of its style attribute, else that of the style
// sheet's rule for its class (the document's own sheet, or the figures'
// sheet for a body), else its font-size attribute, else the root's. An
// element without x or y is placed at 0; a transform's translate moves and
// its rotate turns the box about the translated origin (the box is then the
// turned box's bounds).
std::vector<SvgTextElement> svg_text_elements(std::string_view svg);

}  // namespace zv
