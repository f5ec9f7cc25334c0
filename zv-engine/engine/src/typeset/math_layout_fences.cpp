// Brackets that grow with what they enclose, drawn as polylines of the height
// they need: fences, delimited groups and matrices.
#include <zv/typeset/math_layout.hpp>

#include <zv/typeset/paren_outline.hpp>

#include "math_node_args.hpp"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace zv {

namespace math_layout_fences {

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero slope at both ends, so the bends join the straight
// arms smoothly.
float smoothstep(float u) { return u * u * (3.0f - 2.0f * u); }

// The horizontal profile of a brace at relative distance d from its middle:
// the point at 0.08 (d = 0), the straight arms at 0.45, the ends at 0.82.
float brace_profile(float d) {
    // The curve bends over the first and last 0.18 of the half-height and stays straight in
    // between.
    if (d < 0.18f) return 0.45f - 0.37f * smoothstep((0.18f - d) / 0.18f);
    if (d <= 0.82f) return 0.45f;
    return 0.45f + 0.37f * smoothstep((d - 0.82f) / 0.18f);
}

// Builds 49 points from y = -top down to y = bottom, where d is the distance from the middle
// (bottom - top) / 2 as a fraction of half the height. A closing brace mirrors x as 1 - f, so its
// point faces right.
MathPathItem brace(float w, float top, float bottom, float stroke, bool closing) {
    const float yt = -top;
    const float ym = (bottom - top) / 2.0f;
    const float half = (top + bottom) / 2.0f;
    MathPathItem path{{}, stroke};
    path.points.reserve(49);
    for (int i = 0; i <= 48; ++i) {
        const float y = yt + (static_cast<float>(i) / 48.0f) * (top + bottom);
        // A fence of no height has all its points at the middle.
        const float d = half > 0.0f ? std::min(std::fabs(y - ym) / half, 1.0f) : 0.0f;
        const float f = brace_profile(d);
        path.points.push_back({(closing ? 1.0f - f : f) * w, y});
    }
    return path;
}

// Column gap after column j (there is none after the last).
float column_gap(std::string_view alignment, std::size_t j, float s) {
    // "l" puts a gap of s after every column. "rl" puts s after even-indexed columns and nothing
    // after odd ones. Any other alignment uses 0.8 s.
    if (alignment == "l") return s;
    if (alignment == "rl") return j % 2 == 0 ? s : 0.0f;
    return 0.8f * s;
}

// A cell's offset within its column.
float cell_offset(std::string_view alignment, std::size_t j, float column_width, float cell_width) {
    // With "rl", even-indexed columns are right-aligned and odd-indexed ones left-aligned; "l" is
    // always left-aligned and any other alignment centres the cell.
    if (alignment == "l") return 0.0f;
    if (alignment == "rl") return j % 2 == 0 ? column_width - cell_width : 0.0f;
    return (column_width - cell_width) / 2.0f;
}

}  // namespace math_layout_fences

// Each drawn fence is 0.45 of the size wide and spans from -top to bottom, with a stroke of at
// least 1.3. A delimiter without a drawn form falls back to its glyph at the plain size and does
// not grow.
MathBox layout_fence(const MathContext& ctx, std::string_view delimiter, float top, float bottom, float size) {
    const float w = 0.45f * size;
    const float sw = std::max(0.075f * size, 1.3f);
    const float yt = -top;
    const float yb = bottom;
    const float ym = (bottom - top) / 2.0f;
    std::vector<MathPathItem> paths;
    auto line = [&](std::vector<MathPoint> points) { paths.push_back(MathPathItem{std::move(points), sw}); };

    if (delimiter == "(") {
        line(trace_paren_curve(yt, yb, w, false, 0, 16));
    } else if (delimiter == ")") {
        line(trace_paren_curve(yt, yb, w, true, 0, 16));
    } else if (delimiter == "[") {
        line({{0.8f * w, yt}, {0.35f * w, yt}, {0.35f * w, yb}, {0.8f * w, yb}});
    } else if (delimiter == "]") {
        line({{0.2f * w, yt}, {0.65f * w, yt}, {0.65f * w, yb}, {0.2f * w, yb}});
    } else if (delimiter == "⌈") {
        line({{0.8f * w, yt}, {0.35f * w, yt}, {0.35f * w, yb}});
    } else if (delimiter == "⌊") {
        line({{0.35f * w, yt}, {0.35f * w, yb}, {0.8f * w, yb}});
    } else if (delimiter == "⌉") {
        line({{0.2f * w, yt}, {0.65f * w, yt}, {0.65f * w, yb}});
    } else if (delimiter == "⌋") {
        line({{0.65f * w, yt}, {0.65f * w, yb}, {0.2f * w, yb}});
    } else if (delimiter == "|") {
        line({{0.5f * w, yt}, {0.5f * w, yb}});
    } else if (delimiter == "‖") {
        line({{0.35f * w, yt}, {0.35f * w, yb}});
        line({{0.65f * w, yt}, {0.65f * w, yb}});
    } else if (delimiter == "⟨") {
        line({{0.8f * w, yt}, {0.25f * w, ym}, {0.8f * w, yb}});
    } else if (delimiter == "⟩") {
        line({{0.2f * w, yt}, {0.75f * w, ym}, {0.2f * w, yb}});
    } else if (delimiter == "{" || delimiter == "}") {
        paths.push_back(math_layout_fences::brace(w, top, bottom, sw, delimiter == "}"));
    } else {
        // No grown form: the font's own glyph.
        return layout_text_run(ctx, delimiter, "math", size, ctx.math_colour);
    }
    MathBox box;
    box.width = w;
    box.ascent = top;
    box.descent = bottom;
    for (MathPathItem& path : paths) box.items.emplace_back(std::move(path));
    return box;
}

