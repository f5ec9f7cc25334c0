// The SVG renderer's options, built once per process by the first thread
// that rasterises a figure: a private font configuration holding only the
// three embedded DejaVu faces, in which sans-serif and serif resolve to
// DejaVu Sans, monospace to DejaVu Sans Mono, and every other family (the
// renderer's default included) falls back to DejaVu Sans. No system font is
// ever seen.
#pragma once

#include <string>
#include <vector>

namespace desktop {

struct SvgRenderOptions {
    std::string default_family;           // "DejaVu Sans"
    std::vector<std::string> font_files;  // where the faces are read from, in load order
};

// The process-wide options: the first call builds them (build_svg_options)
// and puts the private font configuration into force for every thread;
// callers that arrive meanwhile wait; later calls only read.
const SvgRenderOptions& svg_render_options();

// Loads DejaVu Sans, DejaVu Sans Bold and DejaVu Sans Mono, in this order,
// each from a fresh copy of its embedded bytes in an anonymous memory file
// (no file is written), into a new font configuration with the family rules
// above, and makes it the current one. Reached only through
// svg_render_options.
SvgRenderOptions build_svg_options();

}  // namespace desktop
