/*
 * Gives the embedded fonts and the window icon as byte spans over symbols defined outside C++.
 * Each symbol pair marks the start and the one-past-end of one file's bytes. embedded_font picks a
 * pair by the EmbeddedFont value, and between turns it into a span whose length is the pointer
 * difference.
 */
#include "core/embedded_files.hpp"

// Defined by the generated assembler file that includes the files' bytes.
extern "C" {
extern const unsigned char desktop_blob_font_sans_begin[], desktop_blob_font_sans_end[];
extern const unsigned char desktop_blob_font_bold_begin[], desktop_blob_font_bold_end[];
extern const unsigned char desktop_blob_font_mono_begin[], desktop_blob_font_mono_end[];
extern const unsigned char desktop_blob_font_serif_begin[], desktop_blob_font_serif_end[];
extern const unsigned char desktop_blob_font_serif_it_begin[], desktop_blob_font_serif_it_end[];
extern const unsigned char desktop_blob_font_serif_bf_begin[], desktop_blob_font_serif_bf_end[];
extern const unsigned char desktop_blob_window_icon_begin[], desktop_blob_window_icon_end[];
}

namespace desktop::embedded_files {

// The end symbol must not come before begin: the difference is cast to size_t, so a reversed pair
// would give an enormous length.
std::span<const unsigned char> between(const unsigned char* begin, const unsigned char* end) {
    return {begin, static_cast<std::size_t>(end - begin)};
}

}  // namespace desktop::embedded_files

namespace desktop {

std::span<const unsigned char> embedded_font(EmbeddedFont font) {
    using embedded_files::between;
    switch (font) {
        case EmbeddedFont::Sans: return between(desktop_blob_font_sans_begin, desktop_blob_font_sans_end);
        case EmbeddedFont::Bold: return between(desktop_blob_font_bold_begin, desktop_blob_font_bold_end);
        case EmbeddedFont::Mono: return between(desktop_blob_font_mono_begin, desktop_blob_font_mono_end);
        case EmbeddedFont::Serif: return between(desktop_blob_font_serif_begin, desktop_blob_font_serif_end);
        case EmbeddedFont::SerifItalic:
            return between(desktop_blob_font_serif_it_begin, desktop_blob_font_serif_it_end);
        case EmbeddedFont::SerifBold:
            return between(desktop_blob_font_serif_bf_begin, desktop_blob_font_serif_bf_end);
    }
    // Reached only for a value outside the enumerators, which gives an empty span.
    return {};
}

std::span<const unsigned char> embedded_window_icon() {
    // The icon span is built the same way as the fonts.
    return embedded_files::between(desktop_blob_window_icon_begin, desktop_blob_window_icon_end);
}

}  // namespace desktop
