// The answer figures: building the figures of a documented answer (every
// procedure's first documented question; the median and the worst
// procedure, and how many ran into the 250 ms cap of the evaluator), the
// Adam step's worked example alone, and writing one SVG document.
#include "support/documented_forms.hpp"

#include <orbista/framework/builtin_model.hpp>
#include <zv/figures/figure_builder.hpp>
#include <zv/figures/line_plot.hpp>
#include <zv/figures/svg_document.hpp>
#include <zv/py/work_budget.hpp>
#include <zv/solve/solve.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

// The request, its answer and the work steps the solve used, so that drawing can be handed the
// finished answer instead of solving again.
struct DocumentedAnswer {
    zv::SolveRequest request;
    zv::SolveResult answer;
    std::uint64_t steps = 0;
};

// The first documented question of every procedure that solves, answered once.
const std::vector<DocumentedAnswer>& documented_answers() {
    // Built once per process on first call; both figure benchmarks share it, so no solving time
    // falls inside their timed loops.
    static const std::vector<DocumentedAnswer> answers = [] {
        const zv::ModelPack& pack = orbista::builtin_model();
        std::vector<DocumentedAnswer> out;
        for (zv_test::DocumentedForm& form : zv_test::documented_solved_forms(pack)) {
            // Keeps only each procedure's first documented form, so each key appears once.
            if (form.number != 1) continue;
            DocumentedAnswer a;
            a.request = std::move(form.request);
            // The steps are the rise of zv::work_counter across the single solve, taken just
            // before and after it.
            const std::uint64_t c0 = zv::work_counter();
            a.answer = zv::solve(pack, a.request);
            a.steps = zv::work_counter() - c0;
            out.push_back(std::move(a));
        }
        return out;
    }();
    return answers;
}

// Returns the number of figures so that DoNotOptimize has a value that depends on the whole
// drawing.
std::size_t draw(const DocumentedAnswer& a) {
    return zv::draw_figures(orbista::builtin_model(), a.request.key, a.request.inputs, a.request.target,
                            std::nullopt, std::nullopt, zv::HandedAnswer{a.answer, a.steps})
        .size();
}

void BM_FiguresOfEveryProcedure(benchmark::State& state) {
    const std::vector<DocumentedAnswer>& answers = documented_answers();
    // Each procedure keeps its fastest time over the iterations; 1e300 makes the first measured
    // time replace it.
    std::vector<double> best_ms(answers.size(), 1e300);
    for (auto _ : state) {
        for (std::size_t i = 0; i < answers.size(); ++i) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(draw(answers[i]));
            const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            best_ms[i] = std::min(best_ms[i], ms);
        }
    }
    std::vector<double> sorted = best_ms;
    std::sort(sorted.begin(), sorted.end());
    // The worst index is found in the unsorted times, whose order still matches the answers, so
    // its request key can name the label.
    const std::size_t worst = static_cast<std::size_t>(std::max_element(best_ms.begin(), best_ms.end()) - best_ms.begin());
    state.counters["procedures"] = static_cast<double>(answers.size());
    // With 101 procedures this is entry 50, the middle one; with an even count it is the upper of
    // the middle pair.
    state.counters["median_ms"] = sorted[sorted.size() / 2];
    state.counters["worst_ms"] = sorted.back();
    // A request that reaches the 250 ms cap takes at least that long.
    state.counters["at_time_cap"] =
        static_cast<double>(std::count_if(sorted.begin(), sorted.end(), [](double ms) { return ms >= 249.0; }));
    state.SetLabel("worst: " + answers[worst].request.key);
}
// One iteration already draws every procedure's figures, so three runs give each procedure a best
// of three.
BENCHMARK(BM_FiguresOfEveryProcedure)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_FiguresOfAdamStep(benchmark::State& state) {
    const DocumentedAnswer* adam = nullptr;
    for (const DocumentedAnswer& a : documented_answers())
        if (a.request.key == "ml_adam_step") adam = &a;
    // Skips the benchmark when no first documented form has the Adam step's key.
    if (adam == nullptr) {
        state.SkipWithError("no documented Adam step");
        return;
    }
    for (auto _ : state) benchmark::DoNotOptimize(draw(*adam));
}
BENCHMARK(BM_FiguresOfAdamStep)->Unit(benchmark::kMillisecond);

// A sweep body of 41 points with its marker, as the first figure usually is.
zv::FigureParts sweep_parts() {
    zv::PlotSeries series{"w_new[1]", {}};
    // x runs from -1.0 at i = 0 to 1.0 at i = 40 in steps of 0.05, with y = sin(0.2 i).
    for (int i = 0; i < 41; ++i) series.points.emplace_back(std::pair{i * 0.05 - 1.0, std::sin(i * 0.2)});
    zv::PlotOptions options;
    options.x_title = "First-moment estimate before the step";
    options.y_title = "Parameters after the step, entry 1";
    options.marker = std::pair{0.0, 0.0};
    options.marker_text = "w_new[1] = 0.999 at m[1] = 0";
    options.note = "w_new = [0.999, -1.999]";
    const std::vector<zv::PlotSeries> lines = {series};
    // The plot is drawn over the x range -1 to 1, the same span as the series.
    return zv::FigureParts{"Parameters after the step, entry 1 as m varies", zv::draw_plot(lines, {}, -1.0, 1.0, options),
                           "Parameters after the step, entry 1 as m[1] runs from -1 to 1 (41 solutions)."};
}

void BM_WriteFigureDocument(benchmark::State& state) {
    const zv::FigureParts parts = sweep_parts();
    const std::string note = " Your inputs: w = [1, -2], grad = [0.5, -1], m = [0, 0], v = [0, 0].";
    for (auto _ : state) {
        // A fresh vector each iteration, so front() is the figure that this call's finish_figure
        // added.
        std::vector<zv::Figure> figures;
        zv::finish_figure(note, "ml-adam-step", figures, parts);
        benchmark::DoNotOptimize(figures.front().svg.data());
    }
    // The document size comes from one extra call outside the timed loop, so measuring it adds
    // nothing to the timings.
    state.counters["svg_bytes"] = [&] {
        std::vector<zv::Figure> figures;
        zv::finish_figure(note, "ml-adam-step", figures, parts);
        return static_cast<double>(figures.front().svg.size());
    }();
}
BENCHMARK(BM_WriteFigureDocument);

}  // namespace
