#include "zv/figures/text_fitting.hpp"

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

#include "zv/figures/figure_text.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::text_fitting {

constexpr std::string_view note_separator = ";  ";

// Widths summed in another order may differ in their last bits: a text
// measured to fit exactly still fits.
constexpr double slack = 1e-6;

bool is_ascii_digit(char c) { return c >= '0' && c <= '9'; }

// The digits at `at`: where they end, or npos when there are none.
std::size_t digits_end(std::string_view text, std::size_t at) {
    std::size_t end = at;
    while (end < text.size() && is_ascii_digit(text[end])) ++end;
    return end == at ? std::string_view::npos : end;
}

// Nothing after the entry words, or a unit in parentheses that ends the text.
bool only_a_unit_follows(std::string_view rest) {
    return rest.empty() || (rest.starts_with(" (") && rest.ends_with(")"));
}

std::size_t ending_after(std::string_view text, std::string_view words, bool with_column) {
    const std::size_t at = text.rfind(words);
    if (at == std::string_view::npos) return std::string_view::npos;
    std::size_t end = digits_end(text, at + words.size());
    if (end == std::string_view::npos) return std::string_view::npos;
    if (with_column) {
        constexpr std::string_view column = " column ";
        if (text.substr(end, column.size()) != column) return std::string_view::npos;
        end = digits_end(text, end + column.size());
        if (end == std::string_view::npos) return std::string_view::npos;
    }
    return only_a_unit_follows(text.substr(end)) ? at : std::string_view::npos;
}

// The start, less trailing white space and the punctuation that would
// stand before the ellipsis: a full stop there would read as a fourth.
std::string_view trimmed_start(std::string_view start) {
    start = unicode::trim_white_space_end(start);
    while (!start.empty() && (start.back() == ',' || start.back() == ';' || start.back() == ':' || start.back() == '.'))
        start = unicode::trim_white_space_end(start.substr(0, start.size() - 1));
    return start;
}

// The longest start of a text too long for its room that ends before a
// white space (less trailing white space and ",;:.") and fits with the
// ellipsis after it, preferring one outside parentheses when that still
// fills half the room; when not even the first word fits, its longest start
// of whole characters that does; the ellipsis alone when nothing does.
// `measure` gives the width of a start of the text.
template <typename Measure>
std::string cut_at_word(std::string_view text, double room, double ellipsis, Measure measure) {
    std::string_view best_word;
    std::string_view best_closed_word;  // outside every parenthesis
    std::string_view best_characters;
    int depth = 0;
    for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it) {
        const std::string_view start = trimmed_start(text.substr(0, it.offset()));
        const bool fits = !start.empty() && measure(start) + ellipsis <= room + slack;
        if (fits) {
            best_characters = start;
            if (unicode::is_white_space(*it)) {
                best_word = start;
                if (depth == 0) best_closed_word = start;
            }
        }
        if (*it == '(') ++depth;
        if (*it == ')' && depth > 0) --depth;
    }
    // A cut inside a parenthesised remark leaves it open: cut before the
    // remark instead, unless that loses more than half the room.
    std::string_view kept = best_word.empty() ? best_characters : best_word;
    if (!best_closed_word.empty() && measure(best_closed_word) >= room / 2.0) kept = best_closed_word;
    std::string out(kept);
    out += fitted_ellipsis;
    return out;
}

}  // namespace zv::text_fitting

namespace zv {

std::string fit_text(std::string_view text, const TextStyle& style, double room) {
    if (text_width(text, style) <= room + text_fitting::slack) return std::string(text);
    const double ellipsis = text_width(fitted_ellipsis, style);
    if (ellipsis > room + text_fitting::slack) return std::string();
    // The width of every start that ends at a character boundary, by its
    // byte length; a space counts once the text goes on after it, as the
    // width of the whole text counts it.
    std::vector<std::pair<std::size_t, double>> widths{{0, 0.0}};
    const double space = text_width("x x", style) - text_width("xx", style);
    double pending = 0.0;
    for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it) {
        const std::string_view character = text.substr(it.offset(), it.next_offset() - it.offset());
        const double own = text_width(character, style);
        double width = widths.back().second;
        if (own == 0.0 && (character == " " || character == "\t" || character == "\n" || character == "\r")) {
            if (width > 0.0) pending = space;
        } else {
            width += pending + own;
            pending = 0.0;
        }
        widths.emplace_back(it.next_offset(), width);
    }
    return text_fitting::cut_at_word(text, room, ellipsis, [&](std::string_view start) {
        return std::lower_bound(widths.begin(), widths.end(), start.size(),
                                [](const auto& entry, std::size_t size) { return entry.first < size; })
            ->second;
    });
}

std::size_t title_ending_start(std::string_view text) {
    const std::size_t entry = text_fitting::ending_after(text, ", entry ", false);
    if (entry != std::string_view::npos) return entry;
    return text_fitting::ending_after(text, ", row ", true);
}

