/*
 * Measures figure text from per-face advance tables. text_width picks a face's table by the
 * style's face, looks up each code point's advance, falls back to the sans table and then to the
 * face's missing advance, and collapses white space the way SVG text does; the unit sum is scaled
 * by the size over units per em. A style class's font comes from the figure style sheet: its
 * family, weight and size properties choose a face and an optional pixel size, read once for every
 * one-class selector. figure_text_style then takes an explicit size first, the class size next,
 * the default last.
 */
#include "zv/figures/text_metrics.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>
#include <vector>

#include "font_metrics_data.hpp"
#include "zv/figures/svg_document.hpp"
#include "zv/unicode/unicode.hpp"

namespace zv::text_metrics {

using font_metrics_data::FaceMetrics;

// MonoBold measures with the mono table; Sans, and any face value outside these cases, falls
// through to the sans table.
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
    // upper_bound finds the first run that starts after cp, so the run before it is the last one
    // starting at or before cp; the runs must be sorted by their first code point. With runs
    // 32..126 and 160..255, cp 140 lands after the first run but past its last, so it has no
    // advance.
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

// The fonts of the figure sheet's classes, read once: a measurement asks
// for them in every step of a fitting.
struct NamedClassFont {
    std::string style_class;
    ClassFont font;
};

// Built on the first call by a function-local static and kept for the program's life.
const std::vector<NamedClassFont>& figure_class_fonts() {
    static const std::vector<NamedClassFont> fonts = [] {
        std::vector<NamedClassFont> out;
        const std::string_view sheet = figure_style_sheet();
        // Each rule "selector{declarations}"; a selector of one class names it.
        for (std::size_t at = 0; at < sheet.size();) {
            const std::size_t open = sheet.find('{', at);
            // When no '{' is left, open is npos and finding from npos also gives npos, so the loop
            // ends.
            const std::size_t close = sheet.find('}', open);
            if (open == std::string_view::npos || close == std::string_view::npos) break;
            const std::string_view selector = sheet.substr(at, open - at);
            at = close + 1;
            // Keeps ".zvp-t" but skips ".a .b", ".a,.b" and ".a:hover"; the selector is not
            // trimmed, so white space before its dot also skips the rule.
            if (!selector.starts_with('.') || selector.find_first_of(",. :>[", 1) != std::string_view::npos) continue;
            std::string style_class(selector.substr(1));
            // The first rule seen for a class records it; class_font reads the whole sheet for
            // that class anyway.
            if (std::none_of(out.begin(), out.end(), [&](const NamedClassFont& f) { return f.style_class == style_class; }))
                out.push_back({style_class, class_font(sheet, style_class)});
        }
        return out;
    }();
    return fonts;
}

}  // namespace zv::text_metrics

namespace zv {

// Leading and trailing white space adds nothing and each inner run counts one space advance: "  a
// b " measures as a, space, b.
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
    // Negated, so a descender stored below the baseline as a negative number gives a positive
    // depth.
    return -face.descender * style.size / face.units_per_em;
}

// "12px" and "12" give 12; "12em", "-1", an empty value and non-finite numbers give none, since
// the rest must parse whole.
std::optional<double> css_pixels(std::string_view value) {
    if (value.ends_with("px")) value.remove_suffix(2);
    double pixels = 0.0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), pixels);
    if (ec != std::errc() || end != value.data() + value.size() || !std::isfinite(pixels) || pixels < 0.0)
        return std::nullopt;
    return pixels;
}

ClassFont class_font(std::string_view sheet, std::string_view style_class) {
    ClassFont font;
    const std::optional<std::string_view> family = class_property(sheet, style_class, "font-family");
    const bool mono = family && family->find("monospace") != std::string_view::npos;
    const std::optional<std::string_view> weight = class_property(sheet, style_class, "font-weight");
    double weight_number = 0.0;
    // A number is parsed from the start only, so "700" and "600x" both count as bold, while
    // "normal" or "500" do not.
    const bool bold = weight && (*weight == "bold" || *weight == "bolder" ||
                                 (std::from_chars(weight->data(), weight->data() + weight->size(), weight_number).ec ==
                                      std::errc() &&
                                  weight_number >= 600.0));
    font.face = mono ? (bold ? FigureFace::MonoBold : FigureFace::Mono) : (bold ? FigureFace::SansBold : FigureFace::Sans);
    // The size stays empty when the property is absent or not a valid pixel value.
    if (const std::optional<std::string_view> size = class_property(sheet, style_class, "font-size"))
        font.size = css_pixels(*size);
    return font;
}

ClassFont figure_class_font(std::string_view style_class) {
    for (const text_metrics::NamedClassFont& known : text_metrics::figure_class_fonts())
        if (known.style_class == style_class) return known.font;
    // An unknown class gives a default ClassFont, so figure_text_style falls back to the default
    // size.
    return ClassFont{};
}

TextStyle figure_text_style(std::string_view style_class, std::optional<double> font_size) {
    const ClassFont font = figure_class_font(style_class);
    return TextStyle{font.face, font_size.value_or(font.size.value_or(figure_default_font_size))};
}

}  // namespace zv
