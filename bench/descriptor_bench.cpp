// The embedded model descriptor: reading the whole document into its records
// (done once per process, on first use), and laying out its largest formula
// tree (done in every frame that shows it). The layout runs over fixed text
// metrics, so it measures the typesetter, not a font.
#include <orbista/framework/builtin_model.hpp>

#include <zv/descriptor/model_descriptor.hpp>
#include <zv/typeset/math_layout.hpp>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace descriptor_bench {

class FixedMetrics final : public zv::TextLayout {
public:
    zv::LaidOutText layout_text(std::string_view text, std::string_view family, float size,
                                zv::Rgba colour) const override {
        zv::LaidOutText laid{std::string(text), std::string(family), size, colour, 0.5f * size * text.size(), {}};
        if (!text.empty()) laid.first_baseline = 0.8f * size;
        return laid;
    }
};

const zv::ModelDescriptor& descriptor() {
    static const zv::ModelDescriptor* const read = [] {
        auto d = zv::read_model_descriptor(orbista::builtin_model_record.descriptor());
        if (!d) {
            std::fprintf(stderr, "the embedded descriptor does not read: %s\n", d.error().text().c_str());
            std::exit(1);
        }
        return new zv::ModelDescriptor(std::move(*d));
    }();
    return *read;
}

// The capability whose formula tree has the longest JSON text.
const zv::MathNode& largest_tree() {
    static const zv::MathNode* const largest = [] {
        const zv::MathNode* best = nullptr;
        std::size_t best_size = 0;
        for (const auto& [key, cap] : descriptor().caps) {
            if (!cap.math) continue;
            const std::size_t size = zv::write_json(*cap.math).size();
            if (size > best_size) {
                best = &*cap.math;
                best_size = size;
            }
        }
        return best;
    }();
    return *largest;
}

void ReadEmbeddedDescriptor(benchmark::State& state) {
    const std::string_view text = orbista::builtin_model_record.descriptor();
    for (auto _ : state) {
        auto d = zv::read_model_descriptor(text);
        benchmark::DoNotOptimize(d);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ReadEmbeddedDescriptor)->Unit(benchmark::kMillisecond);

void LayOutLargestFormula(benchmark::State& state) {
    const FixedMetrics metrics;
    const zv::MathContext ctx{metrics, 0x000000ff, 0x000000ff};
    const zv::MathNode& tree = largest_tree();
    for (auto _ : state) {
        zv::MathBox box = zv::layout_math_node(ctx, tree, zv::MathStyle{21.0f, 21.0f, true});
        benchmark::DoNotOptimize(box);
    }
    state.SetLabel(std::to_string(zv::write_json(tree).size()) + " bytes of tree");
}
BENCHMARK(LayOutLargestFormula)->Unit(benchmark::kMicrosecond);

}  // namespace descriptor_bench