namespace text_fitting {

// The head fitted by fit_text to the room the ending leaves it, and the
// ending whole after it; none when that leaves no room for the ellipsis.
std::optional<std::string> fit_before(std::string_view head, std::string_view ending, const TextStyle& style,
                                      double room) {
    // Measured as it stands after a character, so that a space it begins
    // with counts.
    const double ending_width = text_width("x" + std::string(ending), style) - text_width("x", style);
    const double head_room = room - ending_width;
    if (head_room < text_width(fitted_ellipsis, style)) return std::nullopt;
    std::string out = fit_text(head, style, head_room);
    // An ellipsis alone would say nothing of the head.
    if (out.empty() || out == fitted_ellipsis) return std::nullopt;
    out += ending;
    return out;
}

// The head cut by `cut` to the characters the ending leaves it of n, and
// the ending whole after it; none when that leaves the head no character
// before its ellipsis.
template <typename Cut>
std::optional<std::string> cut_before(std::string_view head, std::string_view ending, std::size_t n, Cut cut) {
    const std::size_t ending_length = unicode::count_code_points(ending);
    if (ending_length + unicode::count_code_points(fitted_ellipsis) + 1 > n) return std::nullopt;
    std::string out = cut(head, n - ending_length);
    out += ending;
    return out;
}

}  // namespace text_fitting

std::string fit_title(std::string_view text, const TextStyle& style, double room) {
    if (text_width(text, style) <= room + text_fitting::slack) return std::string(text);
    const std::size_t at = title_ending_start(text);
    if (at == std::string_view::npos || at == 0) return fit_text(text, style, room);
    std::optional<std::string> out = text_fitting::fit_before(text.substr(0, at), text.substr(at), style, room);
    return out ? std::move(*out) : fit_text(text, style, room);
}

std::string shorten_at_word(std::string_view text, std::size_t n) {
    if (unicode::count_code_points(text) <= n) return std::string(text);
    const std::size_t ellipsis = unicode::count_code_points(fitted_ellipsis);
    if (n < ellipsis) return std::string();
    // Counted in characters, the ellipsis's among them.
    return text_fitting::cut_at_word(text, static_cast<double>(n), static_cast<double>(ellipsis),
                                     [](std::string_view start) {
                                         return static_cast<double>(unicode::count_code_points(start));
                                     });
}

namespace text_fitting {

// A cut of the title to n characters that keeps its ending whole, the head
// cut by `cut`.
template <typename Cut>
std::string cut_title(std::string_view text, std::size_t n, Cut cut) {
    if (unicode::count_code_points(text) <= n) return std::string(text);
    const std::size_t at = title_ending_start(text);
    if (at == std::string_view::npos || at == 0) return cut(text, n);
    std::optional<std::string> out = cut_before(text.substr(0, at), text.substr(at), n, cut);
    return out ? std::move(*out) : cut(text, n);
}

}  // namespace text_fitting

std::string truncate_title(std::string_view text, std::size_t n) {
    return text_fitting::cut_title(text, n, truncate_text);
}

std::string shorten_title_at_word(std::string_view text, std::size_t n) {
    return text_fitting::cut_title(text, n, shorten_at_word);
}

namespace text_fitting {

// The cut by characters where it fits the room; else the whole text fitted
// by `fit`, so that the text is cut once.
template <typename Fit>
std::string cut_or_fit(std::string cut, std::string_view whole, const TextStyle& style, double room, Fit fit) {
    if (text_width(cut, style) <= room + slack) return cut;
    return fit(whole, style, room);
}

}  // namespace text_fitting

std::string cut_to_fit(std::string_view text, std::size_t n, const TextStyle& style, double room) {
    return text_fitting::cut_or_fit(truncate_text(text, n), text, style, room, fit_text);
}

std::string cut_title_to_fit(std::string_view cut, std::string_view whole, std::size_t n, const TextStyle& style,
                             double room) {
    std::string shown = unicode::count_code_points(cut) <= n ? std::string(cut) : truncate_title(whole, n);
    return text_fitting::cut_or_fit(std::move(shown), whole, style, room, fit_title);
}

std::string cut_note_to_fit(std::string_view text, std::size_t n, const TextStyle& style, double room) {
    return text_fitting::cut_or_fit(truncate_text(text, n), text, style, room, fit_note);
}

std::string cut_to_fit_before(std::string_view text, std::size_t kept_from, std::size_t n, const TextStyle& style,
                              double room) {
    if (unicode::count_code_points(text) <= n && text_width(text, style) <= room + text_fitting::slack)
        return std::string(text);
    kept_from = std::min(kept_from, text.size());
    const std::string_view head = text.substr(0, kept_from);
    const std::string_view ending = text.substr(kept_from);
    const std::optional<std::string> cut = text_fitting::cut_before(head, ending, n, truncate_text);
    if (cut && text_width(*cut, style) <= room + text_fitting::slack) return *cut;
    return text_fitting::fit_before(head, ending, style, room).value_or(std::string());
}

double size_to_fit(std::string_view text, const TextStyle& style, double room, double smallest) {
    const double width = text_width(text, style);
    if (width <= room + text_fitting::slack) return style.size;
    return std::max(std::floor(style.size * room / width * 10.0) / 10.0, smallest);
}

std::string fit_note(std::string_view text, const TextStyle& style, double room) {
    if (text_width(text, style) <= room + text_fitting::slack) return std::string(text);
    std::string_view kept;
    for (std::size_t at = text.find(text_fitting::note_separator); at != std::string_view::npos;
         at = text.find(text_fitting::note_separator, at + 1)) {
        if (text_width(text.substr(0, at), style) > room + text_fitting::slack) break;
        kept = text.substr(0, at);
    }
    if (!kept.empty()) return std::string(kept);
    const std::size_t first_end = text.find(text_fitting::note_separator);
    return fit_text(text.substr(0, first_end), style, room);
}

}  // namespace zv
