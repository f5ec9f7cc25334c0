#include "zv/figures/text_metrics.hpp"

#include <algorithm>

#include "font_metrics_data.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::text_metrics {

using font_metrics_data::FaceMetrics;

const FaceMetrics& metrics_of(FigureFace face) {
    switch (face) {
        case FigureFace::SansBold: return font_metrics_data::sans_bold;
        case FigureFace::Mono:
        case FigureFace::MonoBold: return font_metrics_data::mono;
        case FigureFace::Sans: break;
    }
    return font_metrics_data::sans;
}

std::optional<std::uint16_t> advance_in(const FaceMetrics& face, char32_t cp) {
    const auto run = std::upper_bound(face.runs.begin(), face.runs.end(), cp,
                                      [](char32_t c, const font_metrics_data::AdvanceRun& r) { return c < r.first; });
    if (run == face.runs.begin()) return std::nullopt;
    const font_metrics_data::AdvanceRun& found = *(run - 1);
    if (cp > found.last) return std::nullopt;
    return found.advance;
}

// Every face has the same units per em, so a fallback advance adds up
// directly.
double advance_units(const FaceMetrics& face, char32_t cp) {
    if (const std::optional<std::uint16_t> own = advance_in(face, cp)) return *own;
    if (const std::optional<std::uint16_t> sans = advance_in(font_metrics_data::sans, cp)) return *sans;
    return face.missing_advance;
}

// The renderer emboldens a face it has no bold of by widening every glyph's
// advance by one 24th of the em.
double extra_units_per_glyph(FigureFace face, const FaceMetrics& metrics) {
    return face == FigureFace::MonoBold ? metrics.units_per_em / 24.0 : 0.0;
}

struct ClassFont {
    std::string_view style_class;
    TextStyle style;
};

// The fonts of the style sheet's text classes.
constexpr ClassFont class_fonts[] = {
    {"zvp-t", {FigureFace::Mono, 14.0}},     {"zvp-l", {FigureFace::SansBold, 15.0}},
    {"zvp-mt", {FigureFace::MonoBold, 15.0}}, {"zvp-bt", {FigureFace::SansBold, 13.0}},
    {"zvp-lt", {FigureFace::Sans, 13.0}},     {"zvp-vt", {FigureFace::Mono, 13.0}},
    {"zvp-ht", {FigureFace::Mono, 12.0}},
};

}  // namespace zv::text_metrics

namespace zv {

double text_width(std::string_view text, const TextStyle& style) {
    const text_metrics::FaceMetrics& face = text_metrics::metrics_of(style.face);
    const double extra = text_metrics::extra_units_per_glyph(style.face, face);
    double units = 0.0;
    for (const char32_t cp : unicode::code_points(text)) units += text_metrics::advance_units(face, cp) + extra;
    return units * style.size / face.units_per_em;
}

double text_ascent(const TextStyle& style) {
    const text_metrics::FaceMetrics& face = text_metrics::metrics_of(style.face);
    return face.ascender * style.size / face.units_per_em;
}

double text_descent(const TextStyle& style) {
    const text_metrics::FaceMetrics& face = text_metrics::metrics_of(style.face);
    return -face.descender * style.size / face.units_per_em;
}

TextStyle figure_text_style(std::string_view style_class, std::optional<double> font_size) {
    TextStyle style{FigureFace::Sans, 12.0};
    for (const text_metrics::ClassFont& known : text_metrics::class_fonts)
        if (known.style_class == style_class) style = known.style;
    if (font_size) style.size = *font_size;
    return style;
}

}  // namespace zv
