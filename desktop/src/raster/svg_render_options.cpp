#include "raster/svg_render_options.hpp"

#include "core/embedded_files.hpp"

#include <fontconfig/fontconfig.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <span>

namespace desktop::svg_render_options_impl {

// The generic families of the figures' style sheet, and a last resort for
// every pattern, so that a family no face has ("system-ui", the renderer's
// own default) still finds DejaVu Sans.
constexpr char family_rules[] = R"xml(<?xml version="1.0"?>
<fontconfig>
  <alias binding="same"><family>sans-serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>serif</family><prefer><family>DejaVu Sans</family></prefer></alias>
  <alias binding="same"><family>monospace</family><prefer><family>DejaVu Sans Mono</family></prefer></alias>
  <match target="pattern"><edit name="family" mode="append_last"><string>DejaVu Sans</string></edit></match>
</fontconfig>
)xml";

// An anonymous memory file holding a copy of the bytes, named by its
// /proc/self/fd path; empty when it cannot be made. The descriptor stays
// open for the life of the process: the renderer opens the face by that
// path whenever it needs it.
std::string memory_file(const char* name, std::span<const unsigned char> bytes) {
    const int fd = memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) return {};
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + written, bytes.size() - written);
        if (n <= 0) {
            close(fd);
            return {};
        }
        written += static_cast<std::size_t>(n);
    }
    return "/proc/self/fd/" + std::to_string(fd);
}

}  // namespace desktop::svg_render_options_impl

namespace desktop {

SvgRenderOptions build_svg_options() {
    using svg_render_options_impl::memory_file;
    SvgRenderOptions options;
    options.default_family = "DejaVu Sans";
    FcConfig* config = FcConfigCreate();
    // Nothing to rescan: a rescan would bring back the system's configuration.
    FcConfigSetRescanInterval(config, 0);
    if (FcConfigParseAndLoadFromMemory(config, reinterpret_cast<const FcChar8*>(svg_render_options_impl::family_rules),
                                       FcTrue) == FcFalse) {
        std::fprintf(stderr, "the figure font rules did not load\n");
    }
    const std::array<std::pair<const char*, EmbeddedFont>, 3> faces = {
        std::pair{"DejaVuSans.ttf", EmbeddedFont::Sans},
        std::pair{"DejaVuSans-Bold.ttf", EmbeddedFont::Bold},
        std::pair{"DejaVuSansMono.ttf", EmbeddedFont::Mono},
    };
    for (const auto& [name, font] : faces) {
        const std::string path = memory_file(name, embedded_font(font));
        if (path.empty()) continue;
        if (FcConfigAppFontAddFile(config, reinterpret_cast<const FcChar8*>(path.c_str())) == FcTrue)
            options.font_files.push_back(path);
    }
    // Every thread's renderer takes its fonts from the current configuration;
    // it owns the configuration from here on, for the life of the process.
    FcConfigSetCurrent(config);
    FcConfigDestroy(config);
    return options;
}

const SvgRenderOptions& svg_render_options() {
    // Built once, never destroyed: detached workers may rasterise while main
    // returns.
    static const SvgRenderOptions* const options = new SvgRenderOptions(build_svg_options());
    return *options;
}

}  // namespace desktop
