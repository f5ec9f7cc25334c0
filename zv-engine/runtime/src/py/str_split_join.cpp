// split, splitlines, join and replace: texts cut into pieces or built from
// pieces, each result in one new buffer.
#include "str_methods_internal.hpp"

#include <zv/py/str_methods.hpp>
#include <zv/unicode/unicode.hpp>

#include <string>
#include <vector>

namespace zv::str_detail {

namespace str_split_join {

// The maximal runs of characters that are not White_Space.
std::vector<RuntimeValue> split_at_white_space(std::string_view text) {
    // A space ends the current run and pushes it, so leading, trailing and repeated white space
    // give no empty pieces: "  a  b " gives ["a", "b"], and empty or all-space text gives [].
    std::vector<RuntimeValue> pieces;
    std::size_t run_start = 0;
    bool in_run = false;
    for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it) {
        const bool space = unicode::is_white_space(*it);
        if (!space && !in_run) {
            run_start = it.offset();
            in_run = true;
        } else if (space && in_run) {
            pieces.push_back(str_value(text.substr(run_start, it.offset() - run_start)));
            in_run = false;
        }
    }
    // A run still open at the end reaches the last byte.
    if (in_run) pieces.push_back(str_value(text.substr(run_start)));
    return pieces;
}

// An empty separator matches at every character boundary, both ends
// included, so every character becomes a piece between two empty ones.
std::vector<RuntimeValue> split_at_boundaries(std::string_view text) {
    std::vector<RuntimeValue> pieces;
    pieces.push_back(str_value(std::string()));
    // For "ab" the pieces are "", "a", "b", ""; empty text gives just the two empty ones.
    for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it)
        pieces.push_back(str_value(text.substr(it.offset(), it.next_offset() - it.offset())));
    pieces.push_back(str_value(std::string()));
    return pieces;
}

std::vector<RuntimeValue> split_at(std::string_view text, std::string_view sep) {
    std::vector<RuntimeValue> pieces;
    std::size_t start = 0;
    // Each hit closes the piece before it and the search resumes just past the separator, so
    // matches never overlap and adjacent separators give empty pieces: "a,,b" split at "," is
    // ["a", "", "b"].
    for (std::size_t hit; (hit = find_bytes(text, sep, start)) != std::string_view::npos; start = hit + sep.size())
        pieces.push_back(str_value(text.substr(start, hit - start)));
    // The remainder is always pushed, so there is one piece more than hits, and text without sep
    // gives [text].
    pieces.push_back(str_value(text.substr(start)));
    return pieces;
}

// Non-overlapping occurrences of a non-empty needle, from the left.
std::size_t count_occurrences(std::string_view text, std::string_view needle) {
    std::size_t count = 0;
    // Stepping by needle.size() counts exactly the hits that the building loop in str_replace
    // visits.
    for (std::size_t at = 0; (at = find_bytes(text, needle, at)) != std::string_view::npos; at += needle.size())
        ++count;
    return count;
}

// Whether `base` bytes plus `copies` copies of `piece` stay within the limit.
bool repeated_size_allowed(std::size_t base, std::size_t copies, std::size_t piece) {
    if (base > kTextByteLimit) return false;
    if (copies == 0 || piece == 0) return true;
    // Dividing rather than multiplying keeps copies * piece from overflowing.
    return copies <= (kTextByteLimit - base) / piece;
}

}  // namespace str_split_join

Result<RuntimeValue> str_split(std::string_view text, MethodArgs args) {
    // An explicit empty separator does not raise; it splits at every character boundary.
    if (args.empty()) return list_value(str_split_join::split_at_white_space(text));
    const std::string_view sep = TRY(text_argument(args, 0));
    if (sep.empty()) return list_value(str_split_join::split_at_boundaries(text));
    return list_value(str_split_join::split_at(text, sep));
}

// Lines end at a line feed only; a carriage return just before it goes with
// it, a lone carriage return stays in the line.
Result<RuntimeValue> str_splitlines(std::string_view text, MethodArgs) {
    std::vector<RuntimeValue> lines;
    std::size_t start = 0;
    // The loop stops once start reaches the end, so text ending in a line feed gives no trailing
    // empty line, and empty text gives [].
    while (start < text.size()) {
        const std::size_t lf = text.find('\n', start);
        if (lf == std::string_view::npos) {
            lines.push_back(str_value(text.substr(start)));
            break;
        }
        std::size_t end = lf;
        // end > start keeps the line's first byte from being dropped; "a\r\nb" gives ["a", "b"].
        if (end > start && text[end - 1] == '\r') --end;
        lines.push_back(str_value(text.substr(start, end - start)));
        start = lf + 1;
    }
    return list_value(std::move(lines));
}

Result<RuntimeValue> str_join(std::string_view text, MethodArgs args) {
    if (args.empty()) return type_error("join");
    const std::vector<RuntimeValue> elements = TRY(iterate_value(args[0]));
    std::size_t element_bytes = 0;
    for (const RuntimeValue& element : elements) {
        if (!element.is(ValueKind::Str)) return type_error("a str is required");
        const std::size_t size = element.as_str().size();
        // Subtracting from the limit keeps the running total from wrapping; every element is
        // checked before anything is built.
        if (size > kTextByteLimit - element_bytes) return text_too_large_error();
        element_bytes += size;
    }
    const std::size_t separators = elements.empty() ? 0 : elements.size() - 1;
    // Three elements joined with ", " add two separators, four bytes.
    if (!str_split_join::repeated_size_allowed(element_bytes, separators, text.size())) return text_too_large_error();

    std::string out;
    out.reserve(element_bytes + separators * text.size());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (i > 0) out += text;
        out += elements[i].as_str();
    }
    return str_value(std::move(out));
}

Result<RuntimeValue> str_replace(std::string_view text, MethodArgs args) {
    const std::string_view old_text = TRY(text_argument(args, 0));
    const std::string_view new_text = TRY(text_argument(args, 1));
    std::string out;
    if (old_text.empty()) {
        // The new text goes before every character and at the end.
        const std::size_t slots = unicode::count_code_points(text) + 1;
        // For "ab" with new text "-" there are 3 slots, and the result is "-a-b-".
        if (!str_split_join::repeated_size_allowed(text.size(), slots, new_text.size())) return text_too_large_error();
        out.reserve(text.size() + slots * new_text.size());
        for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it) {
            out += new_text;
            out += text.substr(it.offset(), it.next_offset() - it.offset());
        }
        out += new_text;
        return str_value(std::move(out));
    }
    // Counting first gives the exact output size, checked before building: "aXbX" with "X" to "YY"
    // has 2 hits, 2 kept bytes and 6 output bytes, "aYYbYY".
    const std::size_t hits = str_split_join::count_occurrences(text, old_text);
    if (hits == 0) return str_value(text);
    const std::size_t kept = text.size() - hits * old_text.size();
    if (!str_split_join::repeated_size_allowed(kept, hits, new_text.size())) return text_too_large_error();
    out.reserve(kept + hits * new_text.size());
    std::size_t start = 0;
    for (std::size_t hit; (hit = find_bytes(text, old_text, start)) != std::string_view::npos;
         start = hit + old_text.size()) {
        out += text.substr(start, hit - start);
        out += new_text;
    }
    // The tail after the last hit is copied unchanged.
    out += text.substr(start);
    return str_value(std::move(out));
}

}  // namespace zv::str_detail
