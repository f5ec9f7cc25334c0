// Full case mapping through ICU's string functions in the root locale. The
// per-character functions u_toupper and friends give only the simple
// mappings (U+00DF would stay itself), so single code points go through the
// string functions too.
#include "case_mapping_internal.hpp"
#include "utf16.hpp"
#include "zv/unicode/unicode.hpp"

#include <unicode/casemap.h>
#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <climits>

namespace zv::unicode {
namespace case_mapping {

constexpr const char* root_locale = "";

std::int32_t icu_map(CaseMapping mapping, char16_t* dest, std::int32_t capacity, const char16_t* src,
                     std::int32_t length, UErrorCode* status) {
    switch (mapping) {
    case CaseMapping::Upper: return u_strToUpper(dest, capacity, src, length, root_locale, status);
    case CaseMapping::Lower: return u_strToLower(dest, capacity, src, length, root_locale, status);
    case CaseMapping::Fold: return u_strFoldCase(dest, capacity, src, length, U_FOLD_CASE_DEFAULT, status);
    }
    return 0;
}

// Simple one-to-one mappings; used only if ICU reports a failure, which well
// formed input of bounded length does not produce.
char32_t simple_map(CaseMapping mapping, char32_t cp) {
    const auto c = static_cast<UChar32>(cp);
    switch (mapping) {
    case CaseMapping::Upper: return static_cast<char32_t>(u_toupper(c));
    case CaseMapping::Lower: return static_cast<char32_t>(u_tolower(c));
    case CaseMapping::Fold: return static_cast<char32_t>(u_foldCase(c, U_FOLD_CASE_DEFAULT));
    }
    return cp;
}

void map_piece(std::string_view piece, CaseMapping mapping, std::string& out) {
    const std::u16string src = utf16::utf8_to_utf16(piece);
    const auto length = static_cast<std::int32_t>(src.size());
    // A full mapping turns one UTF-16 unit into at most three.
    std::u16string dest(src.size() * 3 + 4, u'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        UErrorCode status = U_ZERO_ERROR;
        const std::int32_t written = icu_map(mapping, dest.data(), static_cast<std::int32_t>(dest.size()),
                                             src.data(), length, &status);
        if (status == U_BUFFER_OVERFLOW_ERROR && written > 0) {
            dest.resize(static_cast<std::size_t>(written));
            continue;
        }
        if (U_SUCCESS(status)) {
            utf16::append_utf8_from_utf16(out, std::u16string_view(dest).substr(0, static_cast<std::size_t>(written)));
            return;
        }
        break;
    }
    for (char32_t cp : code_points(piece)) append_utf8(out, simple_map(mapping, cp));
}

bool is_context_free_point(char32_t cp) { return !is_cased(cp) && !is_case_ignorable(cp); }

// Byte offset where the piece starting at `start` ends.
std::size_t piece_end(std::string_view text, std::size_t start, std::size_t piece_units) {
    // A byte never yields more than one UTF-16 unit.
    if (text.size() - start <= piece_units) return text.size();
    std::size_t units = 0;
    std::size_t last_clean_cut = 0;
    for (auto it = CodePointIterator(text, start); it.offset() < text.size(); ++it) {
        const std::size_t width = *it > 0xFFFF ? 2 : 1;
        if (units + width > piece_units) return last_clean_cut > start ? last_clean_cut : it.offset();
        if (it.offset() > start && is_context_free_point(*it)) last_clean_cut = it.offset();
        units += width;
    }
    return text.size();
}

void ascii_map(std::string& text, CaseMapping mapping) {
    const bool up = mapping == CaseMapping::Upper;
    for (char& c : text) {
        if (up ? (c >= 'a' && c <= 'z') : (c >= 'A' && c <= 'Z')) c = static_cast<char>(c ^ 0x20);
    }
}

std::string map_case(std::string_view text, CaseMapping mapping, std::size_t piece_units) {
    if (is_ascii(text)) {
        std::string out(text);
        ascii_map(out, mapping);
        return out;
    }
    piece_units = std::clamp<std::size_t>(piece_units, 2, INT32_MAX / 4);
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    for (std::size_t start = 0; start < text.size();) {
        const std::size_t end = piece_end(text, start, piece_units);
        map_piece(text.substr(start, end - start), mapping, out);
        start = end;
    }
    return out;
}

}  // namespace case_mapping

std::string to_upper(std::string_view text) {
    return case_mapping::map_case(text, case_mapping::CaseMapping::Upper, case_mapping::default_piece_units);
}

std::string to_lower(std::string_view text) {
    return case_mapping::map_case(text, case_mapping::CaseMapping::Lower, case_mapping::default_piece_units);
}

std::string fold_case(std::string_view text) {
    return case_mapping::map_case(text, case_mapping::CaseMapping::Fold, case_mapping::default_piece_units);
}

std::string upper_of(char32_t cp) { return to_upper(encode_utf8(cp)); }

std::string lower_of(char32_t cp) { return to_lower(encode_utf8(cp)); }

std::string title_of(char32_t cp) {
    std::u16string src;
    utf16::append_utf16(src, cp);
    char16_t dest[16];
    UErrorCode status = U_ZERO_ERROR;
    // The whole text is one word, so no word-break data is needed; without
    // break adjustment a mark such as U+0345 gets its own title case instead
    // of being skipped in search of a letter.
    constexpr std::uint32_t options = U_TITLECASE_WHOLE_STRING | U_TITLECASE_NO_BREAK_ADJUSTMENT;
    const std::int32_t written =
        icu::CaseMap::toTitle(case_mapping::root_locale, options, nullptr, src.data(),
                              static_cast<std::int32_t>(src.size()), dest, 16, nullptr, status);
    if (U_FAILURE(status)) return encode_utf8(static_cast<char32_t>(u_totitle(static_cast<UChar32>(cp))));
    std::string out;
    utf16::append_utf8_from_utf16(out, std::u16string_view(dest, static_cast<std::size_t>(written)));
    return out;
}

std::string capitalize(std::string_view text) {
    const Decoded first = decode_at(text, 0);
    if (first.length == 0) return {};
    std::string out = upper_of(first.code_point);
    // Lower-casing the whole text keeps the first code point as context for
    // final sigma ("ΑΣ" gives "Ας"). Only final sigma depends on context in the
    // root locale, and it needs a cased letter before it, so the first code
    // point's own part of the result is exactly lower_of(first).
    const std::string lowered = to_lower(text);
    out.append(lowered, lower_of(first.code_point).size());
    return out;
}

}  // namespace zv::unicode
