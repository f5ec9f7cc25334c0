/*
 * Lays out runs of styled prose as wrapped lines. Each run is cut into words, and each word is
 * laid out as a piece at the size its style picks. Pieces go left to right until the next one
 * would pass the available width, and then finish_line closes the line. finish_line aligns each
 * piece within a line as tall as its largest piece size and empties the shared placed list. Each
 * line box gets a top-left origin.
 */
#include <zv/typeset/styled_equation.hpp>

#include <algorithm>
#include <string_view>
#include <utility>

namespace zv {

namespace styled_equation {

enum class Align { Top, Bottom, Centre };

struct Piece {
    MathBox box;  // one Text item at (0, 0), the top of the text
    float size = 0;
    Align align = Align::Centre;
};

Align align_of(std::uint8_t style) {
    // Codes 1 and 2 also select the script size in lay_out_piece; every other code is centred text
    // size.
    if (style == 1) return Align::Top;
    if (style == 2) return Align::Bottom;
    return Align::Centre;
}

// A run cut after each blank, so that lines break between words.
std::vector<std::string_view> words(std::string_view text) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find(' ', start);
        // Blanks stay at the end of the word before them: "a  b" gives "a  " and "b", and leading
        // blanks form a piece of their own.
        end = end == std::string_view::npos ? text.size() : text.find_first_not_of(' ', end);
        if (end == std::string_view::npos) end = text.size();
        out.push_back(text.substr(start, end - start));
        start = end;
    }
    return out;
}

Piece lay_out_piece(const MathContext& ctx, std::string_view text, std::uint8_t style) {
    const float size = style == 1 || style == 2 ? equation_script_size : equation_text_size;
    Piece piece{MathBox{}, size, align_of(style)};
    piece.box = layout_text_run(ctx, text, "prose", size, ctx.prose_colour);
    // From a baseline origin to a top-left origin: the text item then sits at y = 0.
    for (MathItem& item : piece.box.items)
        if (auto* t = std::get_if<MathTextItem>(&item)) t->top_left.y = 0;
    return piece;
}

EquationTextLine finish_line(std::vector<std::pair<Piece, float>>& placed) {
    EquationTextLine line;
    // The line height is the largest font size among the pieces, not a measured glyph extent.
    for (const auto& [piece, x] : placed) line.height = std::max(line.height, piece.size);
    float width = 0;
    for (auto& [piece, x] : placed) {
        float y = 0;
        if (piece.align == Align::Bottom) y = line.height - piece.size;
        // With a line height of 12 and a piece of size 8, a centred piece sits at y = 2 and a
        // bottom-aligned one at y = 4.
        if (piece.align == Align::Centre) y = (line.height - piece.size) / 2;
        // Pieces are in x order, so the last one's right edge is the line width.
        width = x + piece.box.width;
        append_box(line.box, std::move(piece.box), x, y);
    }
    line.box.width = width;
    line.box.ascent = 0;
    line.box.descent = line.height;
    placed.clear();
    return line;
}

}  // namespace styled_equation

std::vector<EquationTextLine> layout_styled_equation(const MathContext& ctx, std::span<const StyledRun> runs,
                                                     float available_width) {
    std::vector<EquationTextLine> lines;
    std::vector<std::pair<styled_equation::Piece, float>> placed;
    float x = 0;
    for (const StyledRun& run : runs) {
        for (const std::string_view word : styled_equation::words(run.text)) {
            styled_equation::Piece piece = styled_equation::lay_out_piece(ctx, word, run.style);
            // The line breaks only when it already holds a piece, so a word wider than the
            // available width sits alone on its own line and is never split.
            if (!placed.empty() && x + piece.box.width > available_width) {
                lines.push_back(styled_equation::finish_line(placed));
                x = 0;
            }
            const float width = piece.box.width;
            placed.emplace_back(std::move(piece), x);
            x += width;
        }
    }
    if (!placed.empty()) lines.push_back(styled_equation::finish_line(placed));
    return lines;
}

}  // namespace zv
