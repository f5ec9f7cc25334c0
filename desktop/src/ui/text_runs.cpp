/*
 * Draws a list of styled text runs as one wrapped paragraph. Each run's font and metrics are
 * gathered once into a vector indexed like the runs. break_lines measures pieces through a
 * callback that looks fonts up by run index, and it returns lines of spans that point back into
 * those runs. Each line is as tall as its largest ascent plus its largest descent, and its spans
 * sit on one shared baseline. The whole block is then registered with ImGui as a single item, as
 * wide as its widest line.
 */
#include "ui/text_runs.hpp"

#include "core/line_breaking.hpp"
#include "ui/theme.hpp"

#include <imgui_internal.h>

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace desktop::text_runs {

// A run's font and its metrics at the run's size.
struct RunFont {
    ImFont* font = nullptr;
    float size = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;  // below the baseline, positive
};

// The font's own ascent is scaled by run.size / FontSize, so a font loaded at one size serves
// another; the descent is the rest of the size. For example, a font loaded at 16 with ascent 12.8,
// drawn at 14, gives ascent 11.2 and descent 2.8.
RunFont run_font(const TextRun& run) {
    ImFont* font = run.family != nullptr ? run.family->drawn_at(run.size) : ImGui::GetFont();
    const float ascent = font->Ascent * run.size / font->FontSize;
    return {font, run.size, ascent, run.size - ascent};
}

float measure(const RunFont& font, std::string_view text) {
    return font.font->CalcTextSizeA(font.size, FLT_MAX, 0.0f, text.data(), text.data() + text.size()).x;
}

// The lambda captures the vector by reference, so it must not outlive `fonts`; draw_text_runs
// passes it straight into break_lines while that vector is alive.
MeasureRunText measure_runs(const std::vector<RunFont>& fonts) {
    return [&fonts](std::size_t run, std::string_view text) { return measure(fonts[run], text); };
}

}  // namespace desktop::text_runs

namespace desktop {

void draw_text_runs(std::span<const TextRun> runs, float width) {
    ImGuiWindow* window = ImGui::GetCurrentWindow();
    // The empty check also guards fonts.front(), which is used below for blank lines.
    if (window->SkipItems || runs.empty()) return;
    std::vector<text_runs::RunFont> fonts;
    std::vector<std::string_view> texts;
    for (const TextRun& run : runs) {
        fonts.push_back(text_runs::run_font(run));
        texts.push_back(run.text);
    }
    const std::vector<BrokenLine> lines =
        break_lines(texts, width > 0.0f ? width : FLT_MAX, text_runs::measure_runs(fonts));

    // CurrLineTextBaseOffset lines the text up with framed items placed earlier on the same row.
    const ImVec2 start(window->DC.CursorPos.x, window->DC.CursorPos.y + window->DC.CurrLineTextBaseOffset);
    float top = start.y;
    float widest = 0.0f;
    for (const BrokenLine& line : lines) {
        float ascent = 0.0f;
        float descent = 0.0f;
        for (const LineSpan& span : line.spans) {
            ascent = std::max(ascent, fonts[span.run].ascent);
            descent = std::max(descent, fonts[span.run].descent);
        }
        // A line with no spans still takes the first run's height, so a blank line keeps its
        // vertical space.
        if (line.spans.empty()) {
            ascent = fonts.front().ascent;
            descent = fonts.front().descent;
        }
        widest = std::max(widest, line.width);
        // Each line on whole pixels: a paragraph of 14.5-point lines would
        // otherwise have every other line between two pixel rows.
        const float baseline = std::floor(top) + ascent;
        // A line outside the clip rect is skipped, but `top` still advances, so the lines after it
        // keep their places.
        if (ImGui::IsRectVisible(ImVec2(start.x, top), ImVec2(start.x + line.width, top + ascent + descent))) {
            float x = start.x;
            for (const LineSpan& span : line.spans) {
                const text_runs::RunFont& font = fonts[span.run];
                const std::string_view piece = runs[span.run].text.substr(span.begin, span.end - span.begin);
                // Each piece is placed at the baseline minus its own ascent, so a smaller run sits
                // lower and its baseline matches the line's.
                window->DrawList->AddText(font.font, font.size, ImVec2(x, baseline - font.ascent),
                                          ImGui::GetColorU32(imgui_vec4(runs[span.run].colour)), piece.data(),
                                          piece.data() + piece.size());
                // The same measure that break_lines used, so the drawn widths add up to
                // line.width.
                x += text_runs::measure(font, piece);
            }
        }
        top += ascent + descent;
    }
    // ItemSize moves the cursor below the block, and ItemAdd with id 0 makes it one item with no
    // interaction.
    const ImRect box(start, ImVec2(start.x + widest, top));
    ImGui::ItemSize(box.GetSize(), 0.0f);
    ImGui::ItemAdd(box, 0);
}

}  // namespace desktop
