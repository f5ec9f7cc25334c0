// The desktop's worker jobs: the compute job end to end (form -> request
// text -> solve -> answer record with its explanation) for a few worked
// examples, rasterising one answer figure at the page's scale 2 and at
// scale 1, and the mip levels of its texture.
#include "core/capability_form.hpp"
#include "core/compute_answer.hpp"
#include "core/figure_job.hpp"
#include "core/model_descriptors.hpp"
#include "raster/mip_chain.hpp"
#include "raster/svg_raster.hpp"

#include <benchmark/benchmark.h>

#include <zv/figures/figure_builder.hpp>
#include <zv/json/json.hpp>
#include <zv/solve/solve.hpp>

#include <cstdlib>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const orbista::BuiltinModel& model() { return desktop::builtin_models()[0]; }

desktop::CapabilityForm form_of(const char* key) {
    std::optional<desktop::CapabilityForm> form = desktop::build_capability_form(key);
    if (!form) {
        std::fprintf(stderr, "no capability %s\n", key);
        std::abort();
    }
    return *form;
}

void compute_job(benchmark::State& state, const char* key) {
    const desktop::CapabilityForm form = form_of(key);
    for (auto _ : state) {
        desktop::ComputeResult result = desktop::compute_answer(model(), form);
        if (!result.answer.solved || !result.answer.explanation) state.SkipWithError("not solved and explained");
        benchmark::DoNotOptimize(result);
    }
}
BENCHMARK_CAPTURE(compute_job, adam_step, "ml_adam_step")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(compute_job, average_precision, "ml_average_precision")->Unit(benchmark::kMicrosecond);

// The first figure of the Adam step's worked example (a sweep of 41 points).
const std::string& adam_figure() {
    static const std::string svg = [] {
        const desktop::ComputeResult result = desktop::compute_answer(model(), form_of("ml_adam_step"));
        const zv::JsonValue request = zv::parse_json(result.request_text).value();
        const zv::SolveRequest read = zv::read_solve_request(request);
        const std::vector<zv::Figure> figures =
            zv::draw_figures(model().model(), read.key, read.inputs, read.target, std::nullopt, std::nullopt, std::nullopt);
        if (figures.empty()) std::abort();
        return figures.front().svg;
    }();
    return svg;
}

void rasterise_figure(benchmark::State& state) {
    const float scale = static_cast<float>(state.range(0));
    const bool dark = state.range(1) != 0;
    const std::string& svg = adam_figure();
    desktop::rasterise_svg(svg, dark, scale);  // the font set-up, once per process
    for (auto _ : state) {
        std::optional<desktop::RasterImage> image = desktop::rasterise_svg(svg, dark, scale);
        if (!image) state.SkipWithError("not rasterised");
        benchmark::DoNotOptimize(image);
    }
    state.SetLabel(std::to_string(static_cast<int>(520 * scale)) + "x" + std::to_string(static_cast<int>(340 * scale)) +
                   (dark ? " dark" : " light"));
}
BENCHMARK(rasterise_figure)->ArgsProduct({{1, 2}, {0, 1}})->Unit(benchmark::kMillisecond);

// The smaller levels the window uploads with a figure's texture (on the
// window's thread, when a reply is applied).
void figure_mip_levels(benchmark::State& state) {
    const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(adam_figure(), false, 2.0f);
    if (!image) {
        state.SkipWithError("not rasterised");
        return;
    }
    for (auto _ : state) {
        std::vector<desktop::RasterImage> levels = desktop::mip_levels(*image);
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(figure_mip_levels)->Unit(benchmark::kMillisecond);

// Everything the window makes of the image before upload: the image and its
// levels, with the transparent texels of each coloured.
void figure_texture_levels(benchmark::State& state) {
    const std::optional<desktop::RasterImage> image = desktop::rasterise_svg(adam_figure(), false, 2.0f);
    if (!image) {
        state.SkipWithError("not rasterised");
        return;
    }
    for (auto _ : state) {
        std::vector<desktop::RasterImage> levels = desktop::texture_levels(*image);
        benchmark::DoNotOptimize(levels);
    }
}
BENCHMARK(figure_texture_levels)->Unit(benchmark::kMillisecond);

}  // namespace
