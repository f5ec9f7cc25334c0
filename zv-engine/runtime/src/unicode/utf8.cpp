// UTF-8 decoding, encoding and code point counting.
#include "zv/unicode/unicode.hpp"

#include <cstring>

namespace zv::unicode {
namespace utf8 {

// Has length 1, so a decoder that meets a bad byte steps past one byte and tries again at the
// next.
constexpr Decoded ill_formed{replacement_character, 1, false};

// True for continuation bytes, 0x80 to 0xBF.
bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// Eight bytes at a time; true when none has its high bit set.
bool word_is_ascii(const char* p) {
    std::uint64_t word;
    // Copying the bytes avoids an unaligned read. Callers must make sure eight bytes remain from
    // p.
    std::memcpy(&word, p, sizeof word);
    return (word & 0x8080808080808080ULL) == 0;
}

// Length of the ASCII prefix of text[from..], found a word at a time.
std::size_t ascii_run_end(std::string_view text, std::size_t from) {
    // Returns an offset, not a count: the position of the first non-ASCII byte at or after `from`,
    // or text.size().
    std::size_t i = from;
    while (i + 8 <= text.size() && word_is_ascii(text.data() + i)) i += 8;
    while (i < text.size() && static_cast<unsigned char>(text[i]) < 0x80) ++i;
    return i;
}

}  // namespace utf8

// Expects a non-ASCII lead byte at offset. An ASCII byte falls to the ill-formed branch too. For
// "€", E2 82 AC, the value builds as 0x2, then 0x82, then (0x82 << 6) | 0x2C = 0x20AC.
Decoded decode_multibyte(std::string_view text, std::size_t offset) {
    // An offset at or past the end gives a default-constructed Decoded.
    if (offset >= text.size()) return {};
    const auto at = [&](std::size_t k) { return static_cast<unsigned char>(text[offset + k]); };
    const std::size_t left = text.size() - offset;
    const unsigned char b0 = at(0);

    // The allowed range of the second byte rules out overlong forms,
    // surrogates and values above U+10FFFF.
    std::uint32_t length;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    char32_t cp;
    // Lead bytes C0 and C1 are excluded because they could only start overlong two-byte forms.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        cp = b0 & 0x0F;
        if (b0 == 0xE0) low = 0xA0;
        if (b0 == 0xED) high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        cp = b0 & 0x07;
        if (b0 == 0xF0) low = 0x90;
        if (b0 == 0xF4) high = 0x8F;
    } else {
        return utf8::ill_formed;
    }
    // A sequence cut short by the end is one ill-formed byte, so the bytes after it are decoded
    // afresh.
    if (left < length) return utf8::ill_formed;
    const unsigned char b1 = at(1);
    if (b1 < low || b1 > high) return utf8::ill_formed;
    cp = (cp << 6) | (b1 & 0x3F);
    for (std::uint32_t k = 2; k < length; ++k) {
        const unsigned char b = at(k);
        // Only the second byte has a narrowed range. Later bytes just need to be continuation
        // bytes.
        if (!utf8::is_continuation(b)) return utf8::ill_formed;
        cp = (cp << 6) | (b & 0x3F);
    }
    return {cp, length, true};
}

// A non-scalar input is written as U+FFFD. The output uses one to four bytes, chosen by the
// thresholds 0x80, 0x800 and 0x10000.
void append_utf8(std::string& out, char32_t cp) {
    if (!is_scalar_value(cp)) cp = replacement_character;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string encode_utf8(char32_t cp) {
    std::string out;
    append_utf8(out, cp);
    return out;
}

bool is_ascii(std::string_view text) { return utf8::ascii_run_end(text, 0) == text.size(); }

// Skips ASCII runs and decodes only from non-ASCII bytes. The first ill-formed sequence decides
// the answer.
bool is_valid_utf8(std::string_view text) {
    std::size_t i = 0;
    while ((i = utf8::ascii_run_end(text, i)) < text.size()) {
        const Decoded d = decode_multibyte(text, i);
        if (!d.valid) return false;
        i += d.length;
    }
    return true;
}

// An ill-formed byte counts as one code point, matching the U+FFFD it decodes to.
std::size_t count_code_points(std::string_view text) {
    std::size_t count = 0;
    std::size_t i = 0;
    while (true) {
        const std::size_t run_end = utf8::ascii_run_end(text, i);
        count += run_end - i;
        i = run_end;
        if (i >= text.size()) return count;
        i += decode_multibyte(text, i).length;
        ++count;
    }
}

// An index past the end gives text.size(). Word skipping runs only while at least eight code
// points remain to pass, so it cannot overshoot. For index 10 over ten ASCII bytes and then "é",
// it skips 8 and decodes 2.
std::size_t byte_offset_of(std::string_view text, std::size_t index) {
    std::size_t i = 0;
    while (index > 0 && i < text.size()) {
        // Skip whole ASCII words while at least eight code points remain to pass.
        while (index >= 8 && i + 8 <= text.size() && utf8::word_is_ascii(text.data() + i)) {
            i += 8;
            index -= 8;
        }
        if (index == 0 || i >= text.size()) break;
        i += decode_at(text, i).length;
        --index;
    }
    return i;
}

// Counts start and end in code points, with end exclusive. The second lookup counts from the slice
// start, so the prefix is not walked again.
std::string_view code_point_slice(std::string_view text, std::size_t start, std::size_t end) {
    if (end <= start) return {};
    const std::size_t from = byte_offset_of(text, start);
    const std::string_view rest = text.substr(from);
    return rest.substr(0, byte_offset_of(rest, end - start));
}

// A decoded length of 0, as at the end of the text, gives nullopt. An ill-formed byte comes back
// as the encoded U+FFFD.
std::optional<std::string> char_at(std::string_view text, std::size_t index) {
    const Decoded d = decode_at(text, byte_offset_of(text, index));
    if (d.length == 0) return std::nullopt;
    return encode_utf8(d.code_point);
}

std::vector<std::string> split_chars(std::string_view text) {
    std::vector<std::string> chars;
    chars.reserve(count_code_points(text));
    for (char32_t cp : code_points(text)) chars.push_back(encode_utf8(cp));
    return chars;
}

std::u32string to_u32(std::string_view text) {
    std::u32string out;
    out.reserve(count_code_points(text));
    for (char32_t cp : code_points(text)) out.push_back(cp);
    return out;
}

std::string from_u32(std::u32string_view code_points) {
    std::string out;
    // One byte per code point is only a lower bound on the output size.
    out.reserve(code_points.size());
    for (char32_t cp : code_points) append_utf8(out, cp);
    return out;
}

}  // namespace zv::unicode
