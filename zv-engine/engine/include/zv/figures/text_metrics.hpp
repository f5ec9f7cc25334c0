// How wide a figure text is drawn: the advance widths of the embedded DejaVu
// faces (Sans, Sans Bold, Sans Mono), read from the font files at build time,
// and the face and size each class of the figures' style sheet gives its
// texts. Kerning is left out: it only ever narrows these faces' texts by a
// little, so a measured width is a safe room to leave.
#pragma once

#include <optional>
#include <string_view>

namespace zv {

enum class FigureFace {
    Sans,
    SansBold,  // font-weight 600 and above
    Mono,      // the monospace family
    MonoBold,  // the monospace family at weight 600: Mono emboldened, its advances unchanged
};

struct TextStyle {
    FigureFace face = FigureFace::Sans;
    double size = 12.0;  // px, which are figure units
};

// The width of the text's advances in figure units, as an SVG text element
// draws it: each run of spaces, tabs and line breaks counts as one space,
// and none at either end. A code point the face lacks is measured as the
// renderer draws it: from DejaVu Sans when Sans has it, else as the
// missing-glyph box.
double text_width(std::string_view text, const TextStyle& style);

// The face's extent above and below the baseline, in figure units.
double text_ascent(const TextStyle& style);
double text_descent(const TextStyle& style);

// The root of every figure document sets DejaVu Sans at 12 px; a text whose
// class sets no font is drawn in it.
inline constexpr double figure_default_font_size = 12.0;

// What a style sheet's own rule for a class gives its texts: the face its
// font-family and font-weight choose (the root's sans face where it sets
// none), and its font-size when it sets one.
struct ClassFont {
    FigureFace face = FigureFace::Sans;
    std::optional<double> size;
};
ClassFont class_font(std::string_view sheet, std::string_view style_class);

// class_font of the figure style sheet, read once.
ClassFont figure_class_font(std::string_view style_class);

// A CSS length in px, or a plain number: "14px" and "14" give 14; none for
// anything else.
std::optional<double> css_pixels(std::string_view value);

// The style a `text` element of this class is drawn in by the figure style
// sheet, at the size it carries of its own when it has one (which the
// figures write in a form that outranks the sheet); the root's 12 px DejaVu
// Sans for a class the sheet gives no font.
TextStyle figure_text_style(std::string_view style_class, std::optional<double> font_size = std::nullopt);

}  // namespace zv
