// The binary files the executable carries: the six DejaVu faces of the
// window's text and the window icon (a 256 x 256 PNG). Their bytes are
// included at build time and live for the life of the process.
#pragma once

#include <cstddef>
#include <span>

namespace desktop {

enum class EmbeddedFont {
    Sans,         // DejaVu Sans, Book
    Bold,         // DejaVu Sans, Bold
    Mono,         // DejaVu Sans Mono, Book
    Serif,        // DejaVu Serif, Book
    SerifItalic,  // DejaVu Serif, Italic
    SerifBold,    // DejaVu Serif, Bold
};

std::span<const unsigned char> embedded_font(EmbeddedFont font);

std::span<const unsigned char> embedded_window_icon();

}  // namespace desktop
