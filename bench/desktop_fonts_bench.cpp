// The window's font atlas: registering the program's families and
// rasterising their glyphs into the RGBA texture the renderer uploads, as the
// window does once at start-up. The counters give the texture's size in
// bytes (width x height x 4) and in pixels on each side, and the processor
// time of all the process's threads per build (what one core would take).
#include "ui/fonts.hpp"

#include <benchmark/benchmark.h>

#include <imgui.h>

#include <sys/resource.h>

namespace {

double process_cpu_ms() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

void build_font_atlas(benchmark::State& state) {
    const double cpu_before = process_cpu_ms();
    int width = 0;
    int height = 0;
    int glyphs = 0;
    for (auto _ : state) {
        ImFontAtlas atlas;
        const desktop::UiFonts fonts = desktop::install_fonts(atlas);
        unsigned char* pixels = nullptr;
        atlas.GetTexDataAsRGBA32(&pixels, &width, &height);
        benchmark::DoNotOptimize(pixels);
        benchmark::DoNotOptimize(fonts);
        glyphs = 0;
        for (const ImFont* font : atlas.Fonts) glyphs += font->Glyphs.Size;
    }
    state.counters["all_threads_cpu_ms"] = (process_cpu_ms() - cpu_before) / static_cast<double>(state.iterations());
    state.counters["atlas_bytes"] = static_cast<double>(width) * height * 4;
    state.counters["atlas_width"] = width;
    state.counters["atlas_height"] = height;
    state.counters["glyphs"] = glyphs;
}
BENCHMARK(build_font_atlas)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace
