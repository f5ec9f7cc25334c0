// The characters the font atlas rasterises. Two sets: one for text a user
// may type or read (anything the embedded faces hold of the scripts and
// symbols of ordinary text), one for the program's own labels (the
// characters of its fixed texts and of the embedded documents), which keeps
// the many sizes of headings and formulas small. Both are built once and
// never freed: the atlas keeps pointers to them.
#pragma once

#include <imgui.h>

namespace desktop {

// Latin with its extensions, Greek, Cyrillic, general punctuation, super-
// and subscripts, currency, letterlike symbols, arrows, mathematical
// operators and technical symbols, and the labels' characters.
const ImWchar* reading_glyph_ranges();

// Basic Latin, the characters of the program's fixed texts and of
// the embedded catalogue, model descriptor and model data (also in capitals,
// as captions show them).
const ImWchar* label_glyph_ranges();

}  // namespace desktop
