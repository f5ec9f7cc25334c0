// The cutting of vector and matrix texts into items, as views into the text,
// for the readers that keep the items as texts and for the ones that read
// each item straight into a number without copying it.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "zv/unicode/unicode.hpp"

namespace zv::vector_items {

// The text without the "[" and "]" characters at either end, however many.
inline std::string_view strip_brackets(std::string_view text) {
    const std::size_t first = text.find_first_not_of("[]");
    if (first == std::string_view::npos) return {};
    const std::size_t last = text.find_last_not_of("[]");
    return text.substr(first, last - first + 1);
}

inline bool is_blank(std::string_view text) { return unicode::trim_white_space(text).empty(); }

// The end of a row junction "]" ws? ","? ws? "[" that starts at `close`
// (a "]"), just past its "["; nullopt when there is none.
inline std::optional<std::size_t> junction_end(std::string_view text, std::size_t close) {
    auto skip_white_space = [&](std::size_t i) {
        while (i < text.size()) {
            const unicode::Decoded d = unicode::decode_at(text, i);
            if (!unicode::is_white_space(d.code_point)) break;
            i += d.length;
        }
        return i;
    };
    std::size_t i = skip_white_space(close + 1);
    if (i < text.size() && text[i] == ',') i = skip_white_space(i + 1);
    if (i < text.size() && text[i] == '[') return i + 1;
    return std::nullopt;
}

// Calls take(item) for every item of a vector text in order: the text
// trimmed, one outer "[...]" pair removed, cut at runs of white space, ","
// and ";". Stops at the first call that returns false; gives whether none did.
template <class Take>
bool for_each_item(std::string_view text, Take&& take) {
    std::string_view body = unicode::trim_white_space(text);
    if (body.size() >= 2 && body.front() == '[' && body.back() == ']') body = body.substr(1, body.size() - 2);
    std::size_t piece_start = 0;
    std::size_t i = 0;
    while (i < body.size()) {
        const auto byte = static_cast<unsigned char>(body[i]);
        std::size_t length = 1;
        bool separator = false;
        if (byte < 0x80) {
            separator = byte == ',' || byte == ';' || byte == ' ' || (byte >= 0x09 && byte <= 0x0D);
        } else {
            // An ill-formed byte reads as U+FFFD, which is no separator.
            const unicode::Decoded d = unicode::decode_multibyte(body, i);
            length = d.length;
            separator = unicode::is_white_space(d.code_point);
        }
        if (separator) {
            if (i > piece_start && !take(body.substr(piece_start, i - piece_start))) return false;
            piece_start = i + length;
        }
        i += length;
    }
    if (piece_start < body.size()) return take(body.substr(piece_start));
    return true;
}

// Calls take(row) for the text of every row of a bracketed matrix text whose
// outer brackets are already gone: a "]" followed by optional white space, at
// most one "," and optional white space and a "[" ends a row. The rows are
// the runs of text between those junctions. Stops as for_each_item does.
template <class Take>
bool for_each_bracket_row(std::string_view text, Take&& take) {
    std::size_t row_start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] == ']') {
            if (const std::optional<std::size_t> next = junction_end(text, i)) {
                if (!take(text.substr(row_start, i - row_start))) return false;
                i = *next;
                row_start = i;
                continue;
            }
        }
        ++i;
    }
    return take(text.substr(row_start));
}

// Calls take(row) for every row text of a matrix text that is not blank:
// "[[1, 2], [3, 4]]", "[[1 2][3 4]]", "1 2; 3 4". Stops as for_each_item does.
template <class Take>
bool for_each_matrix_row(std::string_view text, Take&& take) {
    const std::string_view body = unicode::trim_white_space(text);
    auto take_unless_blank = [&](std::string_view row) { return is_blank(row) || take(row); };
    if (body.starts_with("[[")) return for_each_bracket_row(strip_brackets(body), take_unless_blank);
    std::size_t start = 0;
    while (true) {
        const std::size_t semicolon = body.find(';', start);
        const std::string_view row =
            body.substr(start, semicolon == std::string_view::npos ? body.npos : semicolon - start);
        if (!take_unless_blank(row)) return false;
        if (semicolon == std::string_view::npos) return true;
        start = semicolon + 1;
    }
}

}  // namespace zv::vector_items