MathBox layout_delimited(const MathContext& ctx, std::string_view left, std::string_view right, MathBox body,
                         float size) {
    const float s = size;
    // The floors keep delimiters at least as tall as a line of text around a short body.
    const float a = std::max(body.ascent, 0.74f * s);
    const float d = std::max(body.descent, 0.22f * s);
    // At s = 20, a body with ascent 18 and descent 10 (28 > 23) is tall. Its fences then reach
    // 19.6 above and 11.6 below the baseline, with gaps of 2.
    const bool tall = body.ascent + body.descent > 1.15f * s;
    auto delimiter = [&](std::string_view text) {
        // An empty delimiter becomes a thin space of 0.05 s, so a one-sided group stays balanced.
        if (text.empty()) return space_box(0.05f * s);
        if (tall) return layout_fence(ctx, text, a + 0.08f * s, d + 0.08f * s, s);
        return layout_text_run(ctx, text, "math", s, ctx.math_colour);
    };
    const float g = (tall ? 0.1f : 0.04f) * s;

    MathBox box;
    MathBox l = delimiter(left);
    MathBox r = delimiter(right);
    const float left_width = l.width;
    const float body_width = body.width;
    const float right_width = r.width;
    append_box(box, std::move(l), 0.0f, 0.0f);
    append_box(box, std::move(body), left_width + g, 0.0f);
    append_box(box, std::move(r), left_width + g + body_width + g, 0.0f);
    // The width is set here because append_box never sets it: both delimiters, the body and the
    // two gaps.
    box.width = left_width + body_width + right_width + 2.0f * g;
    return box;
}

MathBox layout_matrix(const MathContext& ctx, const MathNode& rows, std::string_view left, std::string_view right,
                      std::string_view alignment, const MathStyle& style) {
    const float s = style.size;
    // Cells are laid out at the matrix size with display off, whatever the enclosing style is.
    const MathStyle cell_style{s, style.base_size, false};

    std::vector<std::vector<MathBox>> cells;
    if (rows.is_array()) {
        cells.reserve(rows.items().size());
        for (const MathNode& row : rows.items()) {
            std::vector<MathBox>& laid = cells.emplace_back();
            // A row that is not an array stays as an empty row and still takes the minimum row
            // height.
            if (!row.is_array()) continue;
            for (const MathNode& cell : row.items()) laid.push_back(layout_math_node(ctx, cell, cell_style));
        }
    }

    std::size_t columns = 0;
    for (const std::vector<MathBox>& row : cells) columns = std::max(columns, row.size());
    std::vector<float> column_width(columns, 0.0f);
    for (const std::vector<MathBox>& row : cells)
        for (std::size_t j = 0; j < row.size(); ++j) column_width[j] = std::max(column_width[j], row[j].width);

    std::vector<float> ascent(cells.size());
    std::vector<float> descent(cells.size());
    float height = 0.0f;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        ascent[i] = 0.7f * s;
        descent[i] = 0.2f * s;
        for (const MathBox& cell : cells[i]) {
            ascent[i] = std::max(ascent[i], cell.ascent);
            descent[i] = std::max(descent[i], cell.descent);
        }
        // Rows are separated by a gap of 0.28 s.
        if (i > 0) height += 0.28f * s;
        height += ascent[i] + descent[i];
    }
    // The grid's middle sits 0.3 s above the baseline. At s = 20, one default row (14 + 4) gives
    // top = 6 + 9 = 15, so that row's baseline lands at y = -1.
    const float top = 0.3f * s + height / 2.0f;

    std::vector<float> column_x(columns, 0.0f);
    float grid_width = 0.0f;
    for (std::size_t j = 0; j < columns; ++j) {
        column_x[j] = grid_width;
        grid_width += column_width[j];
        if (j + 1 < columns) grid_width += math_layout_fences::column_gap(alignment, j, s);
    }

    MathBox grid;
    float row_top = -top;
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const float baseline = row_top + ascent[i];
        for (std::size_t j = 0; j < cells[i].size(); ++j) {
            MathBox& cell = cells[i][j];
            const float x = column_x[j] + math_layout_fences::cell_offset(alignment, j, column_width[j], cell.width);
            // Each cell is moved to its column's x plus its alignment offset, and down to its
            // row's baseline.
            append_box(grid, std::move(cell), x, baseline);
        }
        row_top += ascent[i] + descent[i] + 0.28f * s;
    }
    grid.width = grid_width;
    // The grid's extent is at least the computed top and the remaining height, even when its cells
    // reach less far.
    grid.ascent = std::max(grid.ascent, top);
    grid.descent = std::max(grid.descent, height - top);
    // With no fences, the bare grid is returned without side padding.
    if (left.empty() && right.empty()) return grid;

    // Fences extend 0.06 s beyond the grid at both top and bottom.
    const float fence_top = grid.ascent + 0.06f * s;
    const float fence_bottom = grid.descent + 0.06f * s;
    MathBox box;
    float x = 0.0f;
    if (!left.empty()) {
        MathBox fence = layout_fence(ctx, left, fence_top, fence_bottom, s);
        const float width = fence.width;
        append_box(box, std::move(fence), x, 0.0f);
        x += width;
    }
    // Padding of 0.18 s is added on both sides of the grid, even when only one fence is present.
    x += 0.18f * s;
    const float width = grid.width;
    append_box(box, std::move(grid), x, 0.0f);
    x += width + 0.18f * s;
    if (!right.empty()) {
        MathBox fence = layout_fence(ctx, right, fence_top, fence_bottom, s);
        const float fence_width = fence.width;
        append_box(box, std::move(fence), x, 0.0f);
        x += fence_width;
    }
    // The width is the running x after the last part placed.
    box.width = x;
    return box;
}

}  // namespace zv
