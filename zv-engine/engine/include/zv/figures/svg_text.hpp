// Texts written into figure documents: escaped character data and the three
// number forms of SVG attributes.
#pragma once

#include <string>
#include <string_view>

namespace zv {

// "&" -> "&amp;", then "<" -> "&lt;", ">" -> "&gt;", '"' -> "&quot;";
// apostrophes and everything else unchanged. Ampersands go first, so nothing
// is escaped twice. The characters XML 1.0 forbids (U+0000-0008, 000B, 000C,
// 000E-001F, FFFE, FFFF) have no escape: each becomes U+FFFD.
std::string xml_escape(std::string_view text);

// The shortest fixed-notation text that reads back as the same double,
// without a fraction when whole: 44, 278, 11.200000000000001.
std::string svg_number(double x);

// Fixed notation rounded to `decimals` places: 300.0 (1), 0.43 (2).
std::string svg_fixed(double x, int decimals);

// A text's own font size as a style declaration, "font-size:12.2px". A
// presentation attribute (font-size="12.2") would lose to the size the
// style sheet gives the text's class; a style attribute wins over it.
std::string font_size_declaration(double size);

// The style attribute of a text that carries its own font size, with its
// leading space: ` style="font-size:12.2px"`.
std::string own_font_size(double size);

void append_svg_number(std::string& out, double x);
void append_svg_fixed(std::string& out, double x, int decimals);

}  // namespace zv
