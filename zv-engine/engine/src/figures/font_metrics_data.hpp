// The advance widths of the figure faces, as the build step
// zv-engine/engine/tools/font_metrics_table reads them from the DejaVu files
// the desktop embeds (generated source font_metrics_data.cpp).
#pragma once

#include <cstdint>
#include <span>

namespace zv::font_metrics_data {

// Code points first to last (inclusive) share one advance, in font units.
struct AdvanceRun {
    char32_t first;
    char32_t last;
    std::uint16_t advance;
};

struct FaceMetrics {
    std::uint16_t units_per_em;
    std::int16_t ascender;   // above the baseline, positive
    std::int16_t descender;  // below the baseline, negative
    std::uint16_t missing_advance;  // the box drawn for a code point no face has
    std::span<const AdvanceRun> runs;  // ascending, not overlapping
};

extern const FaceMetrics sans;
extern const FaceMetrics sans_bold;
extern const FaceMetrics mono;

}  // namespace zv::font_metrics_data
