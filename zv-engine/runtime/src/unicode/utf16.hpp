// UTF-16 conversions for handing texts to ICU's string functions.
#pragma once

#include <string>
#include <string_view>

namespace zv::unicode::utf16 {

void append_utf16(std::u16string& out, char32_t cp);

// Ill-formed UTF-8 bytes become U+FFFD, as everywhere in this layer.
std::u16string utf8_to_utf16(std::string_view text);

// A lone surrogate becomes U+FFFD.
void append_utf8_from_utf16(std::string& out, std::u16string_view units);

}  // namespace zv::unicode::utf16
