// Breaking text into lines of a given width: the one rule every wrapped
// text of the window follows. A line breaks only at a space; a word (a
// number, a symbol, a list item) is split only when it alone is wider than
// the whole line. The text may be formatted: several runs, each drawn in a
// style of its own, one after the other; a word may run on from one run
// into the next.
#pragma once

#include <cstddef>
#include <functional>
#include <span>
#include <string_view>
#include <vector>

namespace desktop {

// The width of `text`, a piece of run `run`, drawn in that run's style.
// Widths add up: a text is as wide as its pieces together.
using MeasureRunText = std::function<float(std::size_t run, std::string_view text)>;

// Bytes [begin, end) of run `run`.
struct LineSpan {
    std::size_t run = 0;
    std::size_t begin = 0;
    std::size_t end = 0;

    bool operator==(const LineSpan&) const = default;
};

// One line: its pieces in order (the spaces between its words included,
// those it was broken at left out) and its width.
struct BrokenLine {
    std::vector<LineSpan> spans;
    float width = 0.0f;
};

// The lines of the runs at most `width` wide. A space (U+0020) is the only
// place a line breaks, and the spaces at a break belong to neither line; a
// line feed always ends a line. A word wider than `width` starts a line of
// its own and is split between characters, as many on each line as fit
// (at least one). Spaces that open the text or follow a line feed are kept.
// An empty text has one empty line.
std::vector<BrokenLine> break_lines(std::span<const std::string_view> runs, float width,
                                    const MeasureRunText& measure);

// The same for one plain text: its lines as pieces of it.
std::vector<std::string_view> break_text(std::string_view text, float width,
                                         const std::function<float(std::string_view)>& measure);

}  // namespace desktop
