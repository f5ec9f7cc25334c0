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

// SVG text collapses each run of spaces, tabs and line breaks to one space
// and drops them at both ends.
bool is_collapsed_space(char32_t cp) { return cp == ' ' || cp == '\t' || cp == '\n' || cp == '\r'; }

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
    double units = 0.0;
    double pending_space = 0.0;  // a run of spaces counts once, and only before more text
    bool started = false;
    for (const char32_t cp : unicode::code_points(text)) {
        if (text_metrics::is_collapsed_space(cp)) {
            if (started) pending_space = text_metrics::advance_units(face, ' ');
            continue;
        }
        units += pending_space + text_metrics::advance_units(face, cp);
        pending_space = 0.0;
        started = true;
    }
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
