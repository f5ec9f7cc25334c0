// Fitting a figure text into its room: measured with the faces the figure is
// drawn in, cut at a word boundary and ended with "...", keeping the part that
// tells the reader most (the ", entry N" ending of a title, the value of a
// note line).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "zv/figures/text_metrics.hpp"

namespace zv {

// The same three full stops as truncate_text, so that a figure shows one
// style of cut.
inline constexpr std::string_view fitted_ellipsis = "...";

// The text when it fits in `room` figure units. Otherwise its longest start
// that ends before a white space (less trailing white space and ",;:.") and
// fits with "..." after it, preferring one outside parentheses when that
// still fills half the room; when not even the first word fits, its longest
// start of whole characters that does; "" when not even "..." fits.
std::string fit_text(std::string_view text, const TextStyle& style, double room);

// Where a title's ending ", entry N" or ", row R column C" starts (with a
// unit in parentheses after it, when there is one); npos without one.
std::size_t title_ending_start(std::string_view text);

// fit_text that keeps a title's ending whole and cuts before it:
// "First-moment estimate..., entry 1".
std::string fit_title(std::string_view text, const TextStyle& style, double room);

// truncate_text to n characters that keeps a title's ending whole.
std::string truncate_title(std::string_view text, std::size_t n);

// At most n characters, for a title the window shows: cut after the last
// word that leaves room for "..." (three of the n), before a parenthesised
// remark rather than inside it unless that loses more than half; a single
// word longer than that is cut inside. Separators and white space at the cut
// are removed; "" when n leaves no room for "...".
std::string shorten_at_word(std::string_view text, std::size_t n);

// shorten_at_word to n characters that keeps a title's ending whole.
std::string shorten_title_at_word(std::string_view text, std::size_t n);

// The text cut to n characters by truncate_text when that fits the room;
// else the whole text fitted to the room by fit_text, so that a text cut
// further is cut once, at a word boundary.
std::string cut_to_fit(std::string_view text, std::size_t n, const TextStyle& style, double room);

// The same for a title, given as its own rules cut it (`cut`, the whole
// title when none did) and whole: the cut, brought to n characters by
// truncate_title of the whole title when it has more, where that fits the
// room; else the whole title fitted by fit_title. A cut title is never cut
// again.
std::string cut_title_to_fit(std::string_view cut, std::string_view whole, std::size_t n, const TextStyle& style,
                             double room);

// A text whose part from byte `kept_from` on is never cut ("[1] = 0.5 at
// x = 2"): as cut_to_fit, the cut by characters or to the room made in the
// part before it; where n characters leave that part no room, it is cut to
// the room alone; "" when not even that leaves it a character and "...".
std::string cut_to_fit_before(std::string_view text, std::size_t kept_from, std::size_t n, const TextStyle& style,
                              double room);

// The size a text that must not be cut (a number) is drawn at to fit its
// room: the style's own size when it fits, else smaller, in steps of a
// tenth of a pixel, but not below `smallest`.
double size_to_fit(std::string_view text, const TextStyle& style, double room, double smallest);

// A note line "a = 1;  b = 2" keeps as many whole parts as fit, the first
// ones; a first part that does not fit alone is cut by fit_text.
std::string fit_note(std::string_view text, const TextStyle& style, double room);

// The note cut to n characters by truncate_text when that fits the room;
// else the whole note fitted by fit_note.
std::string cut_note_to_fit(std::string_view text, std::size_t n, const TextStyle& style, double room);

}  // namespace zv
