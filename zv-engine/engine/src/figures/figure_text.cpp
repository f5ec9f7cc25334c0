#include "zv/figures/figure_text.hpp"

#include "zv/unicode/unicode.hpp"

namespace zv {

std::string truncate_text(std::string_view text, std::size_t n) {
    if (unicode::count_code_points(text) <= n) return std::string(text);
    const std::size_t keep = n >= 3 ? n - 3 : 0;
    std::string cut(unicode::trim_white_space_end(text.substr(0, unicode::byte_offset_of(text, keep))));
    cut += "...";
    return cut;
}

std::string shorten_text_start(std::string_view text, std::size_t n) {
    const std::size_t count = unicode::count_code_points(text);
    if (count <= n) return std::string(text);
    const std::size_t keep = n >= 2 ? n - 2 : 0;
    std::string out = "..";
    out += text.substr(unicode::byte_offset_of(text, count - keep));
    return out;
}

std::string capitalise_first(std::string_view text) {
    if (text.empty()) return std::string();
    const unicode::Decoded first = unicode::decode_at(text, 0);
    std::string out = unicode::upper_of(first.code_point);
    out += text.substr(first.length);
    return out;
}

std::string lowercase_first(char32_t c, std::string_view rest) {
    std::string out;
    if (c >= 'A' && c <= 'Z') {
        out.push_back(static_cast<char>(c - 'A' + 'a'));
    } else if (c < 0xC0) {
        unicode::append_utf8(out, c);
    } else {
        out = unicode::lower_of(c);
    }
    out += rest;
    return out;
}

std::string lower_first_word(std::string_view text) {
    std::size_t count = 0;
    bool shaped = true;
    for (auto it = unicode::code_points(text).begin(); it.offset() < text.size(); ++it) {
        const char32_t cp = *it;
        if (unicode::is_white_space(cp)) break;
        if (count == 0) {
            if (!(unicode::is_uppercase(cp) && unicode::is_letter(cp))) shaped = false;
        } else if (!(unicode::is_lowercase(cp) && unicode::is_letter(cp))) {
            shaped = false;
        }
        ++count;
        if (!shaped) break;
    }
    if (!shaped || count < 2) return std::string(text);
    const unicode::Decoded first = unicode::decode_at(text, 0);
    return lowercase_first(first.code_point, text.substr(first.length));
}

std::string strip_trailing_parenthesis(std::string_view text) {
    if (text.empty() || text.back() != ')') return std::string(text);
    const std::size_t open = text.rfind(" (");
    if (open == std::string_view::npos) return std::string(text);
    return std::string(text.substr(0, open));
}

}  // namespace zv
