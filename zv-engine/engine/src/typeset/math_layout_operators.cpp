// Shapes the typesetter draws or enlarges itself: the radical sign of a root,
// large operators with their limits, and accents.
#include <zv/typeset/math_layout.hpp>

#include <zv/unicode/unicode.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>
#include <utility>

namespace zv {

namespace math_layout_operators {

// Only these five code points count as integrals. They get the taller scale, limits at the side,
// and their own limit offsets.
bool is_integral(std::string_view symbol) {
    return symbol == "∫" || symbol == "∬" || symbol == "∭" || symbol == "∮" || symbol == "∯";
}

// A one-character symbol (or the empty text) enlarged and centred on the math
// axis, with the ascent and descent its glyph is meant to have.
MathBox enlarged_symbol(const MathContext& ctx, std::string_view symbol, bool integral, const MathStyle& style) {
    const float s = style.size;
    // Display integrals scale by 1.75 and text ones by 1.25; other operators scale by 1.45 in
    // display and 1.1 otherwise.
    const float k = integral ? (style.display ? 1.75f : 1.25f) : (style.display ? 1.45f : 1.1f);
    MathBox run = layout_text_run(ctx, symbol, "math", k * s, ctx.math_colour);
    const float a0 = (integral ? 0.93f : 0.77f) * k * s;
    const float d0 = (integral ? 0.26f : 0.25f) * k * s;
    // Positive y points down. y0 centres the nominal box 0.3 s above the baseline, because (ascent
    // − descent) / 2 = (a0 − d0) / 2 − y0 = 0.3 s. For a display integral at s = 10: a0 = 16.275,
    // d0 = 4.55 and y0 = 2.8625, which gives ascent 13.4125 and descent 7.4125.
    const float y0 = (a0 - d0) / 2.0f - 0.3f * s;
    MathBox box;
    box.width = run.width;
    append_box(box, std::move(run), 0.0f, y0);
    // Ascent and descent come from the nominal a0 and d0, not from the run's metrics, so every
    // symbol of one kind and style gets the same box.
    box.ascent = a0 - y0;
    box.descent = d0 + y0;
    return box;
}

}  // namespace math_layout_operators

MathBox layout_root(const MathContext& ctx, const MathNode& body, const MathNode* index, const MathStyle& style) {
    const float s = style.size;
    MathBox r = layout_math_node(ctx, body, style);
    // The sign follows the body: e is the bar's height (body ascent plus 0.16 s) and w is the
    // depth of the stroke's lowest point. v is the hook's width, and t is the stroke, never
    // thinner than 1.
    const float e = r.ascent + 0.16f * s;
    const float w = r.descent + 0.04f * s;
    const float v = 0.62f * s;
    const float t = std::max(0.06f * s, 1.0f);

    MathBox box;
    float h = 0.0f;
    if (index != nullptr) {
        MathBox i = layout_math_node(ctx, *index, MathStyle{second_script_size(style), style.base_size, false});
        // The index sits at x = 0 and the sign starts at h, so the index overlaps the hook by at
        // most 0.35 v. With v = 6.2 and an index 5 wide, h ≈ 2.83; an index narrower than 2.17
        // gives h = 0.
        h = std::max(i.width - 0.35f * v, 0.0f);
        // The index's bottom edge lands 0.1 s + 0.15 e above the baseline, so a taller body lifts
        // it higher.
        const float y = -(0.1f * s + 0.15f * e + i.descent);
        append_box(box, std::move(i), 0.0f, y);
    }
    // The stub rises from 0.3 e to 0.4 e, the long stroke falls to depth w, the next stroke climbs
    // to height e at x = h + v, and the bar then runs 0.1 s past the body. r.width is read here,
    // before r is moved.
    box.items.emplace_back(MathPathItem{{{h, -0.3f * e},
                                         {h + 0.18f * v, -0.4f * e},
                                         {h + 0.48f * v, w},
                                         {h + v, -e},
                                         {h + v + r.width + 0.1f * s, -e}},
                                        t});
    // Saved because r is moved on the next line.
    const float body_width = r.width;
    append_box(box, std::move(r), h + v + 0.05f * s, 0.0f);
    // The max keeps any larger extent the box already holds; t is added so the bar's stroke fits
    // above e.
    box.ascent = std::max(box.ascent, e + t);
    box.descent = std::max(box.descent, w);
    // 0.16 s covers the 0.05 s gap before the body and ends the box 0.06 s past the bar's end.
    box.width = h + v + body_width + 0.16f * s;
    return box;
}

MathBox layout_large_operator(const MathContext& ctx, std::string_view symbol, const MathNode* lower,
                              const MathNode* upper, const MathStyle& style) {
    const float s = style.size;
    const MathStyle limit_style{script_size(style), style.base_size, false};
    std::optional<MathBox> lb;
    std::optional<MathBox> ub;
    if (lower != nullptr) lb = layout_math_node(ctx, *lower, limit_style);
    if (upper != nullptr) ub = layout_math_node(ctx, *upper, limit_style);

    const bool integral = math_layout_operators::is_integral(symbol);
    MathBox sym;
    // Named operators keep stacked = true, so their limits always go above and below. A single
    // symbol stacks only in display style and never when it is an integral. An empty symbol has
    // zero code points and takes the enlarged path.
    bool stacked = true;
    if (unicode::count_code_points(symbol) >= 2) {
        // A named operator ("max", "min") keeps its size in every style.
        sym = layout_text_run(ctx, symbol, "math", s, ctx.math_colour);
    } else {
        sym = math_layout_operators::enlarged_symbol(ctx, symbol, integral, style);
        stacked = !integral && style.display;
    }

    MathBox box;
    if (stacked) {
        // Symbol and limits are each centred in the widest of the three: a symbol 14 wide over a
        // limit 20 wide gives m = 20 and puts the symbol at x = 3.
        float m = sym.width;
        if (lb) m = std::max(m, lb->width);
        if (ub) m = std::max(m, ub->width);
        // Copied before sym is moved.
        const float sym_ascent = sym.ascent;
        const float sym_descent = sym.descent;
        const float sym_width = sym.width;
        append_box(box, std::move(sym), (m - sym_width) / 2.0f, 0.0f);
        if (ub) {
            // The upper limit's bottom edge sits 0.12 s above the symbol's top; the lower limit's
            // top edge sits 0.12 s below the symbol's bottom.
            const float y = -(sym_ascent + 0.12f * s + ub->descent);
            const float x = (m - ub->width) / 2.0f;
            append_box(box, std::move(*ub), x, y);
        }
        if (lb) {
            const float y = sym_descent + 0.12f * s + lb->ascent;
            const float x = (m - lb->width) / 2.0f;
            append_box(box, std::move(*lb), x, y);
        }
        box.width = m + 0.1f * s;
        return box;
    }

    const float h = sym.width;
    const float a = sym.ascent;
    const float d = sym.descent;
    append_box(box, std::move(sym), 0.0f, 0.0f);
    float extent = 0.0f;
    if (ub) {
        extent = std::max(extent, ub->width);
        // The upper limit follows the symbol, 0.04 s away unless it is an integral. Its baseline
        // is raised to a − 0.35 s plus its own descent, capped at 0.1 s.
        const float x = h + (integral ? 0.0f : 0.04f * s);
        const float y = -(a - 0.35f * s + std::min(ub->descent, 0.1f * s));
        append_box(box, std::move(*ub), x, y);
    }
    if (lb) {
        extent = std::max(extent, lb->width);
        // Under an integral the lower limit is pulled 0.18 s left. Its baseline goes to d − 0.1 s
        // plus half its ascent.
        const float x = h - (integral ? 0.18f * s : 0.0f);
        const float y = d - 0.1f * s + 0.5f * lb->ascent;
        append_box(box, std::move(*lb), x, y);
    }
    // extent is the wider limit, or 0 with none; the 0.04 s and −0.18 s offsets are not counted in
    // it.
    box.width = h + extent + 0.12f * s;
    return box;
}

MathBox layout_accent(const MathContext& ctx, std::string_view name, const MathNode& body, const MathStyle& style) {
    const float s = style.size;
    MathBox bx = layout_math_node(ctx, body, style);
    // The half width is 0.45 of the body clamped to [0.18 s, 2 s]. At s = 10, bodies 30, 60 and 2
    // wide give 13.5, 20 and 1.8.
    const float hw = std::min(2.0f * s, std::max(0.18f * s, 0.45f * bx.width));
    // o is the accent's base height above the baseline, 0.1 s over the body's top. t is an extra
    // lift used by vec, tilde and ring, and r is the stroke, never below 1.
    const float o = bx.ascent + 0.1f * s;
    const float t = 0.08f * s;
    const float r = std::max(0.05f * s, 1.0f);
    // The centre moves 0.08 s right over a single letter.
    const float cx = 0.5f * bx.width + (bx.single_letter ? 0.08f * s : 0.0f);

    if (name == "hat") {
        // Inverted V whose peak rises 0.16 s above o.
        bx.items.emplace_back(MathPathItem{{{cx - hw, -o}, {cx, -o - 0.16f * s}, {cx + hw, -o}}, r});
    } else if (name == "bar") {
        bx.items.emplace_back(MathRectItem{{cx - hw, -o - r}, {cx + hw, -o}});
    } else if (name == "vec") {
        bx.items.emplace_back(MathPathItem{{{cx - hw, -o - t}, {cx + hw, -o - t}}, r});
        // Arrowhead: the tip ends the shaft, and the barbs reach 0.12 s back to heights o + 2t and
        // o.
        bx.items.emplace_back(
            MathPathItem{{{cx + hw - 0.12f * s, -o - 2.0f * t}, {cx + hw, -o - t}, {cx + hw - 0.12f * s, -o}}, r});
    } else if (name == "dot") {
        bx.items.emplace_back(MathDotItem{{cx, -o - 0.06f * s}, 0.055f * s});
    } else if (name == "ddot") {
        // Two dots 0.24 s apart, centred on cx.
        bx.items.emplace_back(MathDotItem{{cx - 0.12f * s, -o - 0.06f * s}, 0.055f * s});
        bx.items.emplace_back(MathDotItem{{cx + 0.12f * s, -o - 0.06f * s}, 0.055f * s});
    } else if (name == "ring") {
        bx.items.emplace_back(MathRingItem{{cx, -o - 0.09f * s}, t, 0.8f * r});
    } else {
        // "tilde" and any unknown name: one full period of a wave, its first
        // half above the centre line.
        MathPathItem wave{{}, r};
        wave.points.reserve(13);
        // Thirteen points, matching the reserve, sample i / 12 across the full width 2 hw.
        for (int i = 0; i <= 12; ++i) {
            const float f = static_cast<float>(i) / 12.0f;
            const float x = cx - hw + 2.0f * hw * f;
            const float y = -o - t - 0.06f * s * std::sin(2.0f * std::numbers::pi_v<float> * f);
            wave.points.push_back({x, y});
        }
        bx.items.emplace_back(std::move(wave));
    }
    // The ascent is at least o + 0.22 s, which clears the highest point any mark reaches, o + 0.16
    // s, plus its stroke.
    bx.ascent = std::max(bx.ascent, o + 0.22f * s);
    // Cleared so that scripts on an accented letter get the non-letter spacing of layout_scripts.
    bx.single_letter = false;
    return bx;
}

}  // namespace zv
